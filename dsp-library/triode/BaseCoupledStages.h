#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/CoupledOperatingPoint.h"

#include <cmath>

namespace VantorLib
{
// Circuit values and small-signal figures of two directly coupled triodes, each quantity a
// pair (first triode, follower). Construction stores; setSampleRate, reset and
// saveHighPassState are wait-free; the owner serialises all calls.
//
// Circuit values: 10 per triode (supplyVoltage, sourceResistance, plateResistance,
// cathodeResistance, plateLoadResistance, cathodeLoadResistance, extraGridPlateCapacitance,
// couplingCapacitance, reserved, cathodeCapacitance), the first triode's block first.
class BaseCoupledStages
{
public:
    BaseCoupledStages (const BaseCoupledStages&) = delete;
    BaseCoupledStages& operator= (const BaseCoupledStages&) = delete;

    virtual ~BaseCoupledStages() = default;
    virtual const CoupledOperatingPoint* getOperatingPoint() const noexcept { return &state; }
    virtual const CoupledOperatingPoint* getState() const noexcept { return &state; }
    virtual const CoupledOperatingPoint* getRestOperatingPoint() const noexcept { return &restPoint; }
    virtual void reset() noexcept;
    // The high-pass's present memories become the ones reset returns to.
    virtual void saveHighPassState() noexcept;

    void setSampleRate (double newSampleRate) noexcept;

    // The follower's output resistance, the source resistance of the network it drives.
    double getOutputResistance() const noexcept { return outputResistance[1]; }
    // Figures of triode 0 (gain triode) or 1 (follower).
    double getOutputResistance (int triode) const noexcept { return outputResistance[triode]; }
    double getGain (int triode) const noexcept { return gain[triode]; }
    double getInputCapacitance (int triode) const noexcept { return inputCapacitance[triode]; }
    double getOutputScale() const noexcept { return outputScale; }
    double getSampleRate() const noexcept { return sampleRate; }
    const CouplingHighPass& getCouplingHighPass() const noexcept { return couplingHighPass; }

protected:
    BaseCoupledStages (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    virtual void computeGain() = 0;
    virtual void computeInputCapacitance() = 0;
    virtual void computeOutputResistance() = 0;
    virtual void onReset() {}

    double mu() const noexcept { return tube->plateLaw->getParameters()[0]; }

    // The high-pass reads a non-finite node voltage as its previous input, so it never sticks.
    double outputOf (double v) noexcept { return couplingHighPass.processSample (v) * outputScale; }

    double sampleRate = 0.0, samplePeriod = 0.0;
    double supplyVoltage[2] = {};
    double sourceResistance[2] = {}, sourceConductance[2] = {};
    double plateResistance[2] = {}, plateConductance[2] = {};
    double cathodeResistance[2] = {}, cathodeConductance[2] = {};
    double plateLoadResistance[2] = {}, plateLoadConductance[2] = {};
    double cathodeLoadResistance[2] = {}, cathodeLoadConductance[2] = {};
    double extraGridPlateCapacitance[2] = {}, extraGridPlateCapacitanceReciprocal[2] = {};
    double couplingCapacitance[2] = {}, couplingCapacitanceReciprocal[2] = {};
    double reserved[2] = {}, reservedReciprocal[2] = {};
    double inputCapacitance[2] = {}, inputCapacitanceReciprocal[2] = {};
    double gain[2] = {};
    double outputResistance[2] = {};
    double outputScale = 1.0;
    const TriodeTubeModel* tube;
    CoupledOperatingPoint restPoint, sweepLowPoint, sweepHighPoint, state;
    CouplingHighPass couplingHighPass;
};
} // namespace VantorLib

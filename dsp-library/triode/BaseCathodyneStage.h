#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/CathodyneOperatingPoint.h"

#include <cmath>

namespace VantorLib
{
// Split-load (cathodyne) triode stage: plate resistor to the supply, bias resistor from the
// cathode to a junction, a resistor from the junction to ground, the grid leak returned to the
// junction. Output node 0 plate, 1 cathode, 2 junction. Construction solves; setSampleRate and
// reset are wait-free; the owner serialises all calls.
//
// Circuit values: supplyVoltage, sourceResistance, gridLeakResistance, plateResistance,
// biasResistance, cathodeResistance, cathodeLoadResistance, junctionLoadResistance,
// plateLoadResistance, extraGridPlateCapacitance, then three unused entries.
class BaseCathodyneStage
{
public:
    BaseCathodyneStage (const BaseCathodyneStage&) = delete;
    BaseCathodyneStage& operator= (const BaseCathodyneStage&) = delete;

    virtual const CathodyneOperatingPoint* getRestOperatingPoint() const noexcept { return &restPoint; }
    virtual void reset() noexcept;
    virtual ~BaseCathodyneStage() = default;

    void setSampleRate (double newSampleRate) noexcept;

    // The cathode output's resistance, which the following network is built with whatever the
    // output node.
    double getOutputResistance() const noexcept { return cathodeOutputResistance; }
    double getPlateOutputResistance() const noexcept { return plateOutputResistance; }
    double getCathodeOutputResistance() const noexcept { return cathodeOutputResistance; }
    double getJunctionOutputResistance() const noexcept { return junctionOutputResistance; }
    double getInputCapacitance() const noexcept { return inputCapacitance; }
    double getGain() const noexcept { return gain; }
    double getOutputScale() const noexcept { return outputScale; }
    int getOutputNode() const noexcept { return outputNode; }
    const CouplingHighPass& getCouplingHighPass() const noexcept { return couplingHighPass; }

protected:
    BaseCathodyneStage (const TriodeTubeModel* tube, const double* circuit, int outputNode, double sampleRate);

    virtual void computeGain() = 0;
    virtual void computeInputCapacitance() = 0;
    virtual void computeOutputResistance() = 0;
    virtual void onReset() {}

    // At most 100 iterations each; a step that cannot be taken ends at the last finite iterate.
    void solveOperatingPoint (double input, CathodyneOperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, CathodyneOperatingPoint& p) const noexcept;

    double nodeVoltage (const CathodyneOperatingPoint& p) const noexcept
    {
        return outputNode == 1 ? p.cathodeVoltage : outputNode == 2 ? p.junctionVoltage : p.plateVoltage;
    }

    double mu() const noexcept { return tube->plateLaw->getParameters()[0]; }

    // The high-pass reads a non-finite node voltage as its previous input, so it never sticks.
    double outputOf (double v) noexcept { return couplingHighPass.processSample (v) * outputScale; }

    double sampleRate = 0.0, samplePeriod = 0.0;
    double supplyVoltage = 0.0;
    double sourceResistance = 0.0, sourceConductance = 0.0;
    double gridLeakResistance = 0.0, gridLeakConductance = 0.0;
    double plateResistance = 0.0, plateConductance = 0.0;
    double biasResistance = 0.0, biasConductance = 0.0;
    double cathodeResistance = 0.0, cathodeConductance = 0.0;
    double plateLoadResistance = 0.0, plateLoadConductance = 0.0;
    double cathodeLoadResistance = 0.0, cathodeLoadConductance = 0.0;
    double junctionLoadResistance = 0.0, junctionLoadConductance = 0.0;
    double extraGridPlateCapacitance = 0.0, extraGridPlateCapacitanceReciprocal = 0.0;
    double inputCapacitance = 0.0, inputCapacitanceReciprocal = 0.0;
    double gain = 0.0;
    double plateOutputResistance = 0.0, cathodeOutputResistance = 0.0, junctionOutputResistance = 0.0;
    const TriodeTubeModel* tube;
    CathodyneOperatingPoint restPoint, sweepLowPoint, sweepHighPoint;
    CouplingHighPass couplingHighPass;
    int outputNode;
    double outputScale = 1.0;

private:
    void solve (double input, CathodyneOperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib

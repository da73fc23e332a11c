#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/OperatingPoint.h"
#include "dsp-library/triode/TriodeStageCircuit.h"

namespace VantorLib
{
// What every common-cathode triode stage holds whatever its feedback: the circuit values, the tube,
// the rest point and running state, the small-signal figures and the output coupling high-pass.
// The stage classes add their own Newton solve and curve. setSampleRate and reset are wait-free;
// the owner serialises all calls.
class BaseCommonCathodeTriodeStage : protected TriodeStageCircuit
{
public:
    BaseCommonCathodeTriodeStage (const BaseCommonCathodeTriodeStage&) = delete;
    BaseCommonCathodeTriodeStage& operator= (const BaseCommonCathodeTriodeStage&) = delete;

    virtual void setSampleRate (double newSampleRate) noexcept;
    virtual double getOutputResistance() const noexcept = 0;
    virtual double getInputCapacitance() const noexcept { return inputCapacitance; }
    virtual const OperatingPoint* getOperatingPoint() const noexcept { return &state; }
    virtual const OperatingPoint* getState() const noexcept { return &state; }
    virtual const OperatingPoint* getRestOperatingPoint() const noexcept { return &restPoint; }
    virtual void reset() noexcept;
    virtual ~BaseCommonCathodeTriodeStage() = default;

    double getGain() const noexcept { return gain; }
    double getOutputScale() const noexcept { return outputScale; }
    double getSampleRate() const noexcept { return sampleRate; }
    const CouplingHighPass& getCouplingHighPass() const noexcept { return couplingHighPass; }

protected:
    // Reads the circuit values of TriodeStageCircuit from circuit and sets the sample rate.
    BaseCommonCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    virtual void computeGain() = 0;
    // The Miller input capacitance, shared by every stage of the family; returns the total
    // grid-plate capacitance.
    virtual double computeInputCapacitance();
    virtual void computeOutputResistance() = 0;
    virtual void onReset() {}

    double mu() const noexcept { return tube->plateLaw->getParameters()[0]; }

    // The high-pass reads a non-finite node voltage as its previous input, so it never sticks.
    double outputOf (double v) noexcept { return couplingHighPass.processSample (v) * outputScale; }

    double sampleRate = 0.0, samplePeriod = 0.0;
    double inputCapacitance = 0.0, inputCapacitanceReciprocal = 0.0;
    double gain = 0.0;
    double outputScale = 1.0;
    const TriodeTubeModel* tube;
    OperatingPoint restPoint, sweepLowPoint, sweepHighPoint, state;
    CouplingHighPass couplingHighPass;
};
} // namespace VantorLib

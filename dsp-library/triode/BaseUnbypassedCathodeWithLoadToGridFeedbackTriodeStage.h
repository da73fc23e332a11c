#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/OperatingPoint.h"
#include "dsp-library/triode/TriodeStageCircuit.h"

#include <cmath>

namespace VantorLib
{
// A common-cathode triode with an unbypassed cathode resistor whose load node (behind the plate
// coupling capacitor) feeds back to the grid through a resistor. Holds the circuit values, the
// rest point and the coupling high-pass; the concrete stage adds its curve. Construction solves;
// setSampleRate and reset are wait-free; the owner serialises all calls.
//
// Circuit values: those of BaseTriodeStage, then feedbackResistance.
class BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage : protected TriodeStageCircuit
{
public:
    BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (
        const BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage&) = delete;
    BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage&
    operator= (const BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage&) = delete;

    virtual void setSampleRate (double newSampleRate) noexcept;
    virtual double getOutputResistance() const noexcept = 0;
    virtual double getInputCapacitance() const noexcept { return inputCapacitance; }
    virtual const OperatingPoint* getOperatingPoint() const noexcept { return &state; }
    virtual const OperatingPoint* getState() const noexcept { return &state; }
    virtual const OperatingPoint* getRestOperatingPoint() const noexcept { return &restPoint; }
    virtual void reset() noexcept;
    virtual ~BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage() = default;

    double getGain() const noexcept { return gain; }
    double getOutputScale() const noexcept { return outputScale; }
    const CouplingHighPass& getCouplingHighPass() const noexcept { return couplingHighPass; }

protected:
    BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (const TriodeTubeModel* tube, const double* circuit,
                                                            double sampleRate);

    virtual void computeGain() = 0;
    virtual double computeInputCapacitance();
    virtual void computeOutputResistance() = 0;
    virtual void onReset() {}

    // DC point (the grid returns to ground through feedback resistor and load) and the point
    // with the coupling capacitor holding the rest plate voltage (at most 100 and 1000
    // iterations; a step that cannot be taken ends at the last finite iterate).
    void solveOperatingPoint (double input, OperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept;

    double mu() const noexcept { return tube->plateLaw->getParameters()[0]; }

    // The high-pass reads a non-finite node voltage as its previous input, so it never sticks.
    double outputOf (double v) noexcept { return couplingHighPass.processSample (v) * outputScale; }

    double sampleRate = 0.0, samplePeriod = 0.0;
    double feedbackResistance = 0.0, feedbackConductance = 0.0;
    double inputCapacitance = 0.0, inputCapacitanceReciprocal = 0.0;
    double gain = 0.0;
    double outputScale = 1.0;
    const TriodeTubeModel* tube;
    OperatingPoint restPoint, sweepLowPoint, sweepHighPoint, state;
    CouplingHighPass couplingHighPass;

private:
    void solve (double input, OperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/triode/BaseCommonCathodeTriodeStage.h"

#include <cmath>

namespace VantorLib
{
// A common-cathode triode with an unbypassed cathode resistor whose load node (behind the plate
// coupling capacitor) feeds back to the grid through a resistor. Holds the circuit values, the
// rest point and the coupling high-pass; the concrete stage adds its curve. Construction solves;
// setSampleRate and reset are wait-free; the owner serialises all calls.
//
// Circuit values: those of TriodeStageCircuit, then feedbackResistance.
class BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage : public BaseCommonCathodeTriodeStage
{
protected:
    BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (const TriodeTubeModel* tube, const double* circuit,
                                                            double sampleRate);

    // DC point (the grid returns to ground through feedback resistor and load) and the point
    // with the coupling capacitor holding the rest plate voltage (at most 100 and 1000
    // iterations; a step that cannot be taken ends at the last finite iterate).
    void solveOperatingPoint (double input, OperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept;

    double feedbackResistance = 0.0, feedbackConductance = 0.0;

private:
    void solve (double input, OperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib

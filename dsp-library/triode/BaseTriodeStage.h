#pragma once

#include "dsp-library/triode/BaseCommonCathodeTriodeStage.h"

#include <cmath>

namespace VantorLib
{
// Common base of the common-cathode triode stages: circuit values, the rest and loaded cut-off
// points solved by Newton's method, the AC load line, the output coupling high-pass and the
// small-signal figures used to chain stages. Construction solves and allocates; setSampleRate
// and reset are wait-free; the owner serialises all calls (one audio thread per stage).
//
// Circuit values: those of TriodeStageCircuit.
class BaseTriodeStage : public BaseCommonCathodeTriodeStage
{
public:
    double getOutputResistance() const noexcept override { return outputResistance; }

    const OperatingPoint& getLoadedCutoffPoint() const noexcept { return loadedCutoffPoint; }
    double getLoadedSlope() const noexcept { return loadedSlope; }
    double getLoadedCutoffPlateCathodeVoltage() const noexcept { return loadedCutoffPlateCathodeVoltage; }

protected:
    BaseTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    // Newton on the three node balances, unloaded (the DC rest point) and with the loads hung
    // on capacitors that hold their rest voltages. p holds the start values and gets the result.
    // At most 100 iterations; a step that cannot be taken (singular or non-finite) ends the
    // iteration at the last finite iterate, so no NaN reaches a table or a rest point.
    void solveOperatingPoint (double input, OperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept;

    double outputResistance = 0.0;
    OperatingPoint loadedCutoffPoint;
    double loadedSlope = 0.0, loadedSlopeReciprocal = 0.0, loadedCutoffPlateCathodeVoltage = 0.0;

private:
    void solve (double input, OperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib

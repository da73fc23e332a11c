#pragma once

#include "dsp-library/triode/BaseUnbypassedCathodeTriodeStage.h"

namespace VantorLib
{
// Common-cathode triode with an unbypassed cathode resistor (9 circuit values; output node 0
// plate, 1 cathode). Construction solves and tabulates (allocates, not for the audio thread);
// processSample, setSampleRate and reset are wait-free and allocation-free.
class UnbypassedCathodeTriodeStage : public BaseUnbypassedCathodeTriodeStage
{
public:
    UnbypassedCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, int outputNode,
                                  double sampleRate);

    // x: open-circuit voltage of the source driving the grid (V); returns the output (V).
    double processSample (double x) noexcept { return outputOf (transferCurve->evaluate (x)); }
};
} // namespace VantorLib

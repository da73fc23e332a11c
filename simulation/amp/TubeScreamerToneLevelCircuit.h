#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace Vantor
{
// The overdrive's passive tone and level network: a 20 kOhm tone pot and a 100 kOhm level pot behind a
// 1 kOhm series resistor. Knob 0 "Tone" and knob 1 "Level" (normalised, 0.5 at first) pass their tapers
// and are held 0.005..0.995 as pot positions t and v;
//   H(s) = (b0 + b1 s) / (a0 + a1 s + a2 s^2), DC gain b0 / a0 set by the level pot alone,
// transformed bilinearly at the filter's rate and run in transposed direct form II.
// Real time: construction allocates; computeCoefficients and processing never allocate. The owner keeps
// knob changes and processing on one thread.
class TubeScreamerToneLevelCircuit final : public VantorLib::ParametricIIRFilter<double, 2, 2, VantorLib::TDFII, 0>
{
public:
    static constexpr int toneKnob = 0, levelKnob = 1;

    explicit TubeScreamerToneLevelCircuit (float sampleRate);

    void computeCoefficients() override;

    int toneTaper = 3;
    int levelTaper = 0;
};
} // namespace Vantor

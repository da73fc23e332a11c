#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The boost's tone control behind its clipper: third order, knob 0 driving a 20 kOhm pot on an S-shaped
// taper (w = 0, 0.5, 1 at the knob's 0, 0.5, 1). DC gain 10000.01 / (10000.01 + Rs + 1000) at every
// position. A knob value outside 0..1 (or NaN) is read held within 0..1 (NaN as 0), so no leg goes negative.
// Real time: construction allocates; computeCoefficients allocates nothing and runs on the thread that
// sets the knob; the audio thread plays the stage through its wrapper.
class FenwrightPurpleNightmareTSToneFilter : public ParametricIIRFilter<double, 3, 1, TDFII>
{
public:
    FenwrightPurpleNightmareTSToneFilter (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    // The pot's wiper position w for a knob value, in single precision.
    static float taper (float knob) noexcept;

    double sourceResistance;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The boost's output level control: a third-order high-pass (corners 0.14 to 1.8 Hz) scaled by a
// linear 100 kOhm pot divider, knob 0 clamped to 0.005..0.995 (NaN reads 0.995).
// Real time: as FenwrightPurpleNightmareTSToneFilter.
class FenwrightPurpleNightmareTSLevelFilter : public ParametricIIRFilter<double, 3, 1, TDFII>
{
public:
    FenwrightPurpleNightmareTSLevelFilter (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double sourceResistance;
};
} // namespace VantorLib

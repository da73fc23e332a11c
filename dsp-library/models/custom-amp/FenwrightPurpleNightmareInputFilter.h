#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The custom amp's input stage up to the first triode's grid: the source (Rs) into 1 MOhm to ground and
// 33 kOhm to the grid, 2.4 pF grid to plate, the triode (gm 1.6 mS, rp 62.5 kOhm), cathode 1800 Ohm
// parallel C, plate load 220 kOhm parallel R. Knob 0 (the Channel value): below 0.5 R = 100 kOhm and
// C = 23 uF, otherwise R = 500 kOhm and C = 1 uF. H(s) = Vgrid / Vsource, DC gain 1e6 / (Rs + 1e6).
// Real time: construction allocates; processing is wait-free; a recomputation rewrites the coefficients
// in place, so the owner keeps it from overlapping processing.
class FenwrightPurpleNightmareInputFilter : public ParametricIIRFilter<double, 2, 1, TDFII>
{
public:
    FenwrightPurpleNightmareInputFilter (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    // 0 for -0.5 < knob < 0.5 (what int (2 knob) truncates to 0), 1 for any other value, NaN included;
    // decided by comparisons, so no value reaches a float-to-int conversion.
    static int position (float knob) noexcept;

    double sourceResistance;
};
} // namespace VantorLib

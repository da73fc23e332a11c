#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

#include <atomic>

namespace VantorLib
{
// The custom amp's input stage up to the first triode's grid: the source (Rs) into 1 MOhm to ground and
// 33 kOhm to the grid, 2.4 pF grid to plate, the triode (gm 1.6 mS, rp 62.5 kOhm), cathode 1800 Ohm
// parallel C, plate load 220 kOhm parallel R. Knob 0 (the Channel value): below 0.5 R = 100 kOhm and
// C = 23 uF, otherwise R = 500 kOhm and C = 1 uF. H(s) = Vgrid / Vsource, DC gain 1e6 / (Rs + 1e6).
//
// The knob follows the Channel parameter on whatever thread changes it while the audio thread runs the
// filter, so processing never reads the arrays a recomputation rewrites: both positions' digital sets
// are transformed at construction and on a rate change, and a recomputation only switches which one
// plays (an atomic index). Same coefficients, same TDF-II recursion as running the arrays themselves.
// Real time: construction allocates; processing and knob changes are wait-free and allocation-free;
// setSampleRate and reset must not overlap processing (the owner serialises them).
class FenwrightPurpleNightmareInputFilter : public ParametricIIRFilter<double, 2, 1, TDFII>
{
public:
    FenwrightPurpleNightmareInputFilter (double sourceResistance, float sampleRate);

    void computeCoefficients() override;
    void setSampleRate (float rate) override;
    double processSample (double x) noexcept override;
    void processBlock (const double* in, double* out, int count) noexcept override;

    // 0 for -0.5 < knob < 0.5 (what int (2 knob) truncates to 0), 1 for any other value, NaN included;
    // decided by comparisons, so no value reaches a float-to-int conversion.
    static int position (float knob) noexcept;

    // The analogue set of a position (ascending powers of s).
    static void analogCoefficients (int position, double sourceResistance, double* denominator,
                                    double* numerator) noexcept;

    // The position whose digital set plays.
    int getPlayingPosition() const noexcept { return playing.load (std::memory_order_acquire); }

    double sourceResistance;

private:
    struct DigitalSet
    {
        double denominator[3]{};
        double numerator[3]{};
    };

    void transformPositions() noexcept;

    DigitalSet positions[2];
    std::atomic<int> playing{1};
};
} // namespace VantorLib

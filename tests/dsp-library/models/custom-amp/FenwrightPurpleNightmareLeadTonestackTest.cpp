/*
 * Holds the tone stack's analogue coefficients to two sources, a table of reference values and
 * closed formulas of the resistor and capacitor network, then plays the digital filter through a
 * wrapper. Five knob values go in: four are clamped as pot positions, two of them after a taper,
 * and the fifth is read as a switch between two capacitor values. Coefficients can be left stale
 * after a knob move, so one test also looks at the arrays before and after the recomputation.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadTonestack.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;
using namespace VantorTest::CustomAmp;

namespace
{
constexpr double rs = 2720.9246327955693;
using Lead = FenwrightPurpleNightmareLeadTonestack;

// Each call recomputes, so the arrays pass through mixtures of old and new knobs and are complete
// after the fifth.
void setKnobs (Lead& f, const std::array<float, 5>& knobs)
{
    for (int k = 0; k < 5; ++k)
        f.setParameter (k, knobs[(size_t)k], true);
}

// Coefficients run from s^0 up to s^4. The two leading zeros in each num mean that no DC passes.
struct Reference
{
    const char* name;
    std::array<float, 5> knobs;
    std::vector<double> den, num;
};

// Later tests pick entries by index, so the order matters: 0 is half, 1 is half with 500 pF, 2 is
// zero, 3 is one. The first den term is the sum S of the closed forms.
const Reference references[] = {
    {"half",
     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
     {1.268351654e6, 8.378819636e4, 7.932503936e2, 8.045057014e-1, 1.185680429e-4},
     {0, 0, 3.289838814e1, 1.680622028e-2, 4.567331589e-6}},
    {"half, 500 pF",
     {0.5f, 0.5f, 0.5f, 0.5f, 0.0f},
     {1.268351654e6, 8.367443227e4, 7.860578729e2, 7.514327025e-1, 7.904536190e-5},
     {0, 0, 3.261787301e1, 1.385072424e-2, 3.044887726e-6}},
    {"zero",
     {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
     {1.001243765e6, 5.682962946e4, 2.585529214e2, 1.115455076e-1, 9.791678349e-6},
     {0, 0, 1.841570713e-1, 2.980396076e-5, 1.909193934e-10}},
    {"one",
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {2.073470372e6, 1.938968454e5, 3.823984166e3, 5.767233327, 7.579406472e-4},
     {0, 0, 8.491508158e2, 6.557902507e-1, 2.528918057e-4}},
};
} // namespace

TEST (FenwrightPurpleNightmareLeadTonestack, ReproducesTheReferenceCoefficients)
{
    Lead f (rs, 44100.0f);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (f.parameterValues[k], 0.5f);
    expectCoefficients (f.analogDenominator, references[0].den, 1e-9, "constructed den");
    for (const auto& r : references)
    {
        setKnobs (f, r.knobs);
        expectCoefficients (f.analogDenominator, r.den, 1e-9, r.name);
        expectCoefficients (f.analogNumerator, r.num, 1e-9, r.name);
        EXPECT_DOUBLE_EQ (f.digitalDenominator[0], 1.0) << r.name;
    }
}

// The generated sums against the closed forms of the lumped network, over settings across the range.
TEST (FenwrightPurpleNightmareLeadTonestack, GeneratedSumsAgreeWithTheClosedForms)
{
    Lead f (rs, 48000.0f);
    for (const std::array<float, 5> knobs :
         {std::array<float, 5>{0.1f, 0.9f, 0.3f, 0.7f, 1.0f}, std::array<float, 5>{0.8f, 0.2f, 0.6f, 0.05f, 0.0f},
          std::array<float, 5>{0.33f, 0.5f, 0.99f, 0.42f, 0.7f}})
    {
        setKnobs (f, knobs);
        const double c1 = switchPosition (knobs[4]) ? 7.5e-10 : 5e-10;
        // Taper first, clamp second: the first and fourth knobs go through the rational taper, the
        // other two pots are linear. A tapered knob at 0.5 gives 0.5 / 3.25 = 0.1538.
        const double p0 = clampPotPosition (rationalPotTaper (knobs[0])), p1 = clampPotPosition (knobs[1]);
        const double p2 = clampPotPosition (knobs[2]), p3 = clampPotPosition (rationalPotTaper (knobs[3]));
        const double ra = (1 - p2) * 250000, rb = p2 * 250000, rc = (1 - p1) * 25000 + p0 * 1e6, rd = p1 * 25000;
        // rf is one part of the 500k pot in parallel with 1 MOhm. With all knobs at 0.5, x is
        // 76923 and rf 71429, and S comes to 1268352, the first den entry of "half" in the table.
        const double re = (1 - p3) * 500000 + 470000, x = p3 * 500000, rf = x * 1e6 / (x + 1e6);
        const double c2 = 47e-9, c3 = 22e-9, c4 = 47e-9, r1 = 47000.01, r4 = 1.1e6;
        const double S = rb + rc + rd + re + rf;
        const double d1 = c1 * ((ra + rs) * S + (rb + rc + rd) * (re + rf)) +
                          c2 * ((r1 + rs) * S + (rc + rd) * (rb + re + rf)) +
                          c3 * ((r1 + rs) * S + rd * (rb + rc + re + rf)) + c4 * (r4 * S + rf * (rb + rc + rd + re));
        const double k = c4 * r4 * rf;
        // The numerator starts at s^2, and each term carries c4 * r4 * rf as a common factor.
        const double n2 = k * (c1 * (rb + rc + rd) + c2 * (rc + rd) + c3 * rd);
        const double n3 = k * (c1 * c2 * ((ra + rb) * (rc + rd) + r1 * (rb + rc + rd)) +
                               c1 * c3 * (rd * (ra + rb + rc) + r1 * (rb + rc + rd)) + c2 * c3 * rc * rd);
        const double n4 = k * c1 * c2 * c3 * rc * (rd * (ra + rb) + r1 * (rb + rd));
        expectCoefficients (f.analogDenominator, {S, d1}, 1e-13, "closed den");
        expectCoefficients (f.analogNumerator, {0.0, 0.0, n2, n3, n4}, 1e-13, "closed num");
    }
}

TEST (FenwrightPurpleNightmareLeadTonestack, ClampsEveryKnobValueAndSwitchesAtHalf)
{
    Lead f (rs, 44100.0f);
    // NaN on a clamped knob reads 0.995, as the knob at 1 does.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fifth knob is a real 1, because the switch reads NaN as 0 and would pick 500 pF.
    setKnobs (f, {nan, nan, nan, nan, 1.0f});
    expectCoefficients (f.analogDenominator, references[3].den, 1e-9, "NaN den");
    expectCoefficients (f.analogNumerator, references[3].num, 1e-9, "NaN num");
    // Beyond the range: 1.5 on the rational taper is -1.2, raised to 0.005 like the knob at 0.
    setKnobs (f, {1.5f, -2.0f, -1.0f, 1.5f, -1.0f});
    expectCoefficients (f.analogDenominator, references[2].den, 1e-9, "out-of-range den");

    setKnobs (f, {0.5f, 0.5f, 0.5f, 0.5f, std::nextafter (0.5f, 0.0f)});
    expectCoefficients (f.analogNumerator, references[1].num, 1e-9, "just below half");
    // Without recompute only the knob moves; the next computation gives the same arrays.
    f.setParameter (4, 0.5f, false);
    // The arrays must still be those of the 500 pF setting, though the knob has already moved to
    // 0.5.
    expectCoefficients (f.analogNumerator, references[1].num, 1e-9, "stale");
    f.computeCoefficients();
    expectCoefficients (f.analogNumerator, references[0].num, 1e-9, "recomputed");
}

TEST (FenwrightPurpleNightmareLeadTonestack, PlaysItsTransferFunctionThroughTheWrapper)
{
    const float rate = 96000.0f;
    FilterFactorizerWrapper<double, Lead, 4> wrapper (std::make_unique<Lead> (rs, rate), 1, 0, 0, 1, 1000.0, false);
    EXPECT_EQ (wrapper.getFadeLength(), 960);
    for (const float treble : {0.5f, 0.9f})
    {
        wrapper.setParameter (2, treble);
        const auto& f = wrapper.getFilter();
        for (const double hz : {100.0, 1000.0, 4800.0})
        {
            // The prewarped frequency is where the bilinear transform puts hz: 4800 Hz at 96 kHz
            // reads the analogue curve near 4840 Hz.
            const double expected =
                std::abs (analogResponse (f.analogNumerator, f.analogDenominator, 4, prewarped (hz, rate)));
            wrapper.reset();
            EXPECT_NEAR (settledSineGain ([&] (double x) { return wrapper.processSample (x); }, hz, rate), expected,
                         1e-6 * expected + 1e-9)
                << treble << " at " << hz;
        }
    }
}

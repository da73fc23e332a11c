/*
 * Checks a sixth-order tone stack with five controls, first as a bare filter and then playing
 * inside its factorizing wrapper. The coefficients are held to tabulated references and to closed
 * forms rebuilt from the component values. Knob values outside the range, and NaN, must land on
 * the same references as the ends. The wrapper tests then turn the volume to zero and back, and
 * change knobs from a second thread while samples are processed.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCrunchTonestack.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;
using namespace VantorTest::CustomAmp;

namespace
{
// The source resistance given to the filter, which the closed forms must use as well.
constexpr double rs = 2720.9246327955693;
using Crunch = FenwrightPurpleNightmareCrunchTonestack;
using Wrapper = FilterFactorizerWrapper<double, Crunch, 6>;

// Control 0 is the capacitor switch, 1 to 4 are tapered pots, and 4 is the volume.
void setKnobs (Crunch& f, const std::array<float, 5>& knobs)
{
    for (int k = 0; k < 5; ++k)
        f.setParameter (k, knobs[(size_t)k], true);
}

// Both vectors run from the constant term up to s^6.
struct Reference
{
    const char* name;
    std::array<float, 5> knobs;
    std::vector<double> den, num;
};

// The first two rows differ only in control 0: 0.5 already selects the larger capacitor and 0 the
// 250 pF one. In the zero row the volume removes the whole numerator and also the s^6 term of the
// denominator.
const Reference references[] = {
    {"half",
     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
     {1.655325380e16, 1.236741956e14, 1.771967224e11, 2.708230728e7, 1.023894097e3, 9.381096631e-3, 2.055001528e-9},
     {0, 5.128564404e11, 4.358434878e8, 1.518029462e5, 4.763985174, 1.144892170e-6, 0}},
    {"half, 250 pF",
     {0.0f, 0.5f, 0.5f, 0.5f, 0.5f},
     {1.655325380e16, 1.224740508e14, 1.690486214e11, 1.761097070e7, 5.526300913e2, 4.699478528e-3, 1.027500764e-9},
     {0, 5.015862136e11, 3.494566567e8, 7.593331519e4, 2.381992587, 5.724460848e-7, 0}},
    {"zero",
     {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
     {2.066625095e15, 9.592559922e12, 2.261161769e9, 1.041495440e5, 2.545641747e-2, 8.838037030e-11, 0},
     {0, 0, 0, 0, 0, 0, 0}},
    {"one",
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {2.624205571e17, 2.841676372e15, 6.261754489e12, 5.202972241e8, 8.472916707e3, 9.630590590e-3, 1.734105292e-9},
     {0, 4.629636457e13, 5.727643813e10, 2.844612621e7, 1.760545631e3, 4.247190339e-4, 0}},
};

double db (double x)
{
    return 20.0 * std::log10 (x);
}
} // namespace

TEST (FenwrightPurpleNightmareCrunchTonestack, ReproducesTheReferenceCoefficients)
{
    Crunch f (rs, 44100.0f);
    // Read before any knob is set, so a new filter must start at the all-half setting.
    expectCoefficients (f.analogDenominator, references[0].den, 1e-9, "constructed den");
    for (const auto& r : references)
    {
        setKnobs (f, r.knobs);
        expectCoefficients (f.analogDenominator, r.den, 1e-9, r.name);
        expectCoefficients (f.analogNumerator, r.num, 1e-9, r.name);
        EXPECT_DOUBLE_EQ (f.digitalDenominator[0], 1.0) << r.name;
    }

    // The loop above ended on the last row, so the knobs go back to half before the levels are
    // measured.
    setKnobs (f, references[0].knobs);
    struct Point
    {
        double hz, db;
    };
    // The levels have two decimals, so 0.005 dB allows for their rounding only. This
    // analogResponse takes the numerator before the denominator and a frequency in hertz.
    for (const auto [hz, level] : {Point{20, -50.13}, Point{100, -48.53}, Point{400, -51.64}, Point{1000, -46.93},
                                   Point{3000, -43.80}, Point{10000, -45.52}})
        EXPECT_NEAR (db (std::abs (analogResponse (f.analogNumerator, f.analogDenominator, 6, hz))), level, 0.005)
            << hz;
}

// The generated sums against the network's closed forms, over settings across the range.
TEST (FenwrightPurpleNightmareCrunchTonestack, GeneratedSumsAgreeWithTheClosedForms)
{
    Crunch f (rs, 48000.0f);
    // A common factor of numerator and denominator. It cancels in the response, but the stored
    // coefficients include it, so the closed forms must be scaled by it.
    const double F = 405219.812320161;
    const double cShunt = 4.7e-9, cBass = 22e-9, cMid = 39e-9, cOut = 1.5e-9, cSer = 1.158458592031029e-10;
    const double rSlope = 68000.01, rLoad = 10000.0, rSer = 2090.62388411676;
    for (const std::array<float, 5> knobs :
         {std::array<float, 5>{1.0f, 0.1f, 0.9f, 0.3f, 0.7f}, std::array<float, 5>{0.0f, 0.8f, 0.2f, 0.6f, 0.05f},
          std::array<float, 5>{0.6f, 0.33f, 0.5f, 0.99f, 1.0f}})
    {
        setKnobs (f, knobs);
        // Positions 1.0 and 0.6 select 5e-10 and position 0.0 selects 2.5e-10, so the three
        // settings cover both capacitors.
        const double cSw = switchPosition (knobs[0]) ? 5e-10 : 2.5e-10;
        const double p1 = kneePotTaper (knobs[1], 0.1f, 1.8f), p2 = kneePotTaper (knobs[2], 0.55f, 0.9f);
        const double p3 = kneePotTaper (knobs[3], 0.45f, 1.1f), p4 = kneePotTaper (knobs[4], 0.1f, 1.8f);
        // The fixed 10000 and 1 ohm parts keep these four resistances above zero at either end of
        // a pot. The volume pot below has no such part, so vvb reaches 0 when it is turned down.
        const double vb = p1 * 1e6 + 10000, vm = p2 * 25000 + 1, vta = (1 - p3) * 250000 + 1, vtb = 250000 * p3 + 1;
        const double vva = (1 - p4) * 500000, vvb = p4 * 500000;

        // Resistance products that recur in the terms below. W is the sum of pairwise products of
        // rLoad, vva and vvb.
        const double U = rLoad * (vva + vvb + vtb) + vvb * (vva + vtb);
        const double W = rLoad * (vva + vvb) + vva * vvb;
        const double d0 = U + vb * (rLoad + vvb);
        const double d1 = cSw * ((rs + vta) * d0 + (vb + vtb) * W) + cBass * ((rs + rSlope) * d0 + vb * U) +
                          cMid * (rs + rSlope + vm) * d0 + cShunt * vb * U + cOut * rLoad * vvb * (vva + vtb + vb) +
                          cSer * (rSer * d0 + rLoad * vvb * (vva + vtb + vb));
        const double d6 = cSw * cShunt * cBass * cMid * cOut * cSer * rSer * rLoad * vvb * vb * vm *
                          ((rs + rSlope) * (vta * vtb + vta * vva + vtb * vva) + rs * rSlope * (vtb + vva));
        const double m0 = cBass * vb + cSw * (vb + vtb);
        const double m1 = cBass * cMid * vb * vm + cSw * cBass * (rSlope * (vb + vtb) + vb * (vta + vtb)) +
                          cSw * cMid * (vb + vtb) * (rSlope + vm) + cSw * cShunt * vb * vtb;
        const double m2 = cSw * cBass * cMid * (rSlope * vm * (vb + vtb) + vb * vtb * (rSlope + vm) + vta * vb * vm) +
                          cSw * cShunt * cBass * rSlope * vb * vtb + cSw * cShunt * cMid * vb * vtb * (rSlope + vm);
        const double m3 = cSw * cShunt * cBass * cMid * rSlope * vb * vtb * vm;
        // The numerator is k * s * (m0 + m1 s + m2 s^2 + m3 s^3) * (1 + t s). Multiplying out
        // gives the entries m1 + t * m0 and so on, with t = 2090.62 * 1.15846e-10, about 2.42e-7
        // s. The constant and s^6 terms stay zero.
        const double k = F * rLoad * vvb, t = rSer * cSer;
        expectCoefficients (f.analogDenominator, {F * d0, F * d1}, 1e-13, "closed den");
        // The highest term is a product of all six capacitors and is compared on its own, with a
        // tolerance scaled to its size.
        EXPECT_NEAR (f.analogDenominator[6], F * d6, 1e-13 * F * d6);
        expectCoefficients (f.analogNumerator,
                            {0.0, k * m0, k * (m1 + t * m0), k * (m2 + t * m1), k * (m3 + t * m2), k * t * m3, 0.0},
                            1e-13, "closed num");
    }
}

TEST (FenwrightPurpleNightmareCrunchTonestack, KnobsOutsideTheRangeStayUsable)
{
    Crunch f (rs, 44100.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Read as 0 (NaN, below the range) or 1 (above), never as negative resistances.
    setKnobs (f, {nan, nan, -1.0f, nan, -5.0f});
    expectCoefficients (f.analogDenominator, references[2].den, 1e-9, "low den");
    expectCoefficients (f.analogNumerator, references[2].num, 1e-9, "low num");
    setKnobs (f, {2.0f, 3.0f, 1e30f, std::numeric_limits<float>::infinity(), 1.5f});
    expectCoefficients (f.analogDenominator, references[3].den, 1e-9, "high den");
    expectCoefficients (f.analogNumerator, references[3].num, 1e-9, "high num");
    // The largest float below 0.5 must still select the small capacitor, so the switch does not
    // round. The other knobs stay at half, which makes this the second reference row.
    setKnobs (f, {std::nextafter (0.5f, 0.0f), 0.5f, 0.5f, 0.5f, 0.5f});
    expectCoefficients (f.analogNumerator, references[1].num, 1e-9, "just below half");
}

TEST (FenwrightPurpleNightmareCrunchTonestack, VolumeAtZeroSilencesTheWrapperUntilItRises)
{
    const float rate = 44100.0f;
    Wrapper wrapper (std::make_unique<Crunch> (rs, rate), 1, 0, 0, 1, 1000.0, false);
    // Takes the peak from the second half of the run only. Each call restarts the sine at phase
    // zero, and the first half lets that jump and any knob change settle.
    auto run = [&] (int count)
    {
        double peak = 0.0;
        for (int n = 0; n < count; ++n)
        {
            const double y = wrapper.processSample (std::sin (2.0 * M_PI * 1000.0 * n / rate));
            EXPECT_TRUE (std::isfinite (y));
            if (n >= count / 2)
                peak = std::max (peak, std::abs (y));
        }
        return peak;
    };
    const double playing = run (8000);
    // The wrapper starts with all knobs at half, so 1 kHz must play at the level tabulated for
    // that setting.
    EXPECT_NEAR (db (playing), -46.93, 0.5);
    wrapper.setParameter (4, 0.0);
    // The s^6 coefficient contains the volume pot's lower resistance as a factor, so at zero
    // volume the denominator drops a degree and the wrapper has to cope with a filter of lower
    // order.
    EXPECT_EQ (wrapper.getFilter().analogDenominator[6], 0.0);
    // The numerator is zero; only the poles' handed-over state rings out, far below any sound.
    EXPECT_LT (run (8000), 1e-60);
    // Raising the volume again must bring back the earlier level within 0.1 %, so nothing from the
    // silent stretch may remain.
    wrapper.setParameter (4, 0.5);
    EXPECT_NEAR (run (8000), playing, 1e-3 * playing);
}

// Knob changes published from another thread while the audio thread plays (run under tools/tsan.sh too).
TEST (FenwrightPurpleNightmareCrunchTonestack, KnobChangesFromAnotherThreadNeverTearThePlayingSet)
{
    Wrapper wrapper (std::make_unique<Crunch> (rs, 44100.0f), 1, 0, 0, 1, 1000.0, false);
    std::atomic<bool> done{false};
    std::thread producer (
        [&]
        {
            // Cycles through knobs 1 to 4 and the values 0.0 to 1.0 in tenths. As 4 and 11 share
            // no factor, every pairing comes up within 44 steps, the volume at zero among them.
            for (int i = 0; i < 400; ++i)
                wrapper.setParameter (1 + i % 4, (float)(i % 11) / 10.0f);
            done = true;
        });
    double peak = 0.0;
    // Runs until the producer has finished and at least 20000 samples are done, so the changes
    // overlap with playing and the last of them still gets processed.
    for (int n = 0; !done || n < 20000; ++n)
    {
        const double y = wrapper.processSample (std::sin (0.07 * n));
        ASSERT_TRUE (std::isfinite (y)) << n;
        peak = std::max (peak, std::abs (y));
    }
    producer.join();
    // The input never exceeds 1 and the network attenuates, so a peak of 1 or more would point to
    // coefficients mixed from two settings.
    EXPECT_LT (peak, 1.0);
}

/*
 * Checks filter coefficients by relative error and frequency responses in decibels. A response
 * comes either from an analogue coefficient pair or from the digital sections a wrapper is
 * playing, multiplied together, and the two meet in a sweep over the audible range.
 */
#pragma once

#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace AmpegSVTTest
{
inline constexpr double twoPi = 6.283185307179586;
inline constexpr float oversampledRate = 176400.0f;

// |actual - expected| within tolerance * |expected|.
inline void expectRelative (double actual, double expected, double tolerance, const char* what = "")
{
    EXPECT_NEAR (actual, expected, std::fabs (expected) * tolerance) << what;
}

// N is the filter order, so both arrays hold N + 1 values. An expected 0.0 must be met exactly,
// since a tolerance relative to zero leaves no room.
template<int N>
void expectArrays (const double* actual, const double (&expected)[N + 1], double tolerance, const char* what)
{
    for (int k = 0; k <= N; ++k)
    {
        if (expected[k] == 0.0)
            EXPECT_EQ (actual[k], 0.0) << what << " [" << k << "]";
        else
            expectRelative (actual[k], expected[k], tolerance, what);
    }
}

inline double decibels (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}

inline double analogMagnitude (const double* a, const double* b, int order, double hz)
{
    return std::abs (VantorTest::analogResponse (a, b, order, twoPi * hz));
}

// Response of the wrapper's playing cascade at angle w.
template<typename Wrapper>
std::complex<double> cascadeResponse (const Wrapper& wrapper, double w)
{
    std::complex<double> h = 1.0;
    const int count = wrapper.getCurrentSectionCount();
    // A count of 0 still runs one pass and reads section 0.
    for (int i = 0; i < (count > 0 ? count : 1); ++i)
    {
        const auto* s = wrapper.getCurrentSection (i);
        h *= VantorTest::digitalResponse (s->digitalDenominator.get(), s->digitalNumerator.get(), s->order, w);
    }
    return h;
}

// Digital response against the analogue prototype on the bilinear axis (the prototype taken at
// 2 fs tan(w / 2)), 20 Hz to 20 kHz, within 0.1 dB.
template<typename DigitalResponse>
void expectMatchesPrototype (const double* a, const double* b, int order, float rate, DigitalResponse&& digital)
{
    const double fs = static_cast<double> (rate);
    const double K = static_cast<double> (2.0f * rate);
    // The factor is 10^(1/40), so the three decades take 120 steps.
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.0592537251772889) // 12 points per octave
    {
        const double w = twoPi * hz / fs;
        const double analog = std::abs (VantorTest::analogResponse (a, b, order, K * std::tan (w / 2.0)));
        const double d = std::abs (digital (w));
        // A failed assertion leaves only this helper, at the first bad frequency; the calling test
        // goes on with its next case.
        ASSERT_NEAR (decibels (d), decibels (analog), 0.1) << hz << " Hz";
    }
}
} // namespace AmpegSVTTest

/*
 * Measures the speaker filter in the frequency domain, from its analogue and its digital
 * coefficients, and then in the time domain. The two helpers evaluate the same kind of
 * fourth-order fraction, one in s and one in powers of 1/z, so their decibel values can be
 * compared directly.
 */
#include "simulation/cabinet/SpeakerResonanceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using Filter = Vantor::SpeakerResonanceFilter<double>;

namespace
{
double analogueDb (const Filter& f, double hz)
{
    const std::complex<double> s (0.0, 2.0 * M_PI * hz);
    std::complex<double> num = 0.0, den = 0.0, p = 1.0;
    // p holds s to the power k, so coefficient k belongs to that power; at 0 Hz only the k = 0
    // terms remain.
    for (int k = 0; k <= 4; ++k, p *= s)
    {
        num += f.analogNumerator[k] * p;
        den += f.analogDenominator[k] * p;
    }
    return 20.0 * std::log10 (std::abs (num / den));
}

double digitalDb (const Filter& f, double hz)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * hz / f.getSampleRate());
    std::complex<double> num = 0.0, den = 0.0, p = 1.0;
    // At 0 Hz z1 is 1, so the gain is the sum of the numerator coefficients over the sum of the
    // denominator coefficients.
    for (int k = 0; k <= 4; ++k, p *= z1)
    {
        num += f.digitalNumerator[k] * p;
        den += f.digitalDenominator[k] * p;
    }
    return 20.0 * std::log10 (std::abs (num / den));
}
} // namespace

TEST (SpeakerResonanceFilter, HasTheLoudspeakerShape)
{
    const Filter f (44100.0f);
    EXPECT_NEAR (analogueDb (f, 0.0), -1.45, 0.01);
    EXPECT_NEAR (analogueDb (f, 70.5), 6.73, 0.01);
    EXPECT_NEAR (analogueDb (f, 475.0), -0.07, 0.02);
    EXPECT_NEAR (analogueDb (f, 20000.0), 5.8, 0.05);
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        const Filter g (rate);
        EXPECT_NEAR (digitalDb (g, 0.0), -1.45, 0.01) << rate;
        EXPECT_NEAR (digitalDb (g, 70.5), analogueDb (g, 70.5), 0.05) << rate;
        EXPECT_NEAR (digitalDb (g, 1000.0), analogueDb (g, 1000.0), 0.05) << rate;
    }
}

TEST (SpeakerResonanceFilter, RunsItsDesignedResponse)
{
    Filter f (48000.0f);
    double impulse[256], own[256];
    f.getImpulseResponse (impulse, 256, 48000.0f);
    // A single 1 followed by zeros makes a filter at rest put out its impulse response, so no
    // sample may be processed before this one.
    own[0] = f.processSample (1.0);
    for (int n = 1; n < 256; ++n)
        own[n] = f.processSample (0.0);
    for (int n = 0; n < 256; ++n)
        EXPECT_DOUBLE_EQ (own[n], impulse[n]) << n;
    // A response at another rate leaves the filter's own design alone.
    const double b0 = f.digitalNumerator[0];
    f.getImpulseResponse (impulse, 16, 96000.0f);
    EXPECT_EQ (f.digitalNumerator[0], b0);
}

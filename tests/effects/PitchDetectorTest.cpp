/*
 * Checks the pitch detector from its inner sums up to its choice of period. A call to detectPitch
 * fills the correlation and energy arrays, picks a lag by the method number, and returns the
 * frequency in cycles per sample, with 0 for no pitch. The tests compare the arrays with direct
 * sums, then try sines, frames without a period and a sine with a subharmonic.
 */
#include "effects/PitchDetector.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
using Detector = Vantor::PitchDetector<double>;

// Calls f once per sample in rising order, which matters for the functions that draw from a random
// generator.
std::vector<double> frameOf (int n, const std::function<double (int)>& f)
{
    std::vector<double> x (static_cast<std::size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t> (i)] = f (i);
    return x;
}

TEST (PitchDetector, CorrelationAndEnergiesAreTheDirectSums)
{
    const int n = 64;
    std::mt19937 random (11);
    std::uniform_real_distribution<double> d (-1.0, 1.0);
    const auto x = frameOf (n, [&] (int) { return d (random); });
    Detector detector (n, 48000.0f);
    Detector::Result result;
    // The arrays read below belong to the detector and are filled by this call.
    detector.detectPitch (x.data(), 2, result);
    for (int t = 0; t < n; ++t)
    {
        double r = 0.0;
        for (int i = 0; i + t < n; ++i)
            r += x[i] * x[i + t];
        EXPECT_NEAR (detector.getCorrelation()[t], r, 1e-12) << t;
    }
    // Head and tail are the energies of the two stretches that lag t multiplies together, samples
    // 0 to n - t - 1 and t to n - 1. At lag 0 both equal the whole energy.
    for (int t = 0; t < n / 2; ++t)
    {
        double head = 0.0, tail = 0.0;
        for (int i = 0; i < n - t; ++i)
            head += x[i] * x[i];
        for (int i = t; i < n; ++i)
            tail += x[i] * x[i];
        EXPECT_NEAR (detector.getHeadEnergy()[t], head, 1e-12) << t;
        EXPECT_NEAR (detector.getTailEnergy()[t], tail, 1e-12) << t;
    }
}

// Methods 0 and 1 take the best normalised peak, which may sit at any multiple of the period.
TEST (PitchDetector, FindsTheFractionalPeriodOfASineWithEveryMethod)
{
    // The period lies halfway between two lags, so an answer without interpolation would be off by
    // half a sample and miss the 0.01 limit.
    const auto sine = frameOf (4096, [] (int i) { return 0.3 * std::sin (2.0 * M_PI * i / 100.5 + 0.4); });
    Detector detector (4096, 44100.0f);
    for (int method : {0, 1, 2, 3})
    {
        Detector::Result result;
        const double f = detector.detectPitch (sine.data(), method, result);
        EXPECT_EQ (f, result.frequency);
        // For methods 0 and 1 a period of 201 samples counts as twice 100.5 and is divided by 2
        // before the comparison; the others must find the period itself.
        const double multiple = method < 2 ? std::round (1.0 / f / 100.5) : 1.0;
        EXPECT_NEAR (1.0 / f / multiple, 100.5, 0.01) << method;
        EXPECT_GT (result.clarity, 0.99) << method;
        EXPECT_LE (result.clarity, 1.0) << method;
    }
}

// A frame without a period reads no pitch, whatever the method; none of them reads past its arrays
// (the chosen lag sits at the end of the range for all but noise).
TEST (PitchDetector, FramesWithoutAPeriodReadNoPitch)
{
    const int n = 4096;
    std::mt19937 random (3);
    std::uniform_real_distribution<double> d (-0.5, 0.5);
    // Each case lists the methods it is tried with. At the amplitude of 1e-25 the energy of the
    // frame is about 2e-47: tiny, but not zero.
    const struct
    {
        std::string name;
        std::vector<double> frame;
        std::vector<int> methods;
    } cases[] = {
        {"silence", std::vector<double> (n, 0.0), {0, 1, 2, 3, 4}},
        {"denormal level", frameOf (n, [] (int i) { return 1e-25 * std::sin (0.05 * i); }), {0, 1, 2, 3, 4}},
        {"DC", std::vector<double> (n, 0.25), {0, 1, 2}},
        {"click", frameOf (n, [] (int i) { return i == 1000 ? 0.9 : 0.0; }), {0, 1, 2}},
        {"first-sample click", frameOf (n, [] (int i) { return i == 0 ? 1.0 : 0.0; }), {0, 1, 2, 3}},
        {"white noise", frameOf (n, [&] (int) { return d (random); }), {2}},
        {"NaN", frameOf (n, [] (int i) { return i == 7 ? std::nan ("") : 0.1; }), {0, 1, 2, 3}},
    };
    // One detector serves all the cases, so values left from an earlier frame must not leak into a
    // later answer.
    Detector detector (n, 44100.0f);
    for (const auto& c : cases)
        for (int method : c.methods)
        {
            Detector::Result result;
            // Starts at -1 so that the 0 has to come from the call.
            double f = -1.0;
            EXPECT_NO_ALLOCATION (f = detector.detectPitch (c.frame.data(), method, result));
            EXPECT_EQ (f, 0.0) << c.name << " method " << method;
            EXPECT_EQ (result.clarity, 0.0) << c.name << " method " << method;
        }
}

// Method 2 keeps the first strong period unless a later peak beats it after the weight loss.
TEST (PitchDetector, LaterPeakReplacesTheFirstStrongOneOnlyWhenItsWeightedRatioWins)
{
    Detector detector (4096, 44100.0f);
    // At lag 50 the subharmonic is in antiphase, and the normalised peak is (1 - s^2) / (1 + s^2)
    // for a subharmonic amplitude s. With 0.01 that is 0.9998, so the peak at 100 gains next to
    // nothing and 50 stays. With 0.3 it is 0.835 against 1 at lag 100, enough to win despite the
    // weight.
    const struct
    {
        double subharmonic;
        double period;
    } cases[] = {{0.01, 50.0}, {0.3, 100.0}};
    for (const auto& c : cases)
    {
        const auto x =
            frameOf (4096, [&] (int i)
                     { return std::sin (2.0 * M_PI * i / 50.0) + c.subharmonic * std::sin (2.0 * M_PI * i / 100.0); });
        Detector::Result result;
        EXPECT_NEAR (1.0 / detector.detectPitch (x.data(), 2, result), c.period, 0.01) << c.subharmonic;
    }
}
} // namespace

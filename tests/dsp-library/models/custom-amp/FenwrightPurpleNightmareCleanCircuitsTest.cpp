#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VantorLib;

TEST (FenwrightPurpleNightmareCleanCircuits, RestIsAFixedPointReachedInOneIteration)
{
    for (const float rate : {44100.0f, 48000.0f, 192000.0f})
    {
        CleanInputCircuit in (&triodeTubeVantor, rate);
        CleanOutputCircuit out (&triodeTubeVantor, rate);
        for (int n = 0; n < 2000; ++n)
        {
            const double g = solveCleanInputSample (in, 0.0);
            ASSERT_EQ (in.lastIterations, 1) << n;
            ASSERT_NEAR (g, 0.0, 1e-9);
            const double y = solveCleanOutputSample (out, g);
            ASSERT_EQ (out.lastIterations, 1) << n;
            ASSERT_NEAR (y, 191.4935004452024, 1e-9) << rate << " " << n;
        }
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR (in.solution[k], in.restState[k], 1e-9) << k;
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR (out.solution[k], out.restState[k], 1e-9) << k;
    }
}

TEST (FenwrightPurpleNightmareCleanCircuits, FirstSamplesOfA440HzSine)
{
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    CleanOutputCircuit out (&triodeTubeVantor, 48000.0f);
    const double grids[3] = {0.0, -0.0404440, -0.1175380};
    const double outputs[3] = {191.4935004, 191.6230578, 191.9379677};
    const int iterations[3] = {1, 3, 3};
    for (int n = 0; n < 3; ++n)
    {
        const double g = solveCleanInputSample (in, std::sin (2.0 * M_PI * 440.0 * n / 48000.0));
        EXPECT_NEAR (g, grids[n], 5e-8) << n;
        EXPECT_EQ (in.lastIterations, iterations[n]) << n;
        const double y = solveCleanOutputSample (out, grids[n]);
        EXPECT_NEAR (y, outputs[n], 5e-8) << n;
        EXPECT_EQ (out.lastIterations, iterations[n]) << n;
    }
}

// A failed sample costs the whole budget and returns the circuit to rest. It yields the rest output,
// not 0 V: the follower sits near 191.5 V, and 0 V would be a step of that size into the coupling filter.
TEST (FenwrightPurpleNightmareCleanCircuits, ANonFiniteSampleFailsToRestAndTheNextSolvesNormally)
{
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    CleanOutputCircuit out (&triodeTubeVantor, 48000.0f);
    for (int n = 0; n < 200; ++n)
        solveCleanOutputSample (out, solveCleanInputSample (in, 0.5 * std::sin (0.05 * n)));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        const double g = solveCleanInputSample (in, bad);
        EXPECT_EQ (in.lastIterations, 67);
        EXPECT_EQ (g, in.restState[8]);
        const double y = solveCleanOutputSample (out, bad);
        EXPECT_EQ (out.lastIterations, 67);
        EXPECT_EQ (y, out.restState[6]);
        for (int k = 0; k < 12; ++k)
            EXPECT_TRUE (in.previous[k] == in.restState[k] && in.histories[k] == 0.0) << k;
        EXPECT_NEAR (solveCleanInputSample (in, 0.0), 0.0, 1e-9);
        EXPECT_EQ (in.lastIterations, 1);
        EXPECT_NEAR (solveCleanOutputSample (out, 0.0), out.restState[6], 1e-9);
    }
}

TEST (FenwrightPurpleNightmareCleanCircuits, ResetMatchesAFreshCircuitAndRateChangesKeepTheState)
{
    CleanInputCircuit a (&triodeTubeVantor, 48000.0f), fresh (&triodeTubeVantor, 48000.0f);
    for (int n = 0; n < 100; ++n)
        solveCleanInputSample (a, std::sin (0.1 * n));
    a.reset();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (solveCleanInputSample (a, std::sin (0.1 * n)), solveCleanInputSample (fresh, std::sin (0.1 * n)));
    const double before = a.histories[0];
    a.sampleRate = 96000.0f;
    EXPECT_EQ (a.histories[0], before);
    EXPECT_TRUE (std::isfinite (solveCleanInputSample (a, 0.3)));
    EXPECT_LE (a.lastIterations, 4);
}

// With the bright capacitor switched out its stored current is dropped: a kept one would flow on as
// a current that changes sign every sample and never decays.
TEST (FenwrightPurpleNightmareCleanCircuits, SwitchingTheBrightCapacitorOutLeavesNoAlternatingCurrent)
{
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    in.values[CleanInputCircuit::brightCapacitance] = 250e-12;
    for (int n = 0; n < 480; ++n)
        solveCleanInputSample (in, std::sin (2.0 * M_PI * 3000.0 * n / 48000.0));
    in.values[CleanInputCircuit::brightCapacitance] = 0.0;
    static double y[6000];
    for (double& v : y)
        v = solveCleanInputSample (in, 0.0);
    EXPECT_EQ (in.histories[5], 0.0);
    double alternating = 0.0;
    for (int n = 5900; n + 1 < 6000; ++n)
        alternating = std::max (alternating, std::abs (y[n + 1] - 2.0 * y[n] + y[n - 1]));
    EXPECT_LT (alternating, 1e-10);
}

TEST (FenwrightPurpleNightmareCleanCircuits, SolvingAllocatesNothing)
{
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    CleanOutputCircuit out (&triodeTubeVantor, 48000.0f);
    EXPECT_NO_ALLOCATION ({
        for (int n = 0; n < 256; ++n)
            solveCleanOutputSample (out, solveCleanInputSample (in, std::sin (0.1 * n)));
        solveCleanInputSample (in, std::numeric_limits<double>::quiet_NaN());
    });
}

// The inline solves against the generic ones through the laws' virtual calls and dense sums: equal
// node voltages, histories and iteration counts (== lets a zero differ in sign only) over drive from
// silence to clipping, knob and bright-switch steps, a failed sample and two rates.
TEST (FenwrightPurpleNightmareCleanCircuits, InlineSolvesMatchTheGenericSolves)
{
    for (const float rate : {48000.0f, 192000.0f})
    {
        CleanInputCircuit in (&triodeTubeVantor, rate), inRef (&triodeTubeVantor, rate);
        CleanOutputCircuit out (&triodeTubeVantor, rate), outRef (&triodeTubeVantor, rate);
        long iterations = 0;
        for (int n = 0; n < 20000; ++n)
        {
            const double t = n / (double)rate;
            const double drive = 0.02 + 6.0 * (n % 5000) / 5000.0;
            double x = drive * (std::sin (2.0 * M_PI * 196.0 * t) + 0.3 * std::sin (2.0 * M_PI * 2345.6 * t));
            if (n == 12345)
                x = std::numeric_limits<double>::quiet_NaN();
            if (n % 3000 == 1500)
                for (auto* c : {&in, &inRef})
                {
                    const double k = (n / 3000) / 7.0;
                    c->values[CleanInputCircuit::gainUpperConductance] = 1.0 / ((1.0 - k) * 1e6 + 1.0);
                    c->values[CleanInputCircuit::gainLowerConductance] = 1.0 / (k * 1e6 + 1.0);
                    c->values[CleanInputCircuit::brightCapacitance] = (n / 3000) % 2 == 0 ? 0.0 : 120e-12;
                }
            const double g = solveCleanInputSample (in, x);
            ASSERT_EQ (g, solveCleanInputSampleReference (inRef, x)) << n;
            ASSERT_EQ (in.lastIterations, inRef.lastIterations) << n;
            const double y = solveCleanOutputSample (out, g);
            ASSERT_EQ (y, solveCleanOutputSampleReference (outRef, g)) << n;
            ASSERT_EQ (out.lastIterations, outRef.lastIterations) << n;
            iterations += in.lastIterations + out.lastIterations;
            for (int k = 0; k < 12; ++k)
                ASSERT_TRUE (in.solution[k] == inRef.solution[k] && in.histories[k] == inRef.histories[k]) << n << " " << k;
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ (out.solution[k], outRef.solution[k]) << n << " " << k;
            for (int k = 0; k < 7; ++k)
                ASSERT_EQ (out.histories[k], outRef.histories[k]) << n << " " << k;
        }
        EXPECT_GT (iterations, 20000 * 5 / 2); // the drive made the solves work
    }
}

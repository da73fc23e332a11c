#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzCircuit.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace VantorLib;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr float rate = 48000.0f;

// The component values the pedal's default knobs give.
FuzzCircuit defaultCircuit()
{
    FuzzCircuit c;
    c.initialise (rate);
    const int index[5]{11, 12, 15, 16, 27};
    const double ohms[5]{54001.0, 47000.0, 500001.0, 1.0, 47100.0};
    for (int k = 0; k < 5; ++k)
        c.components[index[k]] = FuzzCircuit::conductanceOf (ohms[k]);
    return c;
}

struct SineRun
{
    double low = 0.0, high = 0.0, iterations = 0.0;
};

// A 1 kHz sine for `seconds`; extremes and mean iterations over the last half.
SineRun sine (FuzzCircuit& c, double amplitude, double seconds = 1.0)
{
    const int n = (int)(seconds * rate), from = n / 2;
    SineRun r;
    std::uint64_t startIterations = 0;
    for (int i = 0; i < n; ++i)
    {
        if (i == from)
            startIterations = c.totalIterations;
        const double y = c.solveSample (amplitude * std::sin (2.0 * pi * 1000.0 * i / rate));
        if (i >= from)
        {
            r.low = std::min (r.low, y);
            r.high = std::max (r.high, y);
        }
    }
    r.iterations = (double)(c.totalIterations - startIterations) / (n - from);
    return r;
}
} // namespace

TEST (FuzzCircuit, InitialiseLoadsConductancesAndTheOperatingPoint)
{
    FuzzCircuit c;
    c.initialise (rate);
    EXPECT_EQ (c.components[0], 9.0);
    EXPECT_EQ (c.components[3], 1.0 / 33000.0);
    EXPECT_EQ (c.components[6], 470e-12);
    EXPECT_EQ (FuzzCircuit::conductanceOf (2e8), 0.0);
    EXPECT_EQ (c.nodeHistory[1][1], 5.100542611378563);
    EXPECT_EQ (c.nodeHistory[1][2], 5.100542611378563);
    EXPECT_EQ (c.nodeVoltages[1], 0.0);
    EXPECT_EQ (c.outputNode, 19);
    EXPECT_EQ (c.iterationBudget, 20);
    EXPECT_EQ (c.stepScale, 0.72);
}

TEST (FuzzCircuit, SilenceStaysAtRestInOneIterationPerSample)
{
    FuzzCircuit c = defaultCircuit();
    const double first = c.solveSample (0.0);
    EXPECT_LT (std::abs (first), 1e-12);
    EXPECT_EQ (c.totalIterations, 1u);
    for (int i = 0; i < 48000; ++i)
        ASSERT_LT (std::abs (c.solveSample (0.0)), 1e-9) << i;
    EXPECT_EQ (c.totalIterations, 48001u);
    EXPECT_EQ (c.failedSamples, 0u);
}

TEST (FuzzCircuit, SineAmplitudesAndIterations)
{
    struct Case
    {
        double amplitude, low, high, tolerance, iterations;
        bool constructedValues;
    };
    // The constructed component table (before any knob) gives less gain.
    const Case cases[]{
        {0.01, -0.69, 0.69, 0.01, 2.3, false},
        {0.1, -1.43, 1.41, 0.02, 2.7, false},
        {0.01, -0.39, 0.39, 0.01, 2.1, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.amplitude << " V" << (k.constructedValues ? ", constructed" : ""));
        FuzzCircuit c = defaultCircuit();
        if (k.constructedValues)
            c.initialise (rate);
        const SineRun r = sine (c, k.amplitude);
        EXPECT_NEAR (r.low, k.low, k.tolerance);
        EXPECT_NEAR (r.high, k.high, k.tolerance);
        EXPECT_NEAR (r.iterations, k.iterations, 0.3);
        EXPECT_EQ (c.failedSamples, 0u);
    }
    // A 1 V sine, settled: clipped harder, still symmetric within a few tenths and never failing.
    FuzzCircuit c = defaultCircuit();
    const SineRun r = sine (c, 1.0);
    EXPECT_GT (r.high, 1.6);
    EXPECT_LT (r.high, 2.1);
    EXPECT_LT (r.low, -1.6);
    EXPECT_GT (r.low, -2.1);
    EXPECT_NEAR (r.iterations, 3.7, 0.4);
    EXPECT_EQ (c.failedSamples, 0u);
}

// The figures for a fresh circuit 0.1 s into a 1 kHz sine: extremes over the last ten periods,
// iterations over the whole run. At 1 V the coupling capacitors are still charging then; the
// amplitude keeps falling towards the settled figures above for another few tenths of a second.
TEST (FuzzCircuit, SineFiguresAfterATenthOfASecond)
{
    struct Case
    {
        double amplitude, low, high, iterations;
        bool constructedValues;
    };
    const Case cases[]{
        {0.01, -0.69, 0.69, 2.2, false},
        {0.1, -1.43, 1.41, 2.7, false},
        {1.0, -1.92, 2.04, 3.7, false},
        {0.01, -0.39, 0.39, 2.1, true},
    };
    const int n = (int)(0.1 * rate), from = n - (int)(0.01 * rate);
    for (const Case& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.amplitude << " V" << (k.constructedValues ? ", constructed" : ""));
        FuzzCircuit c = defaultCircuit();
        if (k.constructedValues)
            c.initialise (rate);
        double low = 0.0, high = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double y = c.solveSample (k.amplitude * std::sin (2.0 * pi * 1000.0 * i / rate));
            if (i >= from)
            {
                low = std::min (low, y);
                high = std::max (high, y);
            }
        }
        // The figures are rounded to two decimals.
        EXPECT_NEAR (low, k.low, 0.005);
        EXPECT_NEAR (high, k.high, 0.005);
        EXPECT_NEAR ((double)c.totalIterations / n, k.iterations, 0.05);
        EXPECT_EQ (c.failedSamples, 0u);
    }
}

TEST (FuzzCircuit, AFailedSampleGivesZeroAndRestartsFromTheOperatingPoint)
{
    FuzzCircuit c = defaultCircuit();
    sine (c, 0.1, 0.01);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (c.solveSample (nan), 0.0);
    EXPECT_EQ (c.failedSamples, 1u);
    // Four attempts of 21, 41, 81 and 161 iterations, then one more.
    EXPECT_EQ (c.iterationCount, 305.0);
    for (int n = 0; n < FuzzCircuit::numNodes; ++n)
    {
        ASSERT_EQ (c.nodeHistory[n][1], c.operatingPoint[n]) << n;
        ASSERT_EQ (c.nodeHistory[n][2], c.operatingPoint[n]) << n;
    }
    for (double i : c.capacitorHistory)
        EXPECT_EQ (i, 0.0);
    EXPECT_EQ (c.inputHistory[1], 0.0);

    // The next sample starts from the operating point, as a fresh circuit does.
    FuzzCircuit fresh = defaultCircuit();
    EXPECT_EQ (c.solveSample (0.05), fresh.solveSample (0.05));
    EXPECT_EQ (c.iterationCount, 0.0);
}

TEST (FuzzCircuit, AbsurdInputsNeverGiveNonFiniteOutput)
{
    FuzzCircuit c = defaultCircuit();
    const double inf = std::numeric_limits<double>::infinity();
    const double inputs[]{1e3, -1e3, 1e12, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 50.0, -50.0};
    for (double x : inputs)
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE (std::isfinite (c.solveSample (x * (i % 2 == 0 ? 1.0 : -1.0)))) << x;
    // And it recovers to a clean response afterwards.
    const SineRun r = sine (c, 0.01, 0.5);
    EXPECT_NEAR (r.high, 0.69, 0.02);
}

TEST (FuzzCircuit, AStuckCircuitRestarts)
{
    // A live but tiny input (above 1e-9 V) that converges at once with node 19 below 1e-6 V: the
    // third such sample counts as stuck, restarts the circuit and gives 0.
    FuzzCircuit c = defaultCircuit();
    const double first = c.solveSample (1e-8), second = c.solveSample (1e-8);
    EXPECT_NE (first, 0.0);
    EXPECT_NE (second, 0.0);
    EXPECT_EQ (c.solveSample (1e-8), 0.0);
    EXPECT_EQ (c.iterationCount, 0.0);
    EXPECT_EQ (c.inputHistory[1], 0.0);
    EXPECT_EQ (c.nodeHistory[19][1], c.operatingPoint[19]);
    EXPECT_EQ (c.failedSamples, 0u);

    // Silence never trips it, whatever the output.
    FuzzCircuit d = defaultCircuit();
    for (int i = 0; i < 4; ++i)
        EXPECT_NE (d.solveSample (1e-10), 0.0) << i;
}

TEST (FuzzCircuit, SolvingNeverAllocates)
{
    FuzzCircuit c = defaultCircuit();
    EXPECT_NO_ALLOCATION ({
        for (int i = 0; i < 256; ++i)
            c.solveSample (0.3 * std::sin (0.1 * i));
        c.solveSample (std::numeric_limits<double>::quiet_NaN());
        c.resetToOperatingPoint();
    });
}

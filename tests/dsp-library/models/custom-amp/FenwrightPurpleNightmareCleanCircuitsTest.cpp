/*
 * Tests two nonlinear tube circuits solved by iteration, where the input circuit's result for a
 * sample drives the output circuit. Each circuit carries node voltages and capacitor histories
 * from sample to sample, so samples must be solved in order and circuits being compared must see
 * the same inputs and the same changes at the same sample. The single-sample solves are held to
 * fixed numbers and to generic reference solves within tolerances. The block solves are then held
 * to the single-sample ones, and the processor-specific builds to the baseline, bit for bit.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <vector>

using namespace VantorLib;

// Feeds silence from construction on. One iteration per sample means the starting guess already
// satisfies the equations, so any drift in the rest state would show as extra iterations or a
// moving output.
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
            // At rest the output is a large DC voltage, not zero, and it must not depend on the
            // sample rate.
            ASSERT_NEAR (y, 191.4935004452024, 1e-9) << rate << " " << n;
        }
        // The input circuit has 12 nodes and the output circuit 8. After 2000 samples each must
        // still sit at its stored rest state.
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
    // Expected input-circuit results for the first three samples. The second input is sin(0.0576)
    // = 0.0576 and gives -0.0404, so the stage inverts.
    const double grids[3] = {0.0, -0.0404440, -0.1175380};
    const double outputs[3] = {191.4935004, 191.6230578, 191.9379677};
    // Both circuits share this row: the first sample is silence and takes one iteration, the next
    // two take three.
    const int iterations[3] = {1, 3, 3};
    for (int n = 0; n < 3; ++n)
    {
        const double g = solveCleanInputSample (in, std::sin (2.0 * M_PI * 440.0 * n / 48000.0));
        EXPECT_NEAR (g, grids[n], 5e-8) << n;
        EXPECT_EQ (in.lastIterations, iterations[n]) << n;
        // The output circuit gets the tabulated value rather than g, so an error in the input
        // circuit cannot carry over into its check.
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
    // Moves both circuits away from rest first; otherwise a return to rest after the failure would
    // prove nothing.
    for (int n = 0; n < 200; ++n)
        solveCleanOutputSample (out, solveCleanInputSample (in, 0.5 * std::sin (0.05 * n)));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        // 67 is the full iteration budget. Node 8 is the input circuit's output, so a failed solve
        // has to return exactly that node's rest voltage.
        const double g = solveCleanInputSample (in, bad);
        EXPECT_EQ (in.lastIterations, 67);
        EXPECT_EQ (g, in.restState[8]);
        // The bad value goes straight into the output circuit, because g is already a finite rest
        // voltage and would not make it fail. Its output is node 6.
        const double y = solveCleanOutputSample (out, bad);
        EXPECT_EQ (out.lastIterations, 67);
        EXPECT_EQ (y, out.restState[6]);
        // Resetting the voltages alone would not do: a capacitor history left over would push the
        // following sample away from rest.
        for (int k = 0; k < 12; ++k)
            EXPECT_TRUE (in.previous[k] == in.restState[k] && in.histories[k] == 0.0) << k;
        // Silence after the failure must solve in one iteration, which holds only if the whole
        // state went back to rest. The second bad value then starts from that state.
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
    // After 100 driven samples, reset has to clear all that influences later solves. The
    // comparison with a fresh circuit is exact, so even a slightly different starting guess would
    // be caught.
    a.reset();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (solveCleanInputSample (a, std::sin (0.1 * n)), solveCleanInputSample (fresh, std::sin (0.1 * n)));
    // The rate is a plain field, so writing it must leave the histories alone. The next solve has
    // to work with the new rate and the old state, and converge within four iterations.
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
    // Charges the capacitor with 480 samples of a 3 kHz sine, which is 10 ms or 30 full cycles,
    // then sets its value to zero and listens to the silence that follows.
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    in.values[CleanInputCircuit::brightCapacitance] = 250e-12;
    for (int n = 0; n < 480; ++n)
        solveCleanInputSample (in, std::sin (2.0 * M_PI * 3000.0 * n / 48000.0));
    in.values[CleanInputCircuit::brightCapacitance] = 0.0;
    // Static storage keeps these 48000 bytes off the stack.
    static double y[6000];
    for (double& v : y)
        v = solveCleanInputSample (in, 0.0);
    // History 5 belongs to the bright capacitor.
    EXPECT_EQ (in.histories[5], 0.0);
    // The second difference cancels a constant or a straight drift, while a part that flips
    // between +A and -A comes out as 4A. Only the last 100 samples are looked at, after the
    // ordinary transients have had 5900 samples to die down.
    double alternating = 0.0;
    for (int n = 5900; n + 1 < 6000; ++n)
        alternating = std::max (alternating, std::abs (y[n + 1] - 2.0 * y[n] + y[n - 1]));
    EXPECT_LT (alternating, 1e-10);
}

TEST (FenwrightPurpleNightmareCleanCircuits, SolvingAllocatesNothing)
{
    CleanInputCircuit in (&triodeTubeVantor, 48000.0f);
    CleanOutputCircuit out (&triodeTubeVantor, 48000.0f);
    // The circuits are built outside the counted block, so only the solves are measured. The NaN
    // at the end takes in the failure path as well.
    EXPECT_NO_ALLOCATION ({
        for (int n = 0; n < 256; ++n)
            solveCleanOutputSample (out, solveCleanInputSample (in, std::sin (0.1 * n)));
        solveCleanInputSample (in, std::numeric_limits<double>::quiet_NaN());
    });
}

// The inline solves against the generic ones through the laws' virtual calls and dense sums over drive
// from silence to clipping, knob and bright-switch steps, a failed sample and two rates. The inline
// solves eliminate in another order and multiply by stored reciprocals, so they agree to rounding:
// node voltages within 1e-9 relative (to 1 V), histories within 1e-8 of the largest (or of 1 uA), the same
// iterations on nearly every sample.
TEST (FenwrightPurpleNightmareCleanCircuits, InlineSolvesMatchTheGenericSolves)
{
    for (const float rate : {48000.0f, 192000.0f})
    {
        // Each implementation runs its own chain: g feeds out and gRef feeds outRef. Differences
        // in the first circuit therefore pass through the second and are judged there too.
        CleanInputCircuit in (&triodeTubeVantor, rate), inRef (&triodeTubeVantor, rate);
        CleanOutputCircuit out (&triodeTubeVantor, rate), outRef (&triodeTubeVantor, rate);
        long iterations = 0, otherIterations = 0;
        double worstNode = 0.0, worstHistory = 0.0;
        // Works for either circuit, since the array sizes come from the type. Node errors are
        // relative to the voltage but never to less than 1 V, so nodes near zero are judged
        // absolutely.
        auto compare = [&] (const auto& a, const auto& b)
        {
            double largest = 0.0, apart = 0.0;
            for (size_t k = 0; k < std::size (a.solution); ++k)
                worstNode = std::max (worstNode, std::abs (a.solution[k] - b.solution[k]) /
                                                     std::max (1.0, std::abs (b.solution[k])));
            for (size_t k = 0; k < std::size (a.histories); ++k)
            {
                largest = std::max (largest, std::abs (b.histories[k]));
                apart = std::max (apart, std::abs (a.histories[k] - b.histories[k]));
            }
            // Histories are measured against the largest one of the same sample, with a floor of
            // 1e-6. A tiny history beside a large one may thus differ by more than 1e-8 of itself.
            worstHistory = std::max (worstHistory, apart / std::max (largest, 1e-6));
            otherIterations += a.lastIterations != b.lastIterations;
        };
        for (int n = 0; n < 20000; ++n)
        {
            const double t = n / (double)rate;
            // The drive ramps from 0.02 to about 6.02 over 5000 samples and starts again; at n =
            // 2500 it is 3.02. The two sines together can reach 1.3 times that.
            const double drive = 0.02 + 6.0 * (n % 5000) / 5000.0;
            double x = drive * (std::sin (2.0 * M_PI * 196.0 * t) + 0.3 * std::sin (2.0 * M_PI * 2345.6 * t));
            if (n == 12345)
                x = std::numeric_limits<double>::quiet_NaN();
            // Steps the controls at samples 1500, 4500 and so on up to 19500, on both input
            // circuits at once so that they keep solving the same network.
            if (n % 3000 == 1500)
                for (auto* c : {&in, &inRef})
                {
                    // The division n / 3000 is an integer one, so k takes the values 0, 1/7 up to
                    // 6/7. At n = 4500 it is 1/7 and the 120 pF capacitor is in. The added 1 ohm
                    // keeps the lower conductance finite when k is 0.
                    const double k = (n / 3000) / 7.0;
                    c->values[CleanInputCircuit::gainUpperConductance] = 1.0 / ((1.0 - k) * 1e6 + 1.0);
                    c->values[CleanInputCircuit::gainLowerConductance] = 1.0 / (k * 1e6 + 1.0);
                    c->values[CleanInputCircuit::brightCapacitance] = (n / 3000) % 2 == 0 ? 0.0 : 120e-12;
                }
            const double g = solveCleanInputSample (in, x);
            const double gRef = solveCleanInputSampleReference (inRef, x);
            const double y = solveCleanOutputSample (out, g);
            const double yRef = solveCleanOutputSampleReference (outRef, gRef);
            // NaN is checked on its own because std::max keeps its first argument when the second
            // is NaN, so the running maxima in compare would not show it.
            ASSERT_EQ (std::isnan (g), std::isnan (gRef)) << n;
            ASSERT_EQ (std::isnan (y), std::isnan (yRef)) << n;
            compare (in, inRef);
            compare (out, outRef);
            iterations += in.lastIterations + out.lastIterations;
        }
        EXPECT_LE (worstNode, 1e-9);
        EXPECT_LE (worstHistory, 1e-8);
        // This counts circuits, not samples: two comparisons for each of 20000 samples give 40000
        // chances per rate, of which 20 may differ.
        EXPECT_LE (otherIterations, 20);
        // One iteration per circuit and sample would give 40000 in all. More than 50000 is
        // required, an average above 2.5 per sample for the pair.
        EXPECT_GT (iterations, 20000 * 5 / 2); // the drive made the solves work
    }
}

// The block entries are the per-sample solves bit for bit, through a failed sample and for blocks of
// any length; with the bright capacitor out (as constructed), and from mid-run on with it switched out
// or with a fixed capacitor vanished (histories left to clear).
TEST (FenwrightPurpleNightmareCleanCircuits, BlockSolvesAreThePerSampleSolves)
{
    // The bright capacitance at the start, then the bright and grid-plate capacitances from the
    // change on. The grid-plate value starts at 2.4e-12 in all three cases, so only the third case
    // makes it vanish.
    struct Case
    {
        double bright, brightLater, gridPlateLater;
    };
    for (const Case& k : {Case{0.0, 0.0, 2.4e-12}, Case{250e-12, 0.0, 2.4e-12}, Case{250e-12, 250e-12, 0.0}})
        for (const int blockLength : {1, 5, 64})
        {
            // Three chains get the same signal: in and out through two separate block calls,
            // inSingle and outSingle sample by sample, and inChain and outChain through the
            // combined call.
            CleanInputCircuit in (&triodeTubeVantor, 192000.0f), inSingle (&triodeTubeVantor, 192000.0f);
            CleanOutputCircuit out (&triodeTubeVantor, 192000.0f), outSingle (&triodeTubeVantor, 192000.0f);
            // Both circuits in one pass (in place, as the model runs it).
            CleanInputCircuit inChain (&triodeTubeVantor, 192000.0f);
            CleanOutputCircuit outChain (&triodeTubeVantor, 192000.0f);
            // The change lands at the first block start from sample 1500 on.
            const int later = (1500 + blockLength - 1) / blockLength * blockLength;
            const auto configure = [] (CleanInputCircuit& c, double bright, double gridPlate)
            {
                c.values[CleanInputCircuit::brightCapacitance] = bright;
                c.values[CleanInputCircuit::gridPlateCapacitance1] = gridPlate;
            };
            for (CleanInputCircuit* c : {&in, &inSingle, &inChain})
                configure (*c, k.bright, 2.4e-12);
            std::vector<double> x (3000), y (3000), z (3000);
            // The NaN falls inside a block for lengths 5 and 64, so a block has to recover partway
            // and carry on with its remaining samples.
            for (int n = 0; n < 3000; ++n)
                x[(size_t)n] = n == 1234 ? std::numeric_limits<double>::quiet_NaN() : 4.0 * std::sin (0.01 * n);
            z = x;
            std::int64_t blockIterations = 0, singleIterations = 0, chainIterations = 0;
            for (int start = 0; start < 3000; start += blockLength)
            {
                // The last block can be short: 3000 samples in blocks of 64 leave 56.
                const int count = std::min (blockLength, 3000 - start);
                // For a block length of 64, later is 1563 / 64 * 64 = 1536; for 1 and 5 it is
                // 1500. Values can only change between block calls, so the single-sample circuit
                // has to switch at this same sample.
                if (start == later)
                {
                    configure (in, k.brightLater, k.gridPlateLater);
                    configure (inChain, k.brightLater, k.gridPlateLater);
                }
                blockIterations += solveCleanInputBlock (in, x.data() + start, y.data() + start, count);
                blockIterations += solveCleanOutputBlock (out, y.data() + start, y.data() + start, count);
                chainIterations += solveCleanBlock (inChain, outChain, z.data() + start, z.data() + start, count);
            }
            for (int n = 0; n < 3000; ++n)
            {
                if (n == later)
                    configure (inSingle, k.brightLater, k.gridPlateLater);
                const double g = solveCleanInputSample (inSingle, x[(size_t)n]);
                singleIterations += inSingle.lastIterations;
                const double v = solveCleanOutputSample (outSingle, g);
                singleIterations += outSingle.lastIterations;
                // Comparing bit patterns is stricter than ==, which takes 0.0 and -0.0 as equal
                // and never matches two NaNs.
                ASSERT_EQ (std::bit_cast<std::uint64_t> (y[(size_t)n]), std::bit_cast<std::uint64_t> (v))
                    << n << " " << k.brightLater;
                ASSERT_EQ (std::bit_cast<std::uint64_t> (z[(size_t)n]), std::bit_cast<std::uint64_t> (v))
                    << n << " " << k.brightLater << " " << k.gridPlateLater;
            }
            // The block calls return the iterations summed over their samples, and the combined
            // call sums both circuits. Equal totals show that no solve took a different path to
            // the same result.
            EXPECT_EQ (blockIterations, singleIterations);
            EXPECT_EQ (chainIterations, singleIterations);
        }
}

namespace
{
// Compares what a circuit carries into its next sample, as bits. Equal outputs alone could hide a
// difference in the state that surfaces only later.
template<typename Circuit>
void expectSameState (const Circuit& a, const Circuit& b, CleanSolveBuild build)
{
    const auto bits = [] (double v) { return std::bit_cast<std::uint64_t> (v); };
    for (int n = 0; n < Circuit::nodeCount; ++n)
    {
        EXPECT_EQ (bits (a.estimate[n]), bits (b.estimate[n])) << (int)build << " node " << n;
        EXPECT_EQ (bits (a.previous[n]), bits (b.previous[n])) << (int)build << " node " << n;
        EXPECT_EQ (bits (a.beforePrevious[n]), bits (b.beforePrevious[n])) << (int)build << " node " << n;
        EXPECT_EQ (bits (a.solution[n]), bits (b.solution[n])) << (int)build << " node " << n;
    }
    for (int h = 0; h < Circuit::capacitorCount; ++h)
        EXPECT_EQ (bits (a.histories[h]), bits (b.histories[h])) << (int)build << " history " << h;
    EXPECT_EQ (bits (a.input), bits (b.input)) << (int)build;
    EXPECT_EQ (bits (a.previousInput), bits (b.previousInput)) << (int)build;
    EXPECT_EQ (a.lastIterations, b.lastIterations) << (int)build;
}
} // namespace

// Every build this processor runs gives the baseline's outputs, iterations and end states bit for bit,
// driven hard, through a failed sample and infinities, in blocks of uneven lengths.
TEST (FenwrightPurpleNightmareCleanCircuits, EveryBuildGivesTheBaselineBitForBit)
{
    constexpr int length = 6000;
    std::vector<double> x (length);
    // A fast sine under a slow envelope, peaking near 40, so the signal passes through both quiet
    // and heavily overdriven stretches.
    for (int n = 0; n < length; ++n)
        x[(size_t)n] = 40.0 * std::sin (0.003 * n) * std::sin (0.07 * n);
    x[1234] = std::numeric_limits<double>::quiet_NaN();
    x[2345] = std::numeric_limits<double>::infinity();
    // Unlike the two values before it, this one is finite, so it reaches the solver as an ordinary
    // but enormous input.
    x[3456] = -1e9;
    // Works in place on a copy of x, so each build starts from the same samples, and returns the
    // total iterations.
    const auto run = [&] (CleanSolveBuild build, CleanInputCircuit& in, CleanOutputCircuit& out, std::vector<double>& y)
    {
        y = x;
        std::int64_t iterations = 0;
        // Block lengths run 1, 4, 13, 40, 121, 364, 393 and so on, never above 700. The step adds
        // the old count to start before computing the next count; swapping the two would skip or
        // repeat samples.
        for (int start = 0, count = 1; start < length; start += count, count = count * 3 % 700 + 1)
        {
            count = std::min (count, length - start);
            iterations += solveCleanBlock (in, out, y.data() + start, y.data() + start, count, build);
        }
        return iterations;
    };
    // The bright capacitor out (as constructed) and in.
    for (const double bright : {0.0, 250e-12})
    {
        CleanInputCircuit baseIn (&triodeTubeVantor, 192000.0f);
        baseIn.values[CleanInputCircuit::brightCapacitance] = bright;
        CleanOutputCircuit baseOut (&triodeTubeVantor, 192000.0f);
        std::vector<double> baseY;
        const std::int64_t baseIterations = run (CleanSolveBuild::baseline, baseIn, baseOut, baseY);
        // One iteration per circuit on every sample would total 12000, so the signal must have
        // demanded more than that.
        EXPECT_GT (baseIterations, 2 * length);
        for (const auto build : {CleanSolveBuild::avx, CleanSolveBuild::avx512, CleanSolveBuild::automatic})
        {
            // A build the processor cannot execute is reported and passed over, not failed, so a
            // pass covers only the builds that ran.
            if (!cleanSolveBuildRuns (build))
            {
                std::printf ("build %d not run: the processor lacks it\n", (int)build);
                continue;
            }
            // Every build gets new circuits set up like the baseline's, because the state left by
            // an earlier run would change the results.
            CleanInputCircuit in (&triodeTubeVantor, 192000.0f);
            in.values[CleanInputCircuit::brightCapacitance] = bright;
            CleanOutputCircuit out (&triodeTubeVantor, 192000.0f);
            std::vector<double> y;
            EXPECT_EQ (run (build, in, out, y), baseIterations) << (int)build;
            for (int n = 0; n < length; ++n)
                ASSERT_EQ (std::bit_cast<std::uint64_t> (y[(size_t)n]), std::bit_cast<std::uint64_t> (baseY[(size_t)n]))
                    << (int)build << " sample " << n;
            expectSameState (in, baseIn, build);
            expectSameState (out, baseOut, build);
        }
    }
}

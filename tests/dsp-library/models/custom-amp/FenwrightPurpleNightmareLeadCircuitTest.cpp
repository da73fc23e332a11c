/*
 * Drives a four-lane circuit solver sample by sample and compares its record with fixed figures,
 * with a second circuit, or with another way of solving. Each sample is a solve followed by a
 * hand-over, which returns the output and loads the lane inputs for the next sample, so two
 * circuits under comparison must both go through both steps. Exact comparisons hold between builds
 * and between block and per-sample entries; the inline and generic solves are held to rounding
 * tolerances. Failed samples are provoked with NaN or infinite input.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadCircuit.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/VectorizedVantorTriodePlateCurrentModelV2.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace VantorLib;

namespace
{
// One full sample. The hand-over has to follow the solve, since it reads the node voltages just
// solved and makes them the lane inputs of the next call.
double step (LeadPreampCircuit& c, double x)
{
    solveLeadPreampSample (c, x);
    return handOverLeadLanes (c);
}
} // namespace

TEST (FenwrightPurpleNightmareLeadCircuit, ZeroInputStaysAtRestConvergingInTheFirstIteration)
{
    for (const float rate : {44100.0f, 48000.0f, 192000.0f})
    {
        auto c = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
        for (int n = 0; n < 3000; ++n)
        {
            const double y = step (*c, 0.0);
            // At rest the starting voltages already satisfy the equations, so a second iteration
            // would mean that the stored rest state and the equations disagree by more than the
            // tolerance.
            ASSERT_EQ (c->lastIterations, 1) << rate << " " << n;
            ASSERT_NEAR (y, 189.20156030899943, 5e-9) << rate << " " << n;
        }
        // After 3000 silent samples all ten nodes in all four lanes must still sit at the rest
        // state; the output check alone would miss drift in an inner node.
        for (int n = 0; n < 10; ++n)
            for (int l = 0; l < 4; ++l)
                EXPECT_NEAR (c->solution[n].v[l], c->restState[n].v[l], 5e-9) << n << " lane " << l;
        // The 1 Ohm plate link of the follower stays a resistor.
        EXPECT_NEAR (c->solution[6].v[3], 380.99810798439694, 1e-9);
    }
}

TEST (FenwrightPurpleNightmareLeadCircuit, LanesPassTheirGridsOnOneSampleLateThroughSinglePrecision)
{
    auto c = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    for (int n = 0; n < 2000; ++n)
    {
        solveLeadPreampSample (*c, 0.5 * std::sin (2.0 * M_PI * 220.0 * n / 48000.0));
        // Taken before the hand-over, so its return value is held to what the solve left in node 7
        // of the last lane.
        const double out = c->solution[7].v[3];
        ASSERT_EQ (handOverLeadLanes (*c), out);
        // The lane inputs now belong to the next sample, while the solution is still that of this
        // one. Three such hand-overs lie between lane 0 and lane 3. The value goes through float:
        // between 128 and 256 V floats are 2^-16 V apart, about 15 microvolts, so an exact
        // comparison needs the same rounding. Lane 0 is left out, as its input is the sample
        // itself.
        for (int k = 1; k < 4; ++k)
            ASSERT_EQ (c->laneInputs[k], (double)(float)c->solution[5].v[k - 1])
                << n << " " << k << " " << std::hexfloat << c->laneInputs[k] << " " << c->solution[5].v[k - 1];
        // Well under the 67 iterations a failed sample reports, so no sample of this sine may
        // fail.
        ASSERT_LE (c->lastIterations, 10) << n;
    }
    // Signal reached the follower: the chain is live.
    EXPECT_GT (std::abs (c->solution[7].v[3] - 189.20156030899943), 1e-3);
}

// A failed sample costs the whole budget, returns to rest and leaves the rest voltages as its result:
// lane 3's follower then reads 189.2 V, not the 0 V step the chain would otherwise hear.
TEST (FenwrightPurpleNightmareLeadCircuit, ANonFiniteSampleFailsToRestAndTheNextSolvesFromThere)
{
    auto c = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    auto fresh = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    // Leaves signal in the histories, so the zeros asserted after the failure are the failure's
    // doing.
    for (int n = 0; n < 300; ++n)
        step (*c, std::sin (0.07 * n));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
    {
        EXPECT_EQ (step (*c, bad), c->restState[7].v[3]);
        EXPECT_EQ (c->lastIterations, 67);
        for (int h = 0; h < 12; ++h)
            for (int l = 0; l < 4; ++l)
                ASSERT_EQ (c->histories[h].v[l], 0.0);
        // The comparison circuit starts at rest, but the failed circuit's lane inputs came through
        // its hand-over. They are copied across so that both begin the next 50 samples alike.
        fresh->reset();
        for (int l = 0; l < 4; ++l)
            fresh->laneInputs[l] = c->laneInputs[l];
        for (int n = 0; n < 50; ++n)
            ASSERT_NEAR (step (*c, 0.2 * std::sin (0.1 * n)), step (*fresh, 0.2 * std::sin (0.1 * n)), 1e-9) << n;
        // The second bad value then meets a circuit at rest, whereas the first one met a driven
        // one.
        c->reset();
    }
}

TEST (FenwrightPurpleNightmareLeadCircuit, ComponentsBecomeConductancesOnlyInTheirLane)
{
    auto c = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    EXPECT_EQ (c->plateLoadConductanceA.v[0], 1.0 / 220e3);
    EXPECT_EQ (c->couplingConductanceA.v[0], 0.0); // 999 MOhm: open
    EXPECT_EQ (c->couplingConductanceA.v[3], 1.0); // 1 Ohm link
    EXPECT_EQ (c->supplyB.v[2], 381.0);
    EXPECT_EQ (c->bypassCapacitanceB.v[3], 500e-12);
    EXPECT_EQ (c->gainUpperConductance.v[0], 1.0 / 450e3);
    EXPECT_EQ (c->inputTaps[0], 5);
    EXPECT_EQ (c->outputTap, 7);
    EXPECT_EQ (c->iterationLimit, 9);
    // The tolerance is a float: 0.001f widened to double has these digits, and the double 0.001
    // would not compare equal.
    EXPECT_EQ ((double)c->tolerance, 0.0010000000474974513);
}

TEST (FenwrightPurpleNightmareLeadCircuit, ResetRestoresTheConstructionStateAndSolvingAllocatesNothing)
{
    auto a = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    auto b = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    // Both circuits are built outside the counted block, since make_unique allocates; only solving
    // and handing over are counted.
    EXPECT_NO_ALLOCATION ({
        for (int n = 0; n < 500; ++n)
            step (*a, std::sin (0.05 * n));
    });
    // Circuit b has not been stepped yet, so exact equality shows that reset leaves nothing of the
    // 500 driven samples behind.
    a->reset();
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ (step (*a, std::sin (0.05 * n)), step (*b, std::sin (0.05 * n))) << n;
}

// The inline four-lane solve (baseline and AVX builds) against the generic one through the laws'
// virtual calls, over drive from silence to clipping, knob steps in lane 0, a failed sample and two
// rates. The inline solve eliminates in another order and through 2x2 blocks, so the two agree to
// rounding: node voltages within 1e-9 relative (to 1 V), the output within 0.1 nV, the companions'
// histories (differences of those voltages times 2 fs C) within 1e-8 of the largest, the same
// iterations on nearly every sample.
TEST (FenwrightPurpleNightmareLeadCircuit, InlineSolveMatchesTheGenericSolveToRounding)
{
    using Build = LeadPreampCircuit::Build;
    const bool avx = __builtin_cpu_supports ("avx") != 0;
    // Both features are asked for, as the test selects the AVX-512 build only where the processor
    // has each of them. Rows whose extension is missing fall back to baseline, so they still run.
    const bool avx512 = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
    for (const auto& [rate, build] :
         {std::pair{48000.0f, Build::baseline}, std::pair{192000.0f, Build::baseline},
          std::pair{48000.0f, avx ? Build::avx : Build::baseline},
          std::pair{96000.0f, avx512 ? Build::avx512 : Build::baseline}, std::pair{192000.0f, Build::automatic}})
    {
        auto fast = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
        fast->build = build;
        auto slow = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
        long iterations = 0, otherIterations = 0;
        double worstNode = 0.0, worstHistory = 0.0, worstOutput = 0.0;
        for (int n = 0; n < 20000; ++n)
        {
            const double t = n / (double)rate;
            // Rises from 0.02 to about 4.02 over 5000 samples and starts again, giving four ramps
            // in 20000 samples.
            const double drive = 0.02 + 4.0 * (n % 5000) / 5000.0;
            double x = drive * (std::sin (2.0 * M_PI * 196.0 * t) + 0.3 * std::sin (2.0 * M_PI * 1234.5 * t));
            if (n == 12345)
                x = std::numeric_limits<double>::quiet_NaN();
            // Seven knob steps, at samples 1500, 4500 and so on to 19500. Integer division counts
            // them, so at 4500 the upper part is 10k + 49k = 59 kOhm and the lower part takes the
            // remaining 441 kOhm of 500 kOhm. Both circuits get the same pair before either
            // solves.
            if (n % 3000 == 1500)
                for (auto* c : {fast.get(), slow.get()})
                {
                    const double upper = 1.0 / (10e3 + 49e3 * (n / 3000)), lower = 1.0 / (500e3 - 1.0 / upper);
                    c->gainUpperConductance.v[0] = upper;
                    c->gainLowerConductance.v[0] = lower;
                }
            solveLeadPreampSample (*fast, x);
            solveLeadPreampSampleReference (*slow, x);
            iterations += fast->lastIterations;
            // Adds one for each sample where the two iteration counts differ; 20 in 20000 are let
            // through below, because rounding can push a step to the other side of the tolerance.
            otherIterations += fast->lastIterations != slow->lastIterations;
            // Relative above 1 V and absolute below: a node at 300 V may be 3e-7 V apart, one near
            // zero 1e-9 V.
            for (int k = 0; k < 10; ++k)
                for (int l = 0; l < 4; ++l)
                    worstNode = std::max (worstNode, std::abs (fast->solution[k].v[l] - slow->solution[k].v[l]) /
                                                         std::max (1.0, std::abs (slow->solution[k].v[l])));
            // The scale is the largest history of this sample, not each value's own, since a small
            // history may be the difference of two near-equal voltages. With all of them zero the
            // plain difference is used, which avoids 0 / 0.
            double largest = 0.0, apart = 0.0;
            for (int h = 0; h < 12; ++h)
                for (int l = 0; l < 4; ++l)
                {
                    largest = std::max (largest, std::abs (slow->histories[h].v[l]));
                    apart = std::max (apart, std::abs (fast->histories[h].v[l] - slow->histories[h].v[l]));
                }
            worstHistory = std::max (worstHistory, largest > 0.0 ? apart / largest : apart);
            // Called for its effect too: both hand-overs must run on each sample, or the lanes
            // would solve with old inputs.
            worstOutput = std::max (worstOutput, std::abs (handOverLeadLanes (*fast) - handOverLeadLanes (*slow)));
        }
        EXPECT_LE (worstNode, 1e-9);
        EXPECT_LE (worstHistory, 1e-8);
        EXPECT_LE (worstOutput, 1e-10);
        EXPECT_LE (otherIterations, 20);
        // More than 1.5 iterations per sample on average; a circuit at rest needs one.
        EXPECT_GT (iterations, 20000 * 3 / 2); // the drive made the solves work
    }
}

// The baseline, AVX and AVX-512 builds run the same operations in the same order: every machine
// renders alike.
TEST (FenwrightPurpleNightmareLeadCircuit, BuildsAgreeBitForBit)
{
    using Build = LeadPreampCircuit::Build;
    if (__builtin_cpu_supports ("avx") == 0)
        GTEST_SKIP() << "no AVX here";
    const bool avx512 = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
    const float rate = 192000.0f;
    auto baseline = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
    auto avx = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
    auto wide = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, rate);
    baseline->build = Build::baseline;
    avx->build = Build::avx;
    wide->build = avx512 ? Build::avx512 : Build::avx;
    for (int n = 0; n < 20000; ++n)
    {
        const double t = n / (double)rate;
        const double x = (0.02 + 4.0 * (n % 5000) / 5000.0) * std::sin (2.0 * M_PI * 196.0 * t);
        solveLeadPreampSample (*baseline, x);
        solveLeadPreampSample (*avx, x);
        solveLeadPreampSample (*wide, x);
        const double a = handOverLeadLanes (*baseline), b = handOverLeadLanes (*avx), w = handOverLeadLanes (*wide);
        ASSERT_EQ (a, b) << "at " << n;
        ASSERT_EQ (a, w) << "at " << n;
        // A difference in lane 0 reaches the output three samples later, so the inner nodes are
        // compared as well.
        for (int k = 0; k < 10; ++k)
            for (int l = 0; l < 4; ++l)
                ASSERT_EQ (baseline->solution[k].v[l], wide->solution[k].v[l]) << "at " << n;
    }
}

namespace
{
// The same law under another type: the inline solve does not know it and takes the generic one.
struct OtherPlateLaw : VectorizedVantorTriodePlateCurrentModelV2
{
    using VectorizedVantorTriodePlateCurrentModelV2::VectorizedVantorTriodePlateCurrentModelV2;
};
} // namespace

TEST (FenwrightPurpleNightmareLeadCircuit, LawsOfAnotherKindTakeTheGenericSolveAndSwitchingBackReadsTheLawsAgain)
{
    // A private copy of the four lanes' five parameters, so that changing one leaves the shared
    // law alone.
    double blocks[4][5];
    for (int l = 0; l < 4; ++l)
        for (int j = 0; j < 5; ++j)
            blocks[l][j] = vectorizedTriodeTubeVantor.plateLaw->getParameters (l)[j];
    blocks[1][0] *= 1.1; // lane 1's mu: a law the cached constants must not stand in for
    // other and same hold the same constants and differ only in type, so which solve runs depends
    // on the type alone.
    const OtherPlateLaw other (blocks);
    const VectorizedVantorTriodePlateCurrentModelV2 same (blocks);
    VectorizedTriodeTubeModel otherTube = vectorizedTriodeTubeVantor, sameTube = vectorizedTriodeTubeVantor;
    otherTube.plateLaw = &other;
    sameTube.plateLaw = &same;
    auto a = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    auto b = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 48000.0f);
    for (int n = 0; n < 600; ++n)
    {
        // a: the known law, then the other kind, then the known kind with other constants; b generic.
        a->tubeA = a->tubeB = n < 200 ? &vectorizedTriodeTubeVantor : n < 400 ? &otherTube : &sameTube;
        // The reference circuit follows each switch, so both solve the same equations on every
        // sample.
        b->tubeA = b->tubeB = a->tubeA;
        const double x = std::sin (0.05 * n);
        solveLeadPreampSample (*a, x);
        solveLeadPreampSampleReference (*b, x);
        // Read after the solve, which must notice a swapped tube on the very sample it appears:
        // inline for 0 to 199, generic for 200 to 399, inline again from 400.
        ASSERT_EQ (a->lawsInline, n < 200 || n >= 400) << n;
        // The inline solve agrees with the generic one to rounding (see above), and so does what follows it.
        const double tolerance = 1e-9;
        ASSERT_NEAR (handOverLeadLanes (*a), handOverLeadLanes (*b), 190.0 * tolerance) << n;
        // Lane 1 carries the changed constant, so constants kept from before sample 200 would show
        // here from 400 on.
        for (int k = 0; k < 10; ++k)
            ASSERT_NEAR (a->solution[k].v[1], b->solution[k].v[1],
                         tolerance * std::max (1.0, std::abs (b->solution[k].v[1])))
                << n << " " << k;
    }
}

// The block entry is the per-sample solve and hand-over, bit for bit, through a failed sample (NaN), in
// every build and for blocks of any length.
TEST (FenwrightPurpleNightmareLeadCircuit, BlockSolveIsThePerSampleSolveAndHandOver)
{
    using Build = LeadPreampCircuit::Build;
    const Build avx = __builtin_cpu_supports ("avx") != 0 ? Build::avx : Build::baseline;
    for (const Build build : {Build::baseline, avx, Build::automatic})
        for (const int blockLength : {1, 7, 64})
        {
            auto block = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 192000.0f);
            auto single = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 192000.0f);
            block->build = single->build = build;
            std::vector<double> x (3000), y (3000);
            for (int n = 0; n < 3000; ++n)
                x[(size_t)n] = n == 1234 ? std::numeric_limits<double>::quiet_NaN() : 3.0 * std::sin (0.01 * n);
            std::int64_t blockIterations = 0, singleIterations = 0;
            for (int start = 0; start < 3000; start += blockLength)
            {
                // The last block is shorter where the length does not divide 3000: 4 samples for
                // 7, 56 for 64.
                const int count = std::min (blockLength, 3000 - start);
                // The block entry returns the iterations summed over its samples and does the
                // hand-overs itself, so no handOverLeadLanes call follows.
                blockIterations += solveLeadPreampBlock (*block, x.data() + start, y.data() + start, count);
            }
            for (int n = 0; n < 3000; ++n)
            {
                solveLeadPreampSample (*single, x[(size_t)n]);
                singleIterations += single->lastIterations;
                // Bit patterns are compared, as == would take 0 and -0 for equal and reject two
                // identical NaNs.
                ASSERT_EQ (std::bit_cast<std::uint64_t> (y[(size_t)n]),
                           std::bit_cast<std::uint64_t> (handOverLeadLanes (*single)))
                    << n << " block " << blockLength;
            }
            EXPECT_EQ (blockIterations, singleIterations);
            EXPECT_EQ (y[1234], block->restState[7].v[3]); // the failed sample's output is the rest voltage
        }
}

// After every block, with and without the side job, the record holds what the per-sample calls leave
// in it, bit for bit: the block entries carry the samples' state outside the record and put it back,
// also around failed samples (two in a row, one ending a block). The side job's samples are its own
// per-sample calls.
TEST (FenwrightPurpleNightmareLeadCircuit, BlockEntriesLeaveTheRecordAsThePerSampleCalls)
{
    using Build = LeadPreampCircuit::Build;
    const bool avx = __builtin_cpu_supports ("avx") != 0;
    const bool avx512 = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
    const auto same = [] (const LeadLanes& a, const LeadLanes& b)
    {
        for (int l = 0; l < 4; ++l)
            if (std::bit_cast<std::uint64_t> (a.v[l]) != std::bit_cast<std::uint64_t> (b.v[l]))
                return false;
        return true;
    };
    constexpr int length = 600;
    std::vector<double> x (length);
    // With blocks of 64, sample 127 ends one block and 128 starts the next, so the two failures
    // straddle a boundary; with blocks of 7 both fall inside the block from 126 to 132. Sample 400
    // fails alone.
    for (int n = 0; n < length; ++n)
        x[(size_t)n] = n == 127 || n == 128 || n == 400 ? std::numeric_limits<double>::quiet_NaN() : 4.0 * std::sin (0.013 * n);
    for (const Build build : {Build::baseline, avx ? Build::avx : Build::baseline, avx512 ? Build::avx512 : Build::baseline})
        for (const int blockLength : {1, 7, 64})
            for (const bool withSide : {false, true})
            {
                auto block = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
                auto single = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
                block->build = single->build = build;
                DiodeClipperStage blockClipper (&shockleyDiodePair, 4.7e3, 1.0e6, 47e-9, 1e-9, 96000.0);
                DiodeClipperStage singleClipper (&shockleyDiodePair, 4.7e3, 1.0e6, 47e-9, 1e-9, 96000.0);
                std::vector<double> y (length), side (length), sideSingle (length);
                // Both buffers start alike and are clipped in place. Without the side job neither
                // is touched, so the comparison at the end holds there too.
                for (int n = 0; n < length; ++n)
                    side[(size_t)n] = sideSingle[(size_t)n] = 2.0 * std::sin (0.02 * n);
                for (int start = 0; start < length; start += blockLength)
                {
                    const int count = std::min (blockLength, length - start);
                    if (withSide)
                        solveLeadPreampBlock (*block, x.data() + start, y.data() + start, count,
                                              LeadSideClip{&blockClipper, side.data() + start, count});
                    else
                        solveLeadPreampBlock (*block, x.data() + start, y.data() + start, count);
                    // The single circuit catches up to the end of this block before the records
                    // are compared; running further would compare the states of different samples.
                    for (int n = start; n < start + count; ++n)
                    {
                        solveLeadPreampSample (*single, x[(size_t)n]);
                        ASSERT_EQ (std::bit_cast<std::uint64_t> (y[(size_t)n]),
                                   std::bit_cast<std::uint64_t> (handOverLeadLanes (*single)))
                            << n;
                        if (withSide)
                            sideSingle[(size_t)n] = singleClipper.processSample (sideSingle[(size_t)n]);
                    }
                    const auto where = ::testing::Message() << (int)build << " block " << blockLength << " at " << start;
                    // previous and beforePrevious are compared along with the solution: a state
                    // not put back would otherwise show only in a later block.
                    for (int k = 0; k < LeadPreampCircuit::nodeCount; ++k)
                    {
                        ASSERT_TRUE (same (block->previous[k], single->previous[k])) << where << " node " << k;
                        ASSERT_TRUE (same (block->beforePrevious[k], single->beforePrevious[k])) << where << " node " << k;
                        ASSERT_TRUE (same (block->solution[k], single->solution[k])) << where << " node " << k;
                    }
                    for (int h = 0; h < LeadPreampCircuit::capacitorCount; ++h)
                        ASSERT_TRUE (same (block->histories[h], single->histories[h])) << where << " history " << h;
                    ASSERT_TRUE (same (block->previousInput, single->previousInput)) << where;
                    for (int l = 0; l < 4; ++l)
                        ASSERT_EQ (std::bit_cast<std::uint64_t> (block->laneInputs[l]),
                                   std::bit_cast<std::uint64_t> (single->laneInputs[l]))
                            << where << " lane " << l;
                    // Holds the count of the block's last sample, not the sum that the block call
                    // returns.
                    ASSERT_EQ (block->lastIterations, single->lastIterations) << where;
                }
                for (int n = 0; n < length; ++n)
                    ASSERT_EQ (std::bit_cast<std::uint64_t> (side[(size_t)n]),
                               std::bit_cast<std::uint64_t> (sideSingle[(size_t)n]))
                        << n;
                EXPECT_EQ (block->lastIterations, single->lastIterations);
            }
}

// The builds stop on the same iterations for any tolerance, including those where only an exact
// comparison decides (0 and -0 converge on zero steps only, a negative or NaN tolerance never), and
// for a NaN step.
TEST (FenwrightPurpleNightmareLeadCircuit, BuildsStopAlikeForEveryTolerance)
{
    using Build = LeadPreampCircuit::Build;
    const bool avx = __builtin_cpu_supports ("avx") != 0;
    const bool avx512 = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
    for (const float tolerance : {0.001f, 1e-7f, 0.0f, -0.0f, -0.001f, std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity()})
    {
        auto baseline = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
        auto other = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
        baseline->build = Build::baseline;
        other->build = avx512 ? Build::avx512 : avx ? Build::avx : Build::baseline;
        baseline->tolerance = other->tolerance = tolerance;
        std::int64_t total = 0;
        for (int n = 0; n < 300; ++n)
        {
            // Silence first, where a zero step can occur, then a driven stretch with one NaN at
            // sample 200.
            const double x = n == 200 ? std::numeric_limits<double>::quiet_NaN() : (n < 100 ? 0.0 : 3.0 * std::sin (0.05 * n));
            solveLeadPreampSample (*baseline, x);
            solveLeadPreampSample (*other, x);
            ASSERT_EQ (baseline->lastIterations, other->lastIterations) << tolerance << " at " << n;
            ASSERT_EQ (std::bit_cast<std::uint64_t> (handOverLeadLanes (*baseline)),
                       std::bit_cast<std::uint64_t> (handOverLeadLanes (*other)))
                << tolerance << " at " << n;
            total += other->lastIterations;
        }
        // True for the negative tolerance and for NaN, which fails every comparison; -0 passes >=
        // 0 and is left out. A sample that never converges spends the whole budget, so the total
        // is 300 * 67 = 20100.
        if (!(tolerance >= 0.0f))
        {
            EXPECT_EQ (total, 300 * 67) << tolerance; // every sample fails
        }
    }
}

// Taps other than the circuit's own take the block entry's indexed hand-over: still the per-sample
// calls' outputs and lane inputs.
TEST (FenwrightPurpleNightmareLeadCircuit, BlockEntryHandsOverFromAnyTaps)
{
    auto block = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
    auto single = std::make_unique<LeadPreampCircuit> (&vectorizedTriodeTubeVantor, 96000.0f);
    // The circuit's own taps are node 5 for the lanes and node 7 for the output. Both circuits get
    // the same change, as the hand-over in the per-sample path reads the taps too.
    for (LeadPreampCircuit* c : {block.get(), single.get()})
    {
        c->inputTaps[0] = 6;
        c->inputTaps[1] = 5;
        c->inputTaps[2] = 9;
        c->outputTap = 0;
    }
    std::vector<double> x (500), y (500);
    for (int n = 0; n < 500; ++n)
        x[(size_t)n] = 2.0 * std::sin (0.03 * n);
    for (int start = 0; start < 500; start += 50)
        solveLeadPreampBlock (*block, x.data() + start, y.data() + start, 50);
    for (int n = 0; n < 500; ++n)
    {
        solveLeadPreampSample (*single, x[(size_t)n]);
        ASSERT_EQ (std::bit_cast<std::uint64_t> (y[(size_t)n]), std::bit_cast<std::uint64_t> (handOverLeadLanes (*single)))
            << n;
    }
    // The last hand-over's lane inputs have no later sample in which to show, so they are compared
    // directly.
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (std::bit_cast<std::uint64_t> (block->laneInputs[l]), std::bit_cast<std::uint64_t> (single->laneInputs[l]));
}

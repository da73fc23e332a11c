/*
 * Checks that running a block through a filter gives exactly the doubles that one call per sample
 * gives. Two twins are built alike: one takes the signal in blocks and in place, the other sample
 * by sample, and their outputs are compared byte by byte. The same objects carry on from block to
 * block, so a history value lost or misplaced at a block edge shows up in the samples that follow.
 * After the comparison some cases also look at the state left behind.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLocalRuns.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareFxLoopFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareInputFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSInputBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
// A loud, busy input with a few non-finite samples (the coupling filter's rule for them included).
std::vector<double> drive (int count)
{
    std::vector<double> x ((size_t)count);
    for (int n = 0; n < count; ++n)
        x[(size_t)n] = 40.0 * std::sin (0.013 * n) + 7.0 * std::sin (1.7 * n) + (n % 97 == 3 ? 25.0 : 0.0);
    return x;
}

// Block runs (in place, over every split) against the per-sample calls of a twin, bit for bit, the
// state carried across the blocks.
void expectBlocksAreTheSamples (const std::function<double (double)>& perSample,
                                const std::function<void (double*, int)>& block, const std::vector<double>& x,
                                int split)
{
    std::vector<double> y = x;
    // The last block takes what is left: 3000 samples split by 2048 give runs of 2048 and 952, and
    // a split of 7 ends with a run of 4.
    for (int at = 0; at < (int)y.size(); at += split)
        block (y.data() + at, std::min (split, (int)y.size() - at));
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double expected = perSample (x[n]);
        // Comparing bytes is stricter than ==: a NaN matches a NaN with the same bits, which ==
        // would refuse, and -0.0 no longer passes for 0.0.
        ASSERT_EQ (std::memcmp (&y[n], &expected, sizeof expected), 0) << n << " split " << split;
    }
}
} // namespace

TEST (FenwrightPurpleNightmareLocalRuns, BlockRunsAreThePerSampleCallsBitForBit)
{
    for (const int split : {1, 7, 64, 2048})
    {
        auto x = drive (3000);
        {
            FenwrightPurpleNightmareInputFilter a (5000.0, 192000.0f), b (5000.0, 192000.0f);
            for (auto* f : {&a, &b})
                f->setParameter (0, 0.8f, true);
            expectBlocksAreTheSamples ([&] (double v) { return b.processSample (v); },
                                       [&] (double* p, int n) { a.processBlock (p, p, n); }, x, split);
        }
        {
            FenwrightPurpleNightmareFxLoopFilter a (615.0, 192000.0f), b (615.0, 192000.0f);
            expectBlocksAreTheSamples ([&] (double v) { return b.processSample (v); },
                                       [&] (double* p, int n) { a.processBlock (p, p, n); }, x, split);
        }
        {
            FenwrightPurpleNightmareTSInputBuffer a (1000.0, 44100.0f), b (1000.0, 44100.0f);
            expectBlocksAreTheSamples ([&] (double v) { return b.processSample (v); },
                                       [&] (double* p, int n) { a.processBlock (p, p, n); }, x, split);
            // Equal outputs do not prove equal histories, so the three stored inputs and outputs
            // are compared as well; the next block would start from them.
            for (int k = 0; k <= 2; ++k)
            {
                EXPECT_EQ (a.realisation.inputHistory[k], b.realisation.inputHistory[k]) << k;
                EXPECT_EQ (a.realisation.outputHistory[k], b.realisation.outputHistory[k]) << k;
            }
        }
        {
            // Added only now, so the three filters above ran on finite input; x is rebuilt for the
            // next split.
            x[1234] = std::numeric_limits<double>::quiet_NaN();
            x[2345] = std::numeric_limits<double>::infinity();
            CouplingHighPass a, b;
            for (auto* f : {&a, &b})
            {
                f->init (10.0, 192000.0);
                f->setState (189.2, 0.0, true);
            }
            expectBlocksAreTheSamples ([&] (double v) { return b.processSample (v); },
                                       [&] (double* p, int n) { runCoupling (a, p, n); }, x, split);
            // The saved rest state is not the run's to change.
            a.reset();
            b.reset();
            EXPECT_EQ (a.getPreviousInput(), b.getPreviousInput());
            EXPECT_EQ (a.getPreviousOutput(), b.getPreviousOutput());
        }
    }
}

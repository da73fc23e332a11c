#pragma once

// Property checks that every processing block of the graph passes: silence in gives the block's rest
// output, a NaN or infinite input does not stick after reset, a reset run is bit-identical, the output
// does not depend on how the signal is split into blocks, and processing, reset and parameter changes
// do not allocate.
//
// A block is described by a BlockCase whose factory returns it ready to process (sample rate, block
// size, shape and parameters set). Either call the check functions from your own tests, or define the
// whole suite in one line of one test file:
//
//   VANTOR_PROCESSING_BLOCK_PROPERTIES (DelayProperties, ::testing::Values (
//       VantorTest::BlockCase ("mono", [] { return makeDelay (ChannelShape::Mono); }),
//       VantorTest::BlockCase ("stereo", [] { return makeDelay (ChannelShape::Stereo); }).withDoubleEntries()));

#include "effects/graph/AudioProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace VantorTest
{
struct BlockCase
{
    using Factory = std::function<std::unique_ptr<Vantor::AudioProcessor>()>;
    BlockCase (std::string caseName, Factory factory) : name (std::move (caseName)), make (std::move (factory)) {}

    // Chainable settings: BlockCase ("stereo", make).withDoubleEntries().withRest (1.0, 0.0, 512).
    BlockCase& withMaxBlockSize (int n) { return maxBlockSize = n, *this; }
    BlockCase& withDoubleEntries() { return doubleEntries = true, *this; }
    BlockCase& withRest (double level, double tolerance, int settle)
    {
        return restLevel = level, restTolerance = tolerance, settleSamples = settle, *this;
    }
    BlockCase& withSplitTolerance (double tolerance) { return splitTolerance = tolerance, *this; }
    BlockCase& withInput (float level, int length) { return inputLevel = level, signalLength = length, *this; }
    BlockCase& withParameterChanges (std::function<void (Vantor::AudioProcessor&, int)> change)
    {
        return changeParameters = std::move (change), *this;
    }

    std::string name;
    // A new block, ready to process: rate, maximum block size, shape and parameters set.
    Factory make;
    // Largest block passed; must not exceed the block size the factory set.
    int maxBlockSize = 512;
    // Drive the double entries instead of the float ones.
    bool doubleEntries = false;
    // What the block emits at rest, after settleSamples of silence, within restTolerance.
    double restLevel = 0.0;
    double restTolerance = 1e-6;
    int settleSamples = 48000;
    // Largest difference allowed between differently split runs (0: bit-identical).
    double splitTolerance = 0.0;
    // Test signal: a sine and seeded noise, peaks near inputLevel.
    float inputLevel = 0.5f;
    int signalLength = 6000;
    // Optional: changes parameters (call number step); run between blocks by the allocation check.
    std::function<void (Vantor::AudioProcessor&, int step)> changeParameters;
};

inline std::ostream& operator<< (std::ostream& os, const BlockCase& c)
{
    return os << c.name;
}

inline int inputsOfShape (int shape)
{
    return shape >= Vantor::ChannelShape::Stereo ? 2 : 1;
}

inline int outputsOfShape (int shape)
{
    return shape == Vantor::ChannelShape::Mono ? 1 : 2;
}

// Deinterleaved channels of one run.
using Channels = std::vector<std::vector<double>>;

inline Channels testSignal (const BlockCase& c, int channels)
{
    Channels signal (static_cast<std::size_t> (channels), std::vector<double> (static_cast<std::size_t> (c.signalLength)));
    std::mt19937 random (1234);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < c.signalLength; ++i)
            signal[ch][i] = c.inputLevel * (0.6 * std::sin (0.031 * (i + 17 * ch)) + 0.4 * noise (random));
    return signal;
}

// Runs the signal through the block in calls of the given lengths (cycled), from the block's current
// state, and returns its outputs. Works in the sample type the case drives; nothing is allocated
// between the first and the last call.
template<typename T>
Channels runBlock (Vantor::AudioProcessor& p, const Channels& input, const std::vector<int>& lengths)
{
    const int shape = p.getShape();
    const int numIn = inputsOfShape (shape), numOut = outputsOfShape (shape);
    const int length = input.empty() ? 0 : static_cast<int> (input[0].size());
    std::vector<std::vector<T>> in (static_cast<std::size_t> (numIn)), out (static_cast<std::size_t> (numOut));
    for (int ch = 0; ch < numIn; ++ch)
        in[ch].assign (input[static_cast<std::size_t> (ch % static_cast<int> (input.size()))].begin(),
                       input[static_cast<std::size_t> (ch % static_cast<int> (input.size()))].end());
    for (auto& o : out)
        o.assign (static_cast<std::size_t> (length), T (0));
    std::vector<T*> inPtrs (static_cast<std::size_t> (numIn)), outPtrs (static_cast<std::size_t> (numOut));
    std::size_t next = 0;
    for (int start = 0; start < length;)
    {
        const int n = std::min (lengths[next++ % lengths.size()], length - start);
        for (int ch = 0; ch < numIn; ++ch)
            inPtrs[ch] = in[ch].data() + start;
        for (int ch = 0; ch < numOut; ++ch)
            outPtrs[ch] = out[ch].data() + start;
        p.processChannels (inPtrs.data(), outPtrs.data(), numIn, numOut, n);
        start += n;
    }
    Channels result (static_cast<std::size_t> (numOut));
    for (int ch = 0; ch < numOut; ++ch)
        result[ch].assign (out[ch].begin(), out[ch].end());
    return result;
}

inline Channels run (const BlockCase& c, Vantor::AudioProcessor& p, const Channels& input, const std::vector<int>& lengths)
{
    return c.doubleEntries ? runBlock<double> (p, input, lengths) : runBlock<float> (p, input, lengths);
}

inline Channels silence (int channels, int length)
{
    return Channels (static_cast<std::size_t> (channels), std::vector<double> (static_cast<std::size_t> (length)));
}

inline void expectBitIdentical (const Channels& a, const Channels& b, const std::string& what)
{
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t ch = 0; ch < a.size(); ++ch)
        for (std::size_t i = 0; i < a[ch].size(); ++i)
            if (std::memcmp (&a[ch][i], &b[ch][i], sizeof (double)) != 0)
            {
                ADD_FAILURE() << what << ": channel " << ch << " sample " << i << ": " << a[ch][i] << " vs " << b[ch][i];
                return;
            }
}

inline void expectClose (const Channels& a, const Channels& b, double tolerance, const std::string& what)
{
    if (tolerance <= 0.0)
        return expectBitIdentical (a, b, what);
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t ch = 0; ch < a.size(); ++ch)
        for (std::size_t i = 0; i < a[ch].size(); ++i)
            if (!(std::abs (a[ch][i] - b[ch][i]) <= tolerance))
            {
                ADD_FAILURE() << what << ": channel " << ch << " sample " << i << ": " << a[ch][i] << " vs " << b[ch][i];
                return;
            }
}

inline std::vector<int> wholeBlocks (const BlockCase& c)
{
    return {c.maxBlockSize};
}

// Uneven call lengths from 0 to the largest block, seeded.
inline std::vector<int> randomSplits (const BlockCase& c)
{
    std::mt19937 random (99);
    std::uniform_int_distribution<int> length (0, c.maxBlockSize);
    std::vector<int> lengths (64);
    for (auto& n : lengths)
        n = length (random);
    lengths.push_back (1); // the run always makes progress
    return lengths;
}

inline void checkRestOutput (const BlockCase& c)
{
    auto p = c.make();
    const int numIn = inputsOfShape (p->getShape());
    run (c, *p, silence (numIn, c.settleSamples), wholeBlocks (c));
    const Channels rest = run (c, *p, silence (numIn, 4 * c.maxBlockSize), wholeBlocks (c));
    for (std::size_t ch = 0; ch < rest.size(); ++ch)
        for (std::size_t i = 0; i < rest[ch].size(); ++i)
            if (!(std::abs (rest[ch][i] - c.restLevel) <= c.restTolerance))
            {
                ADD_FAILURE() << "at rest, channel " << ch << " sample " << i << " reads " << rest[ch][i];
                return;
            }
}

inline void checkResetIsBitIdentical (const BlockCase& c)
{
    auto p = c.make();
    const Channels input = testSignal (c, inputsOfShape (p->getShape()));
    p->reset();
    const Channels first = run (c, *p, input, randomSplits (c));
    p->reset();
    const Channels second = run (c, *p, input, randomSplits (c));
    expectBitIdentical (first, second, "run after reset");
}

inline void checkNonFiniteInputDoesNotStick (const BlockCase& c)
{
    auto reference = c.make();
    const int numIn = inputsOfShape (reference->getShape());
    const Channels input = testSignal (c, numIn);
    reference->reset();
    const Channels expected = run (c, *reference, input, wholeBlocks (c));

    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
    {
        auto p = c.make();
        Channels poisoned = testSignal (c, numIn);
        for (auto& ch : poisoned)
            ch[static_cast<std::size_t> (c.signalLength / 3)] = bad;
        run (c, *p, poisoned, wholeBlocks (c));
        p->reset();
        const Channels after = run (c, *p, input, wholeBlocks (c));
        for (const auto& ch : after)
            for (double v : ch)
                if (!std::isfinite (v))
                {
                    ADD_FAILURE() << "a " << bad << " input still shows after reset";
                    return;
                }
        expectBitIdentical (after, expected, "run after a non-finite input and reset");
    }
}

inline void checkBlockSplitIndependence (const BlockCase& c)
{
    const auto runWith = [&c] (const std::vector<int>& lengths)
    {
        auto p = c.make();
        p->reset();
        return run (c, *p, testSignal (c, inputsOfShape (p->getShape())), lengths);
    };
    const Channels whole = runWith (wholeBlocks (c));
    expectClose (runWith ({1}), whole, c.splitTolerance, "per-sample calls against whole blocks");
    expectClose (runWith (randomSplits (c)), whole, c.splitTolerance, "random splits against whole blocks");
}

// Processing, reset and parameter changes on a prepared block allocate nothing.
template<typename T>
void checkNoAllocationIn (const BlockCase& c)
{
    auto p = c.make();
    const int shape = p->getShape();
    const int numIn = inputsOfShape (shape), numOut = outputsOfShape (shape);
    const int n = c.maxBlockSize;
    std::vector<std::vector<T>> in (static_cast<std::size_t> (numIn), std::vector<T> (static_cast<std::size_t> (n)));
    std::vector<std::vector<T>> out (static_cast<std::size_t> (numOut), std::vector<T> (static_cast<std::size_t> (n)));
    const Channels signal = testSignal (c, numIn);
    for (int ch = 0; ch < numIn; ++ch)
        for (int i = 0; i < n; ++i)
            in[ch][i] = static_cast<T> (signal[ch][static_cast<std::size_t> (i % c.signalLength)]);
    std::vector<T*> inPtrs, outPtrs;
    for (auto& v : in)
        inPtrs.push_back (v.data());
    for (auto& v : out)
        outPtrs.push_back (v.data());

    AllocationGuard guard;
    for (int step = 0; step < 64; ++step)
    {
        if (c.changeParameters)
            c.changeParameters (*p, step);
        p->processChannels (inPtrs.data(), outPtrs.data(), numIn, numOut, step % 4 == 3 ? n / 3 : n);
        if (step % 16 == 15)
            p->reset();
    }
    EXPECT_EQ (guard.count(), 0) << "processing, reset or parameter changes allocated";
}

inline void checkNoAllocation (const BlockCase& c)
{
    if (c.doubleEntries)
        checkNoAllocationIn<double> (c);
    else
        checkNoAllocationIn<float> (c);
}
} // namespace VantorTest

// The whole property suite over a list of cases, as a value-parametrised suite named Suite. Use it once
// per suite name in one test file.
#define VANTOR_PROCESSING_BLOCK_PROPERTIES(Suite, cases)                                                  \
    class Suite : public ::testing::TestWithParam<::VantorTest::BlockCase>                              \
    {                                                                                                    \
    };                                                                                                   \
    TEST_P (Suite, SilenceGivesRestOutput) { ::VantorTest::checkRestOutput (GetParam()); }               \
    TEST_P (Suite, NonFiniteInputDoesNotStickAfterReset)                                                 \
    {                                                                                                    \
        ::VantorTest::checkNonFiniteInputDoesNotStick (GetParam());                                      \
    }                                                                                                    \
    TEST_P (Suite, ResetRunIsBitIdentical) { ::VantorTest::checkResetIsBitIdentical (GetParam()); }      \
    TEST_P (Suite, OutputIndependentOfBlockSplits) { ::VantorTest::checkBlockSplitIndependence (GetParam()); } \
    TEST_P (Suite, ProcessingResetAndParameterChangesDoNotAllocate)                                      \
    {                                                                                                    \
        ::VantorTest::checkNoAllocation (GetParam());                                                    \
    }                                                                                                    \
    INSTANTIATE_TEST_SUITE_P (Blocks, Suite, cases,                                                      \
                              [] (const ::testing::TestParamInfo<::VantorTest::BlockCase>& info)         \
                              { return info.param.name; })

/*
 * Checks a block-based FFT convolver against a plain time-domain sum. noise makes repeatable
 * signals and responses, run feeds a signal in calls of chosen lengths, and direct gives the
 * expected output. Because the convolver carries history and overlap between calls, most tests
 * build a fresh one or clear its state before comparing. The rest covers trimming, copying, and
 * exchanging the response with and without memory reserved for it.
 */
#include "effects/FFTConvolver.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using Convolver = Vantor::FFTConvolver<float, 1>;

namespace
{
// The same seed gives the same signal on each run, so a failure can be repeated.
std::vector<float> noise (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> x (n);
    for (auto& v : x)
        v = d (rng);
    return x;
}

std::vector<float> direct (const std::vector<float>& x, const std::vector<float>& h)
{
    // The output is as long as the input, so the tail after its end is dropped. The bound k <= n
    // treats samples before the start as zero, and the sum is kept in double so that the reference
    // adds little rounding of its own.
    std::vector<float> y (x.size(), 0.0f);
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        double acc = 0.0;
        for (std::size_t k = 0; k < h.size() && k <= n; ++k)
            acc += double (h[k]) * double (x[n - k]);
        y[n] = float (acc);
    }
    return y;
}

// Feeds x in calls of the given lengths, cycling through them.
std::vector<float> run (Convolver& c, const std::vector<float>& x, const std::vector<int>& calls)
{
    std::vector<float> y (x.size());
    std::size_t at = 0, i = 0;
    while (at < x.size())
    {
        // The last call is cut to what is left. The lengths must be positive, or the position
        // would never advance.
        const int n = std::min<int> (calls[i++ % calls.size()], (int) (x.size() - at));
        c.process (x.data() + at, y.data() + at, n);
        at += (std::size_t) n;
    }
    return y;
}
} // namespace

TEST (FFTConvolver, EqualsDirectConvolutionForEveryLengthAndCallPattern)
{
    constexpr int block = 64;
    const auto x = noise (3000, 1);
    // The lengths lie just below, at and just above one block of 64, then span many blocks with
    // and without a remainder.
    for (int length : {1, block - 1, block, block + 1, 700, 2048})
    {
        const auto h = noise ((std::size_t) length, (unsigned) length + 7);
        const auto expected = direct (x, h);
        for (const std::vector<int>& calls : {std::vector<int> {block}, {1}, {7}, {block + 3}, {17, 200, 5, 64, 1000}})
        {
            Convolver c (h.data(), length, block, 0.0f);
            const auto y = run (c, x, calls);
            float worst = 0.0f;
            // Equal indices are compared, so the convolver may add no delay even when called with
            // one sample at a time.
            for (std::size_t n = 0; n < x.size(); ++n)
                worst = std::max (worst, std::fabs (y[n] - expected[n]));
            // Rounding errors add up with the length of the response, so the limit grows with its
            // square root: about 1.6e-4 for 64 samples and 9.1e-4 for 2048.
            EXPECT_LT (worst, 2e-5f * std::sqrt ((float) length) + 1e-6f) << "length " << length << ", first call " << calls[0];
        }
    }
}

TEST (FFTConvolver, DefaultPassesThroughAndBlockSizesRoundUp)
{
    Convolver c;
    EXPECT_EQ (c.getBlockSize(), 64);
    const auto x = noise (500, 3);
    const auto y = run (c, x, {1, 100, 63, 65});
    for (std::size_t n = 0; n < x.size(); ++n)
        ASSERT_NEAR (y[n], x[n], 1e-6f) << n;

    const std::vector<float> h (10, 0.1f);
    // 100 goes up to the next power of two, 128; 256 is one already and stays.
    EXPECT_EQ (Convolver (h.data(), 10, 100, 0.0f).getBlockSize(), 128);
    EXPECT_EQ (Convolver (h.data(), 10, 256, 0.0f).getBlockSize(), 256);
}

TEST (FFTConvolver, TrimsQuietTailsButNeverBelow64)
{
    std::vector<float> h (1000, 1e-7f);
    for (int i = 0; i < 100; ++i)
        h[(std::size_t) i] = 0.5f;
    // The 900 samples of 1e-7 lie under the threshold of 1e-6 and are cut off, leaving the 100
    // loud ones.
    EXPECT_EQ (Convolver (h.data(), 1000, 64, 1e-6f).getImpulseLength(), 100);
    const std::vector<float> quiet (1000, 1e-7f);
    // Quiet throughout, it is still kept at 64 samples; one of 50 is shorter than that floor and
    // keeps its length, and a threshold of 0 trims nothing.
    EXPECT_EQ (Convolver (quiet.data(), 1000, 64, 1e-6f).getImpulseLength(), 64);
    EXPECT_EQ (Convolver (quiet.data(), 50, 64, 1e-6f).getImpulseLength(), 50);
    EXPECT_EQ (Convolver (quiet.data(), 1000, 64, 0.0f).getImpulseLength(), 1000);
}

TEST (FFTConvolver, InPlaceEqualsSeparateArrays)
{
    const auto h = noise (300, 4);
    const auto x = noise (1000, 5);
    Convolver a (h.data(), 300, 128, 0.0f), b (h.data(), 300, 128, 0.0f);
    std::vector<float> separate (x.size()), inPlace = x;
    // 1000 samples are seven blocks of 128 and 104 more, so full and partly filled blocks are both
    // covered. In place, input must be read before output overwrites it.
    a.process (x.data(), separate.data(), (int) x.size());
    b.process (inPlace.data(), inPlace.data(), (int) x.size());
    EXPECT_EQ (separate, inPlace);
}

TEST (FFTConvolver, AnUpdatedResponseKeepsTheOverlapRunning)
{
    const auto h = noise (200, 6);
    const auto x = noise (128, 8);
    Convolver c (h.data(), 200, 128, 0.0f);
    std::vector<float> y (128), silence (128, 0.0f), tail (128);
    c.process (x.data(), y.data(), 128);
    // The last argument keeps the overlap. Without the history, the second partition, samples 128
    // to 199 of h, has nothing to add to the next block.
    c.updateImpulseResponse (h.data(), 200, 0.0f, true);
    c.process (silence.data(), tail.data(), 128);
    // The first partition's echo of the last block still arrives through the overlap; the new
    // partitions start from an empty history.
    std::vector<float> padded (x);
    // With zeros after x, entries 128 to 255 of the direct sum are what x leaves ringing in the
    // silent block.
    padded.resize (256, 0.0f);
    const auto expected = direct (padded, std::vector<float> (h.begin(), h.begin() + 128));
    for (int n = 0; n < 128; ++n)
        EXPECT_NEAR (tail[(std::size_t) n], expected[(std::size_t) (128 + n)], 1e-4f) << n;
}

TEST (FFTConvolver, AssignmentCopiesTheResponseAndProcessingDoesNotAllocate)
{
    const auto h = noise (500, 9);
    Convolver source (h.data(), 500, 32, 0.0f), target;
    target = source;
    EXPECT_EQ (target.getImpulseLength(), 500);
    // The target had the default block size of 64, so assignment must bring over the size along
    // with the response.
    EXPECT_EQ (target.getBlockSize(), 32);
    std::vector<float> x = noise (1000, 10), y (1000);
    EXPECT_NO_ALLOCATION (target.process (x.data(), y.data(), 1000));
    // 1000 samples leave 8 in a block of 32, so this short call works inside a partly filled
    // block.
    EXPECT_NO_ALLOCATION (target.process (x.data(), y.data(), 3));
}

TEST (FFTConvolver, ReplacesAResponseWithinItsReserveWithoutAllocating)
{
    Convolver c (nullptr, 0, 128, 0.0f);
    c.reserve (3000);
    const auto x = noise (2000, 5);
    // Going up and then down shows that the space is reused, and that nothing of a longer response
    // remains under a shorter one.
    for (int length : {100, 2900, 700})
    {
        const auto h = noise ((std::size_t) length, (unsigned) length);
        bool replaced = false;
        EXPECT_NO_ALLOCATION (replaced = c.replaceImpulseResponse (h.data(), length, 0.0f));
        ASSERT_TRUE (replaced) << length;
        // Otherwise the history of the previous round would sound through the new response.
        c.clearState();
        const auto expected = direct (x, h);
        const auto y = run (c, x, {37, 128, 5});
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (y[i], expected[i], 2e-4f) << length << " at " << i;
    }
    // Beyond the reserve nothing changes.
    const auto tooLong = noise (5000, 9);
    EXPECT_FALSE (c.replaceImpulseResponse (tooLong.data(), 5000, 0.0f));
    // A refused replacement leaves the last response, of 700 samples, in place.
    EXPECT_EQ (c.getImpulseLength(), 700);
    // The reserve outlives a new partition length.
    c.setImpulseResponse (tooLong.data(), 64, 256, 0.0f);
    // 3000 is the full reserve, now split into partitions of 256 instead of 128.
    EXPECT_NO_ALLOCATION (EXPECT_TRUE (c.replaceImpulseResponse (tooLong.data(), 3000, 0.0f)));
}

/*
 * Tests the property checks themselves: a one-pole smoother passes all five when sound, and with
 * one fault switched on it fails the check meant for that fault. caseWith wraps the chosen fault
 * in a factory, so checks build fresh blocks from it. failuresOf collects a check's failures as
 * data, which keeps an expected failure from failing the surrounding test.
 */
#include "tests/effects/ProcessingBlockProperties.h"

#include "effects/graph/SpecializedAudioProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A one-pole smoother with one fault switched on, to show that each check catches its fault.
enum class Fault
{
    none,
    resetKeepsState,
    restOffset,
    firstSampleOfEveryCall,
    allocates
};

struct Faulty : Vantor::SpecializedAudioProcessor<float>
{
    explicit Faulty (Fault f) : SpecializedAudioProcessor (1, 1, 48000.0f), fault (f) { setMaximumBlockSize (128); }
    void renderMono (const float* in, float* out, int n) override
    {
        // A new block starts with an empty vector, so its first non-empty call has to allocate;
        // later calls of no greater length reuse the capacity.
        if (fault == Fault::allocates && n > 0)
            scratch.assign ((std::size_t)n, 0.0f);
        for (int i = 0; i < n; ++i)
        {
            // A NaN input stays in s for good, and an infinite one becomes NaN a sample later (inf
            // - inf), until s is cleared.
            s += 0.25f * (in[i] - s);
            out[i] = s + (fault == Fault::restOffset ? 0.01f : 0.0f);
        }
        // Halves the output but not s, so the error marks where calls begin. randomSplits can
        // yield a length of 0, hence the test on n.
        if (fault == Fault::firstSampleOfEveryCall && n > 0)
            out[0] *= 0.5f;
    }
    void resetState() override
    {
        if (fault != Fault::resetKeepsState)
            s = 0.0f;
    }
    Fault fault;
    float s = 0.0f;
    std::vector<float> scratch;
};

VantorTest::BlockCase caseWith (Fault f)
{
    return VantorTest::BlockCase ("faulty", [f] { return std::make_unique<Faulty> (f); })
        .withMaxBlockSize (128)
        .withRest (0.0, 1e-6, 2000);
}

TEST (ProcessingBlockProperties, ASoundBlockPassesEveryCheck)
{
    const auto c = caseWith (Fault::none);
    VantorTest::checkRestOutput (c);
    VantorTest::checkResetIsBitIdentical (c);
    VantorTest::checkNonFiniteInputDoesNotStick (c);
    VantorTest::checkBlockSplitIndependence (c);
    VantorTest::checkNoAllocation (c);
}

// The messages of the failures a check reports.
std::vector<std::string> failuresOf (void (*check) (const VantorTest::BlockCase&), Fault fault)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter (
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures are intercepted only while the reporter lives, so the check must run inside
        // this scope.
        check (caseWith (fault));
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back (results.GetTestPartResult (i).message());
    return messages;
}

TEST (ProcessingBlockProperties, EachCheckCatchesItsFault)
{
    using ::testing::AllOf;
    using ::testing::Contains;
    using ::testing::HasSubstr;
    EXPECT_THAT (failuresOf (&VantorTest::checkRestOutput, Fault::restOffset), Contains (HasSubstr ("at rest")));
    EXPECT_THAT (failuresOf (&VantorTest::checkResetIsBitIdentical, Fault::resetKeepsState),
                 Contains (HasSubstr ("run after reset")));
    EXPECT_THAT (failuresOf (&VantorTest::checkNonFiniteInputDoesNotStick, Fault::resetKeepsState),
                 Contains (HasSubstr ("still shows after reset")));
    // Calls of 128 halve samples 0, 128, 256 and so on; single-sample calls halve every one, so
    // these runs first differ at sample 1.
    const auto splits = failuresOf (&VantorTest::checkBlockSplitIndependence, Fault::firstSampleOfEveryCall);
    EXPECT_THAT (splits, AllOf (Contains (HasSubstr ("per-sample calls")), Contains (HasSubstr ("random splits"))));
    EXPECT_THAT (failuresOf (&VantorTest::checkNoAllocation, Fault::allocates), Contains (HasSubstr ("allocated")));
}
} // namespace

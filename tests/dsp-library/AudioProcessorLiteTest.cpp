/*
 * Checks how a processor switches between rendering and bypass when parameter 0 changes, and what
 * the interface does when no method is overridden. A status of at least 0.5 selects mode 10, where
 * the process calls reach the renderers; other values, NaN included, select mode 11, where input
 * is copied to output. The switch works by replacing function pointers held in the object, so some
 * tests read or plant processMonoFunction directly. A status change takes two steps: the parameter
 * record is written, then setParameter is called.
 */
#include "dsp-library/AudioProcessorLite.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace
{
static_assert (!std::is_same_v<AudioProcessorLite<double>, VantorLib::AudioProcessorLite<double>>,
               "the application and library views are distinct types");

// A model that doubles its input and applies the Status rule, as every model does.
template<typename T>
struct Doubler : VantorLib::AudioProcessorLite<T>
{
    using Base = VantorLib::AudioProcessorLite<T>;
    Doubler() : Base (44100.0f, 3) {}
    void setParameter (std::int32_t index, float value) override
    {
        // Index 0 alone drives the mode; other indices are ignored.
        if (index == 0)
            this->applyStatus (value);
    }
    // The stereo forms are not overridden and keep the base versions, which write nothing while
    // the model is active.
    void renderMono (const T* in, T* out, std::int32_t n) override
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i] * T (2);
    }
};

// The interface with every default kept.
struct Plain : VantorLib::AudioProcessorLite<double>
{
    // The unqualified base name is the one injected by the base class, so it means the library
    // type and not the global one of the same name.
    Plain() : AudioProcessorLite (48000.0f, 2) {}
};

template<typename T>
void setStatus (VantorLib::AudioProcessorLite<T>& p, float value)
{
    // Doubler::setParameter only forwards the value to applyStatus, so the record is filled here
    // to keep the two in step.
    p.parameters[0].value = value;
    p.setParameter (0, value);
}

template<typename T>
class AudioProcessorLiteTyped : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (AudioProcessorLiteTyped, SampleTypes);

TYPED_TEST (AudioProcessorLiteTyped, StatusRuleSwitchesBetweenModelAndBypassCopy)
{
    using T = TypeParam;
    Doubler<T> p;
    const std::vector<T> in{T (1), T (-2), T (3), T (0.25)};

    struct Case
    {
        float status;
        std::int32_t mode;
        T factor;
    };
    // 0.5 itself still counts as on, while 0.49 does not. NaN fails every ordered comparison and
    // so lands in bypass. The 0.0f row repeats mode 11 from the row before it; the last row then
    // switches back to 10.
    const Case cases[] = {{0.5f, 10, 2}, {0.49f, 11, 1}, {1.0f, 10, 2}, {NAN, 11, 1}, {0.0f, 11, 1}, {0.75f, 10, 2}};
    for (const auto& c : cases)
    {
        setStatus (p, c.status);
        EXPECT_EQ (p.mode, c.mode) << c.status;
        // The fill of 7 equals none of the expected results, so a sample that was not written
        // shows up.
        std::vector<T> out (in.size(), T (7));
        EXPECT_NO_ALLOCATION (p.processMono (in.data(), out.data(), (std::int32_t)in.size()));
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ (out[i], in[i] * c.factor) << c.status;
    }
}

TYPED_TEST (AudioProcessorLiteTyped, BypassCopiesEveryShapeAndNothingForEmptyBlocks)
{
    using T = TypeParam;
    Doubler<T> p;
    setStatus (p, 0.0f);

    // Counts of 0 and -1 must write nothing. With n = 1 element 0 takes the input and elements 1
    // to 4 keep the fill of 9, which shows that the copy stops at n.
    for (std::int32_t n : {0, -1, 1, 5})
    {
        const std::vector<T> inL{1, 2, 3, 4, 5}, inR{-1, -2, -3, -4, -5};
        std::vector<T> mono (5, 9), left (5, 9), right (5, 9), sl (5, 9), sr (5, 9);
        EXPECT_NO_ALLOCATION (p.processMono (inL.data(), mono.data(), n));
        p.processMonoToStereo (inL.data(), left.data(), right.data(), n);
        p.processStereo (inL.data(), inR.data(), sl.data(), sr.data(), n);
        for (std::int32_t i = 0; i < 5; ++i)
        {
            const bool copied = i < n;
            EXPECT_EQ (mono[i], copied ? inL[i] : T (9)) << n;
            EXPECT_EQ (left[i], copied ? inL[i] : T (9)) << n;
            EXPECT_EQ (right[i], copied ? inL[i] : T (9)) << n;
            EXPECT_EQ (sl[i], copied ? inL[i] : T (9)) << n;
            EXPECT_EQ (sr[i], copied ? inR[i] : T (9)) << n;
        }
    }

    // Input and output share their buffers here, so copying a channel onto itself must leave it
    // unchanged.
    std::vector<T> inPlaceL{1, 2, 3}, inPlaceR{4, 5, 6};
    p.processStereo (inPlaceL.data(), inPlaceR.data(), inPlaceL.data(), inPlaceR.data(), 3);
    EXPECT_EQ (inPlaceL, (std::vector<T>{1, 2, 3}));
    EXPECT_EQ (inPlaceR, (std::vector<T>{4, 5, 6}));
}

TEST (AudioProcessorLite, ConstructionLeavesRecordsUnnamedAndRendersThroughTheDefaults)
{
    Plain p;
    EXPECT_EQ (p.sampleRate, 48000.0f);
    EXPECT_EQ (p.maximumBlockSize, 0);
    EXPECT_EQ (p.numParameters, 2);
    EXPECT_EQ (p.mode, 10);
    EXPECT_EQ (p.modeOverride, 10);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (p.parameters[i].id, -1);
        EXPECT_EQ (p.parameters[i].name, nullptr);
        EXPECT_EQ (p.parameters[i].value, 0.5f);
        EXPECT_EQ (p.parameters[i].defaultValue, 0.5f);
    }

    // The default renderers do nothing, so an active object leaves its outputs untouched.
    const double in[2] = {1, 2};
    double out[2] = {7, 7}, left[2] = {7, 7}, right[2] = {7, 7};
    p.processMono (in, out, 2);
    p.processMonoToStereo (in, left, right, 2);
    p.processStereo (in, in, left, right, 2);
    // Each sum stays 7 + 7 + 7 = 21 as long as none of the three calls writes.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (out[i] + left[i] + right[i], 21.0);
}

TEST (AudioProcessorLite, ActiveModelLeavesStereoOutputsUntouchedAndBypassFillsThem)
{
    Doubler<double> p;
    const double in[3] = {1, 2, 3};
    double left[3] = {0, 0, 0}, right[3] = {0, 0, 0};
    p.processMonoToStereo (in, left, right, 3);
    EXPECT_EQ (left[2] + right[2], 0.0);
    setStatus (p, 0.2f);
    p.processMonoToStereo (in, left, right, 3);
    EXPECT_EQ (left[2], 3.0);
    EXPECT_EQ (right[2], 3.0);
}

// Has the signature of processMonoFunction, so planting its address reveals whether a later status
// change rewrites the pointer.
void marker (VantorLib::AudioProcessorLite<double>*, const double*, double* out, std::int32_t)
{
    out[0] = -1;
}

TEST (AudioProcessorLite, RepeatingTheCurrentModeRewritesNoPointer)
{
    Doubler<double> p;
    setStatus (p, 0.1f);
    p.processMonoFunction = &marker;
    // 0.1 and 0.3 both mean mode 11, so the planted pointer survives. 0.9 moves to mode 10 and
    // replaces it, and 0.5 is still mode 10, so the second planting survives too.
    setStatus (p, 0.3f);
    EXPECT_EQ (p.processMonoFunction, &marker);
    setStatus (p, 0.9f);
    EXPECT_NE (p.processMonoFunction, &marker);
    p.processMonoFunction = &marker;
    setStatus (p, 0.5f);
    EXPECT_EQ (p.processMonoFunction, &marker);
}

TEST (AudioProcessorLite, ModeOverrideTakesPrecedenceOverStatus)
{
    Doubler<double> p;
    // With the constructed override of 10 the status decides; 11 forces bypass, while mode goes on
    // recording what the status asked for.
    p.modeOverride = 11;
    setStatus (p, 0.0f); // mode 11, effective 11
    setStatus (p, 1.0f); // mode 10, effective still 11
    EXPECT_EQ (p.mode, 10);
    EXPECT_EQ (p.processMonoFunction, &Doubler<double>::bypassMonoTrampoline);

    Doubler<double> q;
    q.modeOverride = 12; // not a mode of this interface: pointers stay
    setStatus (q, 0.0f);
    EXPECT_EQ (q.mode, 11);
    EXPECT_EQ (q.processMonoFunction, &Doubler<double>::renderMonoTrampoline);
}
} // namespace

/*
 * Drives a small four-parameter boost through the base class and checks that parameter changes
 * reach it by way of virtual hooks. A call to setParameter ends in parameterChanged, which either
 * selects the processing mode or recomputes the gain, and processMono then runs the kernel or
 * passes the input through, depending on that mode. The first test walks this path on one thread
 * and forbids allocation. The second changes the mode from another thread while blocks are being
 * processed.
 */
#include "dsp-library/processing/ProgrammableSpecializedAudioProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using VantorLib::ParameterRange;

// Shaped like the amplifier model's built-in boost: four parameters, Status mapped onto the mode.
struct Boost : VantorLib::ProgrammableSpecializedAudioProcessor<double>
{
    explicit Boost (float sampleRate) : ProgrammableSpecializedAudioProcessor ("Test Boost", 4, 1, 1, sampleRate)
    {
        defineParameter (0, "Status", 1.0f, ParameterRange{});
        defineParameter (1, "Gain", 0.0f, ParameterRange{});
        defineParameter (2, "Tone", 0.5f, ParameterRange{});
        defineParameter (3, "Level", 0.5f, ParameterRange{});
        // Must come after the definitions, whose defaults it pushes through the hook. Member
        // initializers have already run, so the hook's 1.0 replaces the 0.0 that gain starts with.
        applyAllParameters();
    }

    // Tone and Level change nothing here. Gain maps 0..1 linearly onto a factor of 1..4.
    void parameterChanged (std::int32_t index, float value) override
    {
        if (index == 0)
            applyStatus (value);
        else if (index == 1)
            gain = 1.0 + 3.0 * value;
    }

    using ProgrammableSpecializedAudioProcessor::renderMono;
    void renderMono (const double* in, double* out, std::int32_t n) override
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i] * gain;
    }

    double gain = 0.0;
};

TEST (ProgrammableSpecializedAudioProcessor, ParametersConfigureTheProcessorThroughTheHooks)
{
    Boost b (44100.0f);
    EXPECT_EQ (b.gain, 1.0) << "applyAllParameters reached the hook at construction";
    EXPECT_EQ (b.getProcessingMode(), 10);
    EXPECT_STREQ (b.getName().toUTF8(), "Test Boost");

    std::vector<double> block{0.5, -0.25};
    struct Step
    {
        std::int32_t index;
        float value;
        std::int32_t mode;
        double factor;
    };
    // Status 0.2 gives mode 11, where the input passes unscaled although gain is still 4. Gain
    // then drops to 1 while bypassed and shows once 0.5 restores mode 10. NaN selects mode 11.
    const Step steps[] = {
        {1, 1.0f, 10, 4.0}, {0, 0.2f, 11, 1.0}, {1, 0.0f, 11, 1.0}, {0, 0.5f, 10, 1.0}, {0, NAN, 11, 1.0}};
    for (const auto& s : steps)
    {
        EXPECT_NO_ALLOCATION (b.setParameter (s.index, s.value));
        EXPECT_EQ (b.getProcessingMode(), s.mode);
        // The 9.0 fill makes an output that was not written fail the comparison.
        std::vector<double> out (2, 9.0);
        EXPECT_NO_ALLOCATION (b.processMono (block.data(), out.data(), 2));
        EXPECT_EQ (out[0], block[0] * s.factor);
        EXPECT_EQ (out[1], block[1] * s.factor);
    }
}

// The amplifier model hands its boost's Status over from whatever thread changes the parameter, while
// the audio thread keeps processing: each block runs wholly in one mode, and nothing races.
TEST (ProgrammableSpecializedAudioProcessor, StatusChangedOnAnotherThreadSwitchesBetweenBlocks)
{
    Boost b (44100.0f);
    // Gain 4 turns 0.5 into 2.0, so each sample tells which mode produced it: 2.0 for mode 10, 0.5
    // for mode 11.
    b.setParameter (1, 1.0f);
    std::atomic<bool> done{false};
    std::thread changer (
        [&]
        {
            for (int i = 0; i < 4000; ++i)
                b.setParameter (0, i % 2 == 0 ? 0.0f : 1.0f);
            done = true;
        });
    const std::vector<double> in (32, 0.5);
    std::vector<double> out (32);
    int mixedBlocks = 0, blocks = 0;
    // The second condition guarantees at least one block even if the changer finishes first.
    while (!done.load() || blocks == 0)
    {
        b.processMono (in.data(), out.data(), 32);
        ++blocks;
        for (double v : out)
            if (v != out[0] || (v != 0.5 && v != 2.0))
                ++mixedBlocks;
    }
    changer.join();
    EXPECT_EQ (mixedBlocks, 0);
    // The last iteration, 3999, is odd and sets Status to 1, so the mode must end at 10.
    EXPECT_EQ (b.getProcessingMode(), 10);
    b.processMono (in.data(), out.data(), 32);
    EXPECT_EQ (out[31], 2.0);
}
} // namespace

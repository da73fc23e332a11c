#include "dsp-library/processing/ProgrammableSpecializedAudioProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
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
        applyAllParameters();
    }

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
    const Step steps[] = {
        {1, 1.0f, 10, 4.0}, {0, 0.2f, 11, 1.0}, {1, 0.0f, 11, 1.0}, {0, 0.5f, 10, 1.0}, {0, NAN, 11, 1.0}};
    for (const auto& s : steps)
    {
        EXPECT_NO_ALLOCATION (b.setParameter (s.index, s.value));
        EXPECT_EQ (b.getProcessingMode(), s.mode);
        std::vector<double> out (2, 9.0);
        EXPECT_NO_ALLOCATION (b.processMono (block.data(), out.data(), 2));
        EXPECT_EQ (out[0], block[0] * s.factor);
        EXPECT_EQ (out[1], block[1] * s.factor);
    }
}
} // namespace

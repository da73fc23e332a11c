#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A gain in decibels programmed through its component.
struct Gain : Vantor::ProgrammableSpecializedAudioProcessor<double>
{
    Gain() : ProgrammableSpecializedAudioProcessor ("Gain", 1, 1, 1, 48000.0f)
    {
        defineParameter (0, "Level", 0.5f, Vantor::ParameterRange (-20.0f, 20.0f));
        applyAllParameters();
    }
    void parameterChanged (int index, float) override { gain = std::pow (10.0, 0.05 * getParameterPlainValue (index)); }
    void renderMono (const double* in, double* out, int n) override
    {
        for (int i = 0; i < n; ++i)
            out[i] = gain * in[i];
    }
    double gain = 0.0;
};

TEST (GraphProgrammableProcessor, ParametersReachTheKernelOfEitherEntryType)
{
    Gain g;
    g.setMaximumBlockSize (64);
    EXPECT_EQ (g.gain, 1.0);
    EXPECT_EQ (g.getName(), Vantor::String ("Gain"));
    std::vector<float> in (64, 0.5f), out (64);
    EXPECT_NO_ALLOCATION (g.setParameter (0, 0.75f)); // +10 dB
    EXPECT_NO_ALLOCATION (g.processMono (in.data(), out.data(), 64));
    EXPECT_FLOAT_EQ (out[10], 0.5f * 3.1622777f);
    EXPECT_FLOAT_EQ (g.getParameterValue (0), 0.75f);
}
} // namespace

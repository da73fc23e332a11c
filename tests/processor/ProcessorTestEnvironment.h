#pragma once

#include "processor/PluginProcessor.h"
#include "tests/support/RemovedAtExit.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace juce
{
// The message loop's own step (one message, or false when none is waiting).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace VantorTest
{
// JUCE's GUI for the whole binary, and a private documents folder: the processor installs and reads
// its banks there, never in the user's own.
class ProcessorEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (ensureDisplay());
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("vantor-processor-tests-" + juce::String (getpid()));
        static RemovedAtExit removed (home);
        home.getChildFile ("Documents").createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Runs the message loop for a while (timers of the processor and the framework).
inline void pumpMessages (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

// A sine of about -20 dBFS at 220 Hz on every channel, continuing across blocks.
inline void fillSine (juce::AudioBuffer<float>& buffer, double& phase, double rate)
{
    const double step = 2.0 * 3.14159265358979323846 * 220.0 / rate;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float v = (float)(0.1 * std::sin (phase));
        phase += step;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, v);
    }
}
} // namespace VantorTest

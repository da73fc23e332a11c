#pragma once

#include "standalone/StandaloneAudioDeviceManager.h"
#include "standalone/StandalonePluginWrapper.h"
#include "tests/gui/GuiTestEnvironment.h"
#include "tests/standalone/NullAudioDevice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

namespace VantorTest
{
// A processor with the product's buses and MIDI, a small state, an editor of a given size, and what
// it heard: the loudest input sample of the last block.
class StandaloneTestProcessor : public juce::AudioProcessor
{
public:
    StandaloneTestProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "CRV Sonmora - Ansel Fenwright"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        float peak = 0.0f;
        for (int c = 0; c < getTotalNumInputChannels(); ++c)
            peak = std::max (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));
        lastInputPeak = peak;
        ++blocks;
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override
    {
        block.replaceAll (state.toRawUTF8(), state.getNumBytesAsUTF8() + 1);
    }
    void setStateInformation (const void* data, int size) override
    {
        ++stateRestores;
        state = juce::String::fromUTF8 (static_cast<const char*> (data), std::max (0, size - 1));
    }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override
    {
        struct Editor : juce::AudioProcessorEditor
        {
            explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
            {
                setSize (editorWidth, editorHeight);
            }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }
        };
        return new Editor (*this);
    }

    static inline int editorWidth = 1200, editorHeight = 675;

    juce::String state{"{\"name\":\"Default\"}"};
    int stateRestores = 0;
    std::atomic<float> lastInputPeak{-1.0f};
    std::atomic<int> blocks{0};
};

// What createPluginFilter makes in this binary.
inline std::function<juce::AudioProcessor*()>& processorFactory()
{
    static std::function<juce::AudioProcessor*()> factory = [] { return new StandaloneTestProcessor(); };
    return factory;
}

// A private home and runtime folder (the settings file and the instance lock live there) and the
// null device first among the device types, for one test.
class StandaloneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::createTempFile ("standalone-home");
        ASSERT_TRUE (home.createDirectory());
        runtime = home.getChildFile ("run");
        ASSERT_TRUE (runtime.createDirectory());
        runtime.setExecutePermission (true);
        ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        previousRuntime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
        auto& types = StandaloneAudioDeviceManager::extraTypes();
        types.clear();
        types.push_back ([] { return std::make_unique<NullAudioDeviceType>(); });
    }

    void TearDown() override
    {
        StandaloneAudioDeviceManager::extraTypes().clear();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", previousRuntime.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    // The settings file the program uses with this home.
    juce::File settingsFile() const { return StandalonePluginWrapper::settingsOptions().getDefaultFile(); }

    std::unique_ptr<juce::PropertiesFile> openSettings() const
    {
        return std::make_unique<juce::PropertiesFile> (StandalonePluginWrapper::settingsOptions());
    }

    juce::File home, runtime;
    juce::String previousHome, previousRuntime;
};

// A quit stops JUCE's message posting for the rest of the process: tests that quit run in a child
// process of their own (this binary, filtered to the test, on the same display). Returns true in
// the child, which runs the test's body; the parent expects the child to pass.
inline bool inOwnProcess()
{
    if (std::getenv ("VANTOR_STANDALONE_TEST_CHILD") != nullptr)
        return true;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string ("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    ::setenv ("VANTOR_STANDALONE_TEST_CHILD", "1", 1);
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), const_cast<char*> (filter.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn (&child, self.c_str(), nullptr, nullptr, argv, environ);
    ::unsetenv ("VANTOR_STANDALONE_TEST_CHILD");
    EXPECT_EQ (spawned, 0);
    int status = -1;
    if (spawned == 0)
        ::waitpid (child, &status, 0);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the test's own process failed: " << filter;
    return false;
}

template<typename Predicate>
bool waitFor (Predicate done, int milliseconds = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    while (!done() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}
} // namespace VantorTest

#pragma once

// Finds and loads the product's VST3 or LV2 as a host does, through JUCE's plug-in formats.

#include "tests/support/PluginLoading.h"
#include "tests/support/RemovedAtExit.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace juce
{
// The message loop's own step (one message, or false when none is waiting).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace VantorTest
{
// Runs the message loop of this (the host's message) thread for a while: JUCE's VST3 host takes the
// message manager's lock for the state calls other threads make, and the open editors' timers run here.
inline void pumpHostMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// The stress tests' rounds: VANTOR_STRESS_ROUNDS, at least 1, else 4 (the sanitizer runs take 1).
inline int stressRounds()
{
    const char* text = std::getenv ("VANTOR_STRESS_ROUNDS");
    return text != nullptr ? std::max (1, std::atoi (text)) : 4;
}

class ProductLoader
{
public:
    // Once per test suite: a display, a private home (the plug-in installs and reads its banks in the
    // documents folder) and JUCE's GUI. False without a display.
    static bool setUpProcess()
    {
        if (!ensureDisplay())
            return false;
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("vantor-product-hosting-" + juce::String (getpid()));
        static RemovedAtExit removed (home);
        home.getChildFile ("Documents").createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        if (initialiser == nullptr)
            initialiser = new juce::ScopedJuceInitialiser_GUI();
        return true;
    }

    static void tearDownProcess()
    {
        delete initialiser;
        initialiser = nullptr;
    }

    juce::PluginDescription findDescription (bool lv2)
    {
        const juce::File bundle =
            lv2 ? juce::File (VANTOR_PRODUCT_LV2_BUNDLE)
                : juce::File (VANTOR_PRODUCT_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
        auto found = findPlugin (lv2 ? "LV2" : "VST3", bundle, VANTOR_PRODUCT_LV2_URI);
        format = std::move (found.format);
        return found.description;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (bool lv2, double rate, int block)
    {
        const auto description = findDescription (lv2);
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // The format goes after the instances it made.
    void reset() { format.reset(); }

private:
    std::unique_ptr<juce::AudioPluginFormat> format;
    static inline juce::ScopedJuceInitialiser_GUI* initialiser = nullptr;
};

// A test over both formats ("VST3", "LV2") with one loader per test; the process set up once.
class ProductFormatTest : public ::testing::TestWithParam<const char*>
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE (ProductLoader::setUpProcess()); }
    static void TearDownTestSuite() { ProductLoader::tearDownProcess(); }

    void TearDown() override { loader.reset(); }

    bool isLV2() const { return juce::String (GetParam()) == "LV2"; }

    ProductLoader loader;
};
} // namespace VantorTest

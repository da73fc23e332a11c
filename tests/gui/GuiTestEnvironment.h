#pragma once

#include "gui/RigloftLookAndFeel.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace juce
{
// The message loop's own step (one message, or false when none is waiting).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace VantorTest
{
// A display (a private Xvfb when none is set), JUCE's GUI and the product's look-and-feel as the
// default, for the whole binary.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (ensureDisplay());
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        juce::Desktop::getInstance().setDefaultLookAndFeel (&RigloftLookAndFeel::getInstance());
    }
    void TearDown() override
    {
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
        initialiser.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

inline const bool guiEnvironmentRegistered = (::testing::AddGlobalTestEnvironment (new GuiEnvironment()), true);

// Runs the message loop on this (the message) thread until done() holds or about 2 s passed.
template<typename Predicate>
bool runMessageLoopUntil (Predicate done)
{
    for (int idle = 0; !done() && idle < 2000;)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            ++idle;
        }
    return done();
}

inline void runPendingMessages()
{
    int idle = 0;
    runMessageLoopUntil ([&] { return ++idle > 50; });
}

// A mouse event on the component at its centre with these modifiers.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys mods, juce::Point<float> at,
                                    juce::Point<float> downAt, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downAt, now, clicks, at != downAt);
}

// Where the screenshots of the tests go (the build tree).
inline juce::File screenshotFolder()
{
    return juce::File (VANTOR_SCREENSHOT_DIR);
}
} // namespace VantorTest

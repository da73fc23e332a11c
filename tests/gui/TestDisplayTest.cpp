#include "tests/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <pthread.h>
#include <string>

namespace
{
std::atomic<int> forks{0};
const bool countingForks = pthread_atfork ([] { ++forks; }, nullptr, nullptr) == 0;

// The test display stands in for a desktop's settings manager, so JUCE's start-up reads the theme
// from it rather than from a gsettings child: a child forked under a sanitizer can hang for good.
// The check runs in a process of its own that runs nothing else, on this process's display.
TEST (TestDisplay, JuceStartsWithoutAChildProcess)
{
    ASSERT_TRUE (countingForks);
    // The child is told whose settings it reads: on a desktop with its own manager, the theme is the
    // desktop's, which may be dark.
    if (const char* settings = std::getenv ("VANTOR_COUNT_FORKS"))
    {
        EXPECT_EQ (forks.load(), 0);
        if (std::string (settings) == "stand-in")
        {
            EXPECT_FALSE (juce::Desktop::getInstance().isDarkModeActive());
        }
        return;
    }
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const std::string settings = VantorTest::standsInForDesktopSettings() ? "stand-in" : "desktop";
    const std::string command = "VANTOR_COUNT_FORKS=" + settings + " '" + self.toStdString() +
                                "' --gtest_filter=TestDisplay.JuceStartsWithoutAChildProcess >/dev/null 2>&1";
    EXPECT_EQ (std::system (command.c_str()), 0);
}
} // namespace

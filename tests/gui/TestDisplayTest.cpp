#include "tests/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <pthread.h>
#include <string>

namespace
{
std::atomic<int> forks{0};
const bool countingForks = (pthread_atfork ([] { ++forks; }, nullptr, nullptr), true);

// The test display stands in for a desktop's settings manager, so JUCE's start-up reads the theme
// from it rather than from a gsettings child: a child forked under a sanitizer can hang for good.
// The check runs in a process of its own that runs nothing else, on this process's display.
TEST (TestDisplay, JuceStartsWithoutAChildProcess)
{
    ASSERT_TRUE (countingForks);
    if (std::getenv ("VANTOR_COUNT_FORKS") != nullptr)
    {
        EXPECT_EQ (forks.load(), 0);
        EXPECT_FALSE (juce::Desktop::getInstance().isDarkModeActive());
        return;
    }
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const std::string command = "VANTOR_COUNT_FORKS=1 '" + self.toStdString() +
                                "' --gtest_filter=TestDisplay.JuceStartsWithoutAChildProcess >/dev/null 2>&1";
    EXPECT_EQ (std::system (command.c_str()), 0);
}
} // namespace

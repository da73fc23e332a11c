// The standalone program with the product's processor: the main window drawn, and the built
// program run as a user would start it twice and end it from the system.
#include "standalone/StandalonePluginEditor.h"
#include "tests/standalone/StandaloneTestSupport.h"

#if VANTOR_WITH_PRODUCT_PROCESSOR
#include "processor/PluginProcessor.h"
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

namespace
{
using namespace VantorTest;

#if VANTOR_WITH_PRODUCT_PROCESSOR
class StandaloneProgramTest : public StandaloneFixture
{
protected:
    void SetUp() override
    {
        StandaloneFixture::SetUp();
        previousFactory = processorFactory();
        processorFactory() = [] { return new CRVSonmoraAFAudioProcessor(); };
    }
    void TearDown() override
    {
        processorFactory() = previousFactory;
        StandaloneFixture::TearDown();
    }

    std::function<juce::AudioProcessor*()> previousFactory;
};

TEST_F (StandaloneProgramTest, MainWindowShowsTheProductEditorUnderTheBar)
{
    auto settings = openSettings();
    juce::Array<StandalonePluginHolder::ChannelConfiguration> configurations;
    using Configuration = StandalonePluginHolder::ChannelConfiguration;
    configurations.add (Configuration{2, 2}, Configuration{1, 2}, Configuration{1, 1});
    StandalonePluginEditor window (
        "CRV Sonmora - Ansel Fenwright",
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settings.get(), false, juce::String(), nullptr, configurations);
    window.setVisible (true);
    runPendingMessages();

    auto* content = dynamic_cast<StandalonePluginEditor::MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (content, nullptr);
    ASSERT_NE (content->getEditor(), nullptr);
    EXPECT_EQ (content->getHeight(), content->getEditor()->getHeight() + 30);
    EXPECT_EQ (window.getPluginHolder()->getProcessor()->getName(), "CRV Sonmora - Ansel Fenwright");
    EXPECT_EQ (window.getPluginHolder()->getProcessor()->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    auto file = screenshotFolder().getChildFile ("standalone-main-window.png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

TEST_F (StandaloneProgramTest, ProcessorStateComesBackFromTheSettings)
{
    auto settings = openSettings();
    int changed = -1;
    float value = 0.0f;
    {
        StandalonePluginHolder holder (settings.get(), false);
        const auto& parameters = holder.getProcessor()->getParameters();
        for (int i = 0; i < parameters.size() && changed < 0; ++i)
            if (parameters[i]->getNumSteps() > 100 && std::abs (parameters[i]->getValue() - 0.37f) > 0.05f)
                changed = i;
        ASSERT_GE (changed, 0);
        parameters[changed]->beginChangeGesture();
        parameters[changed]->setValueNotifyingHost (0.37f);
        parameters[changed]->endChangeGesture();
        value = parameters[changed]->getValue();
        juce::MemoryBlock written;
        holder.getProcessor()->getStateInformation (written);
        ASSERT_GT (written.getSize(), 2u);
        EXPECT_EQ (static_cast<const char*> (written.getData())[0], '{');
        settings->setValue ("filterState", written.toBase64Encoding());
    }
    StandalonePluginHolder holder (settings.get(), false);
    EXPECT_NEAR (holder.getProcessor()->getParameters()[changed]->getValue(), value, 1.0e-4f);
}
#endif

#ifdef VANTOR_STANDALONE_PROGRAM
// Runs the built program with this test's home and runtime folder on the test's display.
pid_t start (const std::vector<std::string>& arguments)
{
    std::vector<std::string> args{VANTOR_STANDALONE_PROGRAM};
    args.insert (args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    pid_t pid = -1;
    return ::posix_spawn (&pid, VANTOR_STANDALONE_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Waits up to timeoutMs for the process to end; its exit code, or -1 when it did not end.
int waitForExit (pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 20)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        juce::Thread::sleep (20);
    }
    return -1;
}

class StandaloneProgramRunTest : public StandaloneFixture
{
};

TEST_F (StandaloneProgramRunTest, SecondStartHandsOverAndSystemQuitStoresEverything)
{
    // JUCE's own instance lock is one per machine (/var/tmp): a copy of the program that runs
    // elsewhere on this machine would refuse this test's start.
    {
        juce::InterProcessLock juceLock ("juceAppLock_CRV Sonmora - Ansel Fenwright");
        if (!juceLock.enter (0))
            GTEST_SKIP() << "the program runs elsewhere on this machine";
    }
    const pid_t first = start ({});
    ASSERT_GT (first, 0);
    const auto socket = runtime.getChildFile ("CRV_Sonmora___Ansel_Fenwright.socket");
    const bool listening = waitFor ([&] { return socket.exists(); }, 30000);
    // Its window needs a moment after the instance channel: the second start must not depend on it.
    const pid_t second = start ({"--from-second-start"});
    ASSERT_GT (second, 0);
    EXPECT_EQ (waitForExit (second, 10000), 0);
    EXPECT_EQ (waitForExit (first, 0), -1) << "the first instance ended";

    juce::Thread::sleep (1500);
    ::kill (first, SIGTERM);
    const int code = waitForExit (first, 30000);
    if (code < 0)
        ::kill (first, SIGKILL), waitForExit (first, 5000);
    ASSERT_TRUE (listening);
    EXPECT_EQ (code, 0);

    auto settings = openSettings();
    for (const char* key : {"windowX", "windowY", "filterState", "audioSetup", "shouldMuteInput"})
        EXPECT_TRUE (settings->containsKey (key)) << key;
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (settings->getValue ("filterState")));
    ASSERT_GT (state.getSize(), 2u);
    EXPECT_EQ (static_cast<const char*> (state.getData())[0], '{');
    EXPECT_TRUE (settings->getBoolValue ("shouldMuteInput", false));
}
#endif
} // namespace

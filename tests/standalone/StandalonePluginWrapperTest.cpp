#include "standalone/StandalonePluginWrapper.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using namespace VantorTest;

class StandalonePluginWrapperTest : public StandaloneFixture
{
protected:
    // One run of the program in this process: start, let the test act, end as the message loop would.
    template<typename Body>
    void run (Body body)
    {
        auto app = std::make_unique<StandalonePluginWrapper>();
        ASSERT_EQ (app->getInstanceChannel().getRole(), SingleInstanceChannel::Role::primary);
        app->initialise ({});
        ASSERT_NE (app->getMainWindow(), nullptr);
        EXPECT_TRUE (app->getMainWindow()->isVisible());
        runPendingMessages();
        body (*app);
        app->shutdown();
        EXPECT_EQ (app->getMainWindow(), nullptr);
    }

    static StandaloneTestProcessor& processorOf (StandalonePluginWrapper& app)
    {
        return *dynamic_cast<StandaloneTestProcessor*> (app.getMainWindow()->getPluginHolder()->getProcessor());
    }

    juce::String storedState()
    {
        juce::MemoryBlock block;
        if (!block.fromBase64Encoding (openSettings()->getValue ("filterState")) || block.getSize() == 0)
            return {};
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int)block.getSize() - 1);
    }
};

TEST_F (StandalonePluginWrapperTest, SettingsFileIsTheApplicationsXmlPropertiesFile)
{
    EXPECT_EQ (settingsFile(),
               home.getChildFile (".CRV Sonmora - Ansel Fenwright/CRV Sonmora - Ansel Fenwright.settings"));
    const auto options = StandalonePluginWrapper::settingsOptions();
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_EQ (options.processLock, nullptr);

    run (
        [] (StandalonePluginWrapper& app)
        {
            app.getMainWindow()->getPluginHolder()->getMuteInputValue().setValue (false);
            auto& manager = app.getMainWindow()->getPluginHolder()->getDeviceManager();
            auto setup = manager.getAudioDeviceSetup();
            setup.bufferSize = 128;
            manager.setAudioDeviceSetup (setup, true);
        });
    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    juce::StringArray keys;
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = value->getStringAttribute ("name");
        keys.add (name);
        if (name == "audioSetup")
        {
            ASSERT_NE (value->getFirstChildElement(), nullptr);
            EXPECT_EQ (value->getFirstChildElement()->getTagName(), "DEVICESETUP");
            EXPECT_EQ (value->getFirstChildElement()->getIntAttribute ("audioDeviceBufferSize"), 128);
        }
        else
        {
            EXPECT_TRUE (value->hasAttribute ("val")) << name;
        }
    }
    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "audioSetup,filterState,shouldMuteInput,windowX,windowY");
}

TEST_F (StandalonePluginWrapperTest, NextStartRestoresWhatTheLastOneStored)
{
    if (!inOwnProcess())
        return;
    juce::Point<int> position;
    run (
        [&] (StandalonePluginWrapper& app)
        {
            processorOf (app).state = "{\"name\":\"Kept\"}";
            app.getMainWindow()->getPluginHolder()->getMuteInputValue().setValue (false);
            const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
            position = area.getTopLeft() + juce::Point<int> (21, 13);
            app.getMainWindow()->setTopLeftPosition (position);
            app.getMainWindow()->closeButtonPressed();
        });
    EXPECT_EQ (storedState(), "{\"name\":\"Kept\"}");
    run (
        [&] (StandalonePluginWrapper& app)
        {
            EXPECT_EQ (processorOf (app).state, "{\"name\":\"Kept\"}");
            EXPECT_EQ (processorOf (app).stateRestores, 1);
            EXPECT_EQ (app.getMainWindow()->getPosition(), position);
            EXPECT_FALSE ((bool)app.getMainWindow()->getPluginHolder()->getMuteInputValue().getValue());
            auto* content = dynamic_cast<StandalonePluginEditor::MainContentComponent*> (
                app.getMainWindow()->getContentComponent());
            EXPECT_FALSE (content->isNotificationShown());
        });
}

TEST_F (StandalonePluginWrapperTest, EveryQuitPathStoresTheProcessorState)
{
    if (!inOwnProcess())
        return;
    // The close button stores it; a quit from the system (the quit command, SIGTERM, SIGHUP) and
    // the end of the message loop (SIGINT ends it directly) must not lose it either.
    struct Case
    {
        const char* name;
        std::function<void (StandalonePluginWrapper&)> quit;
    };
    const Case cases[] = {
        {"close button", [] (StandalonePluginWrapper& app) { app.getMainWindow()->closeButtonPressed(); }},
        {"system request", [] (StandalonePluginWrapper& app) { app.systemRequestedQuit(); }},
        {"SIGTERM",
         [] (StandalonePluginWrapper&)
         {
             ::raise (SIGTERM);
             runPendingMessages();
         }},
        {"SIGHUP",
         [] (StandalonePluginWrapper&)
         {
             ::raise (SIGHUP);
             runPendingMessages();
         }},
        {"loop ended", [] (StandalonePluginWrapper&) {}},
    };
    for (const auto& c : cases)
    {
        settingsFile().deleteFile();
        const juce::String state = juce::String ("{\"name\":\"") + c.name + "\"}";
        run (
            [&] (StandalonePluginWrapper& app)
            {
                processorOf (app).state = state;
                c.quit (app);
            });
        EXPECT_EQ (storedState(), state) << c.name;
    }
}

TEST_F (StandalonePluginWrapperTest, SystemQuitClosesTheSettingsDialogFirstAndRetries)
{
    if (!inOwnProcess())
        return;
    run (
        [&] (StandalonePluginWrapper& app)
        {
            processorOf (app).state = "{\"name\":\"After dialog\"}";
            app.getMainWindow()->getPluginHolder()->showAudioSettingsDialog();
            ASSERT_TRUE (
                waitFor ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
            app.systemRequestedQuit();
            EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
            EXPECT_FALSE (app.getApplicationProperties().getUserSettings()->containsKey ("filterState"));
            // The request comes again 100 ms later and then stores the state.
            EXPECT_TRUE (waitFor (
                [&] { return app.getApplicationProperties().getUserSettings()->containsKey ("filterState"); }, 2000));
        });
    EXPECT_EQ (storedState(), "{\"name\":\"After dialog\"}");
}

TEST_F (StandalonePluginWrapperTest, SecondStartHandsItsCommandLineOver)
{
    auto app = std::make_unique<StandalonePluginWrapper>();
    ASSERT_EQ (app->getInstanceChannel().getRole(), SingleInstanceChannel::Role::primary);
    SingleInstanceChannel second;
    EXPECT_EQ (second.claim ("CRV Sonmora - Ansel Fenwright", "--second start", {}),
               SingleInstanceChannel::Role::handedOver);
    app = nullptr;
    // With the first one gone the next start runs.
    SingleInstanceChannel third;
    EXPECT_EQ (third.claim ("CRV Sonmora - Ansel Fenwright", "", {}), SingleInstanceChannel::Role::primary);
}

TEST_F (StandalonePluginWrapperTest, SettingsAreSavedThreeSecondsAfterTheLastChange)
{
    auto settings = openSettings();
    settings->setValue ("windowX", 10);
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (waitFor ([&] { return settingsFile().exists(); }, 2000));
    settings->setValue ("windowX", 11); // restarts the delay
    const auto restarted = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (waitFor ([&] { return settingsFile().exists(); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - restarted, 2900u);
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 4900u);
    EXPECT_EQ (openSettings()->getIntValue ("windowX"), 11);
}

TEST_F (StandalonePluginWrapperTest, SavingReplacesTheFileWholeOrNotAtAll)
{
    auto settings = openSettings();
    settings->setValue ("filterState", "old");
    ASSERT_TRUE (settings->save());
    const auto old = settingsFile().loadFileAsString();
    struct stat before
    {
    };
    ::stat (settingsFile().getFullPathName().toRawUTF8(), &before);

    // A write cut short (here by the file-size limit, as a crash or a full disk would) leaves the
    // old file as it was.
    settings->setValue ("filterState", juce::String::repeatedString ("x", 200000));
    ::signal (SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ::setrlimit (RLIMIT_FSIZE, &small);
    const bool saved = settings->save();
    ::setrlimit (RLIMIT_FSIZE, &previous);
    ::signal (SIGXFSZ, SIG_DFL);
    EXPECT_FALSE (saved);
    EXPECT_EQ (settingsFile().loadFileAsString(), old);
    EXPECT_EQ (openSettings()->getValue ("filterState"), "old");

    // A whole write arrives as a new file renamed over the old one.
    ASSERT_TRUE (settings->save());
    struct stat after
    {
    };
    ::stat (settingsFile().getFullPathName().toRawUTF8(), &after);
    EXPECT_NE (after.st_ino, before.st_ino);
    EXPECT_EQ (openSettings()->getValue ("filterState").length(), 200000);
    EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);
}
} // namespace

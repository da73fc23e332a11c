#pragma once

#include "standalone/SingleInstanceChannel.h"
#include "standalone/StandalonePluginEditor.h"
#include "standalone/SystemQuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The standalone program's application object: one instance per user (a second start hands its
// command line to the running one and ends), one main window, and the settings file
// ("CRV Sonmora - Ansel Fenwright.settings", JUCE's XML properties, saved 3000 ms after the last
// change through a temporary file renamed over the old one).
//
// Every quit path stores the processor state: the window's close button, a quit requested by the
// system (SIGTERM, SIGHUP, the quit command) and the end of the message loop. Message thread only.
class StandalonePluginWrapper : public juce::JUCEApplication
{
public:
    StandalonePluginWrapper();
    ~StandalonePluginWrapper() override;

    const juce::String getApplicationName() override { return "CRV Sonmora - Ansel Fenwright"; }
    const juce::String getApplicationVersion() override { return "2.0.0"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    virtual StandalonePluginEditor* createWindow();

    // The settings file's storage parameters.
    static juce::PropertiesFile::Options settingsOptions();

    juce::ApplicationProperties& getApplicationProperties() noexcept { return appProperties; }
    StandalonePluginEditor* getMainWindow() const noexcept { return mainWindow.get(); }
    const SingleInstanceChannel& getInstanceChannel() const noexcept { return instanceChannel; }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<StandalonePluginEditor> mainWindow;
    SingleInstanceChannel instanceChannel;
    std::unique_ptr<SystemQuitSignals> quitSignals;
};

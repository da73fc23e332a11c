#include "standalone/StandalonePluginWrapper.h"

StandalonePluginWrapper::StandalonePluginWrapper()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    appProperties.setStorageParameters (settingsOptions());

    // JUCE's own single-instance check runs before initialise and on Linux drops the command line:
    // hand it over here, while this process still runs.
    instanceChannel.claim (getApplicationName().toStdString(), getCommandLineParameters().toStdString(),
                           [] (const std::string& commandLine)
                           {
                               const auto text = juce::String::fromUTF8 (commandLine.c_str());
                               juce::MessageManager::callAsync (
                                   [text]
                                   {
                                       if (auto* app = juce::JUCEApplicationBase::getInstance())
                                           app->anotherInstanceStarted (text);
                                   });
                           });
}

StandalonePluginWrapper::~StandalonePluginWrapper()
{
    mainWindow = nullptr;
}

juce::PropertiesFile::Options StandalonePluginWrapper::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "CRV Sonmora - Ansel Fenwright";
    options.filenameSuffix = ".settings";
    options.folderName = "";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.processLock = nullptr;
    return options;
}

StandalonePluginEditor* StandalonePluginWrapper::createWindow()
{
    using Configuration = StandalonePluginHolder::ChannelConfiguration;
    juce::Array<Configuration> configurations;
    configurations.add (Configuration{2, 2}, Configuration{1, 2}, Configuration{1, 1});
    return new StandalonePluginEditor (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings(), false, juce::String(), nullptr, configurations);
}

void StandalonePluginWrapper::initialise (const juce::String&)
{
    // The running instance has the command line (or JUCE's lock and ours disagreed for a moment).
    if (instanceChannel.getRole() == SingleInstanceChannel::Role::handedOver)
    {
        quit();
        return;
    }
    quitSignals = std::make_unique<SystemQuitSignals> ([this] { systemRequestedQuit(); });
    mainWindow.reset (createWindow());
    mainWindow->setVisible (true);
}

void StandalonePluginWrapper::shutdown()
{
    quitSignals = nullptr;
    // Whatever ended the message loop (SIGINT ends it directly), the state outlives the window.
    if (mainWindow != nullptr)
        mainWindow->storeProcessorState();
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void StandalonePluginWrapper::systemRequestedQuit()
{
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
        return;
    }
    // A quit from the system keeps the state the same way the close button does.
    if (mainWindow != nullptr)
        mainWindow->storeProcessorState();
    quit();
}

#pragma once

#include "standalone/StandalonePluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The standalone program's one main window: the product editor under an optional bar that tells
// the audio input is muted, and an "I/O Setup" button in the title bar that opens the
// "Audio/MIDI Settings" dialog. The window owns the holder (processor, devices, player) and keeps
// its position and the processor state in the holder's settings. Message thread only.
class StandalonePluginEditor : public juce::DocumentWindow, private juce::Button::Listener
{
public:
    StandalonePluginEditor (
        const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settingsToUse,
        bool takeOwnershipOfSettings, const juce::String& preferredDefaultDeviceName = juce::String(),
        const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions = nullptr,
        const juce::Array<StandalonePluginHolder::ChannelConfiguration>& constrainToConfiguration = {});
    ~StandalonePluginEditor() override;

    void resized() override;
    void closeButtonPressed() override;

    virtual StandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }

    // Stores the processor's state under "filterState" (JUCE's memory-block text encoding), when
    // there are settings and a processor.
    void storeProcessorState();

    juce::TextButton& getOptionsButton() noexcept { return optionsButton; }

    class MainContentComponent : public juce::Component, private juce::Value::Listener, private juce::ComponentListener
    {
    public:
        static constexpr int notificationBarHeight = 30;

        explicit MainContentComponent (StandalonePluginEditor& filterWindow);
        ~MainContentComponent() override;

        void resized() override;

        juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
        bool isNotificationShown() const noexcept { return shouldShowNotification; }

        class NotificationArea : public juce::Component
        {
        public:
            NotificationArea();

            void paint (juce::Graphics& g) override;
            void resized() override;

            juce::Label& getLabel() noexcept { return notification; }

        private:
            juce::Label notification;
        };

        NotificationArea& getNotificationArea() noexcept { return notification; }

    private:
        void valueChanged (juce::Value& value) override;
        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void fitToEditor();

        StandalonePluginEditor& owner;
        NotificationArea notification;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::Value inputMutedValue;
        bool shouldShowNotification = false;
    };

private:
    void buttonClicked (juce::Button* button) override;

    juce::TextButton optionsButton{"I/O Setup"};
    std::unique_ptr<StandalonePluginHolder> pluginHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandalonePluginEditor)
};

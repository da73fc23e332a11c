#pragma once

#include "standalone/StandaloneAudioDeviceManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <cstdint>
#include <memory>

// What a host would be for the product's processor in the standalone program: it creates the
// processor as a Standalone instance, opens the audio and MIDI devices, feeds the processor through
// a processor player, mutes the audio input on request (against a feedback loop through the
// speakers) and keeps the device setup, the mute flag and the processor state in the settings.
//
// Threads: construction, device set-up, the settings dialog and destruction on the message thread;
// the three device callbacks on the device thread, which reads the mute flag only through an atomic
// copy that the message thread keeps up to date. The device callback never allocates or locks
// beyond what the player does.
class StandalonePluginHolder : public juce::AudioIODeviceCallback, private juce::Value::Listener
{
public:
    // One preferred channel configuration (inputs in the low half of one 32-bit word).
    struct ChannelConfiguration
    {
        std::int16_t numInputs;
        std::int16_t numOutputs;
    };

    StandalonePluginHolder (juce::PropertySet* settingsToUse, bool takeOwnershipOfSettings = true,
                            const juce::String& preferredDefaultDeviceName = juce::String(),
                            const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions = nullptr,
                            const juce::Array<ChannelConfiguration>& channels = {});
    ~StandalonePluginHolder() override;

    void init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    void reloadAudioDeviceState (bool enableAudioInput, const juce::String& preferredDefaultDeviceName,
                                 const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions);

    virtual void createPlugin();
    virtual void deletePlugin();

    void showAudioSettingsDialog();

    juce::PropertySet* getSettings() const noexcept { return settings.get(); }
    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }
    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }
    juce::AudioProcessorPlayer& getPlayer() noexcept { return player; }
    juce::Value& getMuteInputValue() noexcept { return shouldMuteInput; }
    bool getProcessorHasPotentialFeedbackLoop() const noexcept { return processorHasPotentialFeedbackLoop; }
    const juce::Array<ChannelConfiguration>& getChannelConfigurations() const noexcept { return channelConfiguration; }

    // Ascending by inputs, ties by outputs.
    static void sortChannelConfigurations (juce::Array<ChannelConfiguration>& configurations);

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String&) override {}

    // The "Audio/MIDI Settings" dialog's content: the device selector and, when the input could
    // feed back, the "Mute audio input" toggle, which writes the holder's mute value.
    class SettingsComponent : public juce::Component
    {
    public:
        SettingsComponent (StandalonePluginHolder& holder, juce::AudioDeviceManager& deviceManager,
                           int minAudioInputChannels, int maxAudioInputChannels, int minAudioOutputChannels,
                           int maxAudioOutputChannels);
        ~SettingsComponent() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }
        juce::ToggleButton& getMuteToggle() noexcept { return shouldMuteButton; }

    private:
        StandalonePluginHolder& owner;
        juce::AudioDeviceSelectorComponent deviceSelector;
        juce::Label shouldMuteLabel;
        juce::ToggleButton shouldMuteButton;
    };

    // The channel limits the dialog offers: {minimum inputs, maximum inputs, minimum outputs, maximum outputs}.
    juce::Array<int> settingsDialogChannelLimits() const;

private:
    void valueChanged (juce::Value& value) override;
    void channelCounts (int& inputs, int& outputs) const;

    juce::OptionalScopedPointer<juce::PropertySet> settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    StandaloneAudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player{false};
    juce::Array<ChannelConfiguration> channelConfiguration;
    bool processorHasPotentialFeedbackLoop = true;
    juce::Value shouldMuteInput{juce::var (true)};
    std::atomic<bool> muteInput{true};
    juce::AudioBuffer<float> emptyBuffer;
    std::unique_ptr<juce::AudioDeviceManager::AudioDeviceSetup> options;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandalonePluginHolder)
};

/*
 * Creates the processor, opens the audio and MIDI devices for it and keeps the setup in the
 * settings. Audio callbacks arrive here first, where the input can be replaced by silence, and are
 * then passed to player, which runs the processor; MIDI goes straight to player. The mute choice
 * exists twice: shouldMuteInput is the value that the user interface shares, and muteInput is the
 * copy the device thread reads. The processor must exist before the devices are opened, because
 * its buses can decide the channel counts.
 */
#include "standalone/StandalonePluginHolder.h"

#include <algorithm>
#include <limits>

// The plug-in factory of the product (processor/plugin in the program, the test's own in tests).
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

StandalonePluginHolder::StandalonePluginHolder (juce::PropertySet* settingsToUse, bool takeOwnershipOfSettings,
                                                const juce::String& preferredDefaultDeviceName,
                                                const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
                                                const juce::Array<ChannelConfiguration>& channels)
    : settings (settingsToUse, takeOwnershipOfSettings), channelConfiguration (channels)
{
    // Sorted before createPlugin, because channelCounts uses entry 0: the one with the fewest
    // inputs and, among equals, the fewest outputs.
    sortChannelConfigurations (channelConfiguration);
    shouldMuteInput.addListener (this);
    createPlugin();
    if (preferredSetupOptions != nullptr)
        options = std::make_unique<juce::AudioDeviceManager::AudioDeviceSetup> (*preferredSetupOptions);
    init (true, preferredDefaultDeviceName);
}

StandalonePluginHolder::~StandalonePluginHolder()
{
    // The processor goes first; callbacks that still arrive find a player without one. Its state
    // is not stored here, only the device setup and the mute choice.
    deletePlugin();
    if (settings != nullptr)
    {
        auto xml = deviceManager.createStateXml();
        settings->setValue ("audioSetup", xml.get());
        settings->setValue ("shouldMuteInput", (bool)shouldMuteInput.getValue());
    }
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    // Removing the callback from a running device calls audioDeviceStopped, which uses player and
    // emptyBuffer, so this must happen while both members are alive.
    deviceManager.removeAudioCallback (this);
    shouldMuteInput.removeListener (this);
}

void StandalonePluginHolder::sortChannelConfigurations (juce::Array<ChannelConfiguration>& configurations)
{
    if (configurations.size() < 2)
        return;
    // Of {2 in, 2 out} and {1 in, 2 out}, the second comes first.
    std::sort (configurations.begin(), configurations.end(),
               [] (const auto& a, const auto& b)
               { return a.numInputs != b.numInputs ? a.numInputs < b.numInputs : a.numOutputs < b.numOutputs; });
}

void StandalonePluginHolder::channelCounts (int& inputs, int& outputs) const
{
    // A given configuration overrides the processor's buses. Without one, the first input and
    // output bus count, and an absent bus or processor gives 0.
    if (!channelConfiguration.isEmpty())
    {
        inputs = channelConfiguration.getReference (0).numInputs;
        outputs = channelConfiguration.getReference (0).numOutputs;
        return;
    }
    inputs = outputs = 0;
    if (processor == nullptr)
        return;
    if (auto* bus = processor->getBus (true, 0))
        inputs = bus->getNumberOfChannels();
    if (auto* bus = processor->getBus (false, 0))
        outputs = bus->getNumberOfChannels();
}

void StandalonePluginHolder::createPlugin()
{
    // The processor's base constructor picks this type up, so it must be set before the factory
    // runs. It is reset afterwards so that processors created later are not marked as standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    processor = std::move (created);
    if (processor == nullptr)
        return;
    processor->disableNonMainBuses();
    // Provisional values, so that the processor has a rate and block size before a device runs;
    // player passes on the real ones when it starts.
    processor->setRateAndBufferSizeDetails (44100.0, 512);

    int inputs = 0, outputs = 0;
    channelCounts (inputs, outputs);
    // Sound can only run in a circle with both directions present: 1 in and 2 out counts, 0 in and
    // 2 out does not. The flag decides whether the mute controls and the window's bar are offered.
    processorHasPotentialFeedbackLoop = inputs > 0 && outputs > 0;
}

void StandalonePluginHolder::deletePlugin()
{
    // player must drop its pointer before the processor is destroyed, as the device thread may be
    // using it.
    player.setProcessor (nullptr);
    processor = nullptr;
}

void StandalonePluginHolder::init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    // Registered before the device opens, so audioDeviceAboutToStart reaches this object. The
    // empty identifier below stands for all enabled MIDI inputs.
    deviceManager.addAudioCallback (this);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName, options.get());

    if (settings != nullptr && processor != nullptr)
    {
        juce::MemoryBlock state;
        // Text that is empty or cannot be decoded is skipped, and the processor keeps its initial
        // state.
        if (state.fromBase64Encoding (settings->getValue ("filterState")) && state.getSize() > 0)
            processor->setStateInformation (state.getData(), (int)state.getSize());
    }

    // Comes last, so that no audio block runs through the processor while its state is being
    // restored.
    player.setProcessor (processor.get());
}

void StandalonePluginHolder::reloadAudioDeviceState (
    bool enableAudioInput, const juce::String& preferredDefaultDeviceName,
    const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions)
{
    std::unique_ptr<juce::XmlElement> savedState;
    if (settings != nullptr)
    {
        savedState = settings->getXmlValue ("audioSetup");
        // Without a stored choice the input starts muted, which prevents feedback on a first
        // start.
        shouldMuteInput.setValue (settings->getBoolValue ("shouldMuteInput", true));
    }
    // The device thread follows the value from here on (the listener's call comes later, async).
    muteInput = (bool)shouldMuteInput.getValue();

    // With enableAudioInput false, 0 inputs are requested whatever the processor could take. The
    // saved setup may be null, and the device manager then falls back on the preferred or default
    // device.
    int inputs = 0, outputs = 0;
    channelCounts (inputs, outputs);
    // A device that cannot be opened is chosen anew in the settings dialog; nothing is shown here.
    deviceManager.initialise (enableAudioInput ? inputs : 0, outputs, savedState.get(), true,
                              preferredDefaultDeviceName, preferredSetupOptions);
}

void StandalonePluginHolder::valueChanged (juce::Value& value)
{
    // Runs on the message thread; the device thread sees the new choice in a following block.
    muteInput = (bool)value.getValue();
}

void StandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                               int numInputChannels, float* const* outputChannelData,
                                                               int numOutputChannels, int numSamples,
                                                               const juce::AudioIODeviceCallbackContext& context)
{
    // Relaxed order is enough, because the flag announces no other data. It is read once, so one
    // block is either wholly muted or not at all.
    if (muteInput.load (std::memory_order_relaxed))
    {
        // A device that delivers more channels or samples than it announced gets no input at all
        // rather than reads beyond the silent buffer.
        if (numInputChannels <= emptyBuffer.getNumChannels() && numSamples <= emptyBuffer.getNumSamples())
        {
            // The device's input is const, so the pointers are exchanged instead of the samples.
            // The channel count stays as it was: with a buffer of 2 x 512, a block of 2 x 256
            // fits, while 2 x 1024 takes the other branch.
            emptyBuffer.clear();
            inputChannelData = emptyBuffer.getArrayOfReadPointers();
        }
        else
        {
            inputChannelData = nullptr;
            numInputChannels = 0;
        }
    }
    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData, numOutputChannels,
                                             numSamples, context);
}

void StandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // Sized here so that the callback never has to allocate. Only active channels are delivered,
    // so set bits are counted: a mask with bits 0 and 3 gives 2 channels.
    emptyBuffer.setSize (device->getActiveInputChannels().countNumberOfSetBits(),
                         device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();
    player.audioDeviceAboutToStart (device);
}

void StandalonePluginHolder::audioDeviceStopped()
{
    // player is stopped before the buffer is released, the reverse of the start.
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}

juce::Array<int> StandalonePluginHolder::settingsDialogChannelLimits() const
{
    // The minima start at the largest int so that the first real count replaces them. A
    // configuration of 1 in and 2 out with a processor whose default is 2 in and 2 out gives {1,
    // 2, 2, 2}.
    int minInputs = std::numeric_limits<int>::max(), maxInputs = 0;
    int minOutputs = std::numeric_limits<int>::max(), maxOutputs = 0;
    if (!channelConfiguration.isEmpty())
    {
        const auto& first = channelConfiguration.getReference (0);
        minInputs = first.numInputs;
        maxInputs = std::max (0, (int)first.numInputs);
        minOutputs = first.numOutputs;
        maxOutputs = std::max (0, (int)first.numOutputs);
    }
    if (processor != nullptr)
    {
        if (auto* bus = processor->getBus (true, 0))
        {
            // The default layout is used, so the limits do not change with the layout in use at
            // the moment.
            const int n = bus->getDefaultLayout().size();
            minInputs = std::min (minInputs, n);
            maxInputs = std::max (maxInputs, n);
        }
        if (auto* bus = processor->getBus (false, 0))
        {
            const int n = bus->getDefaultLayout().size();
            minOutputs = std::min (minOutputs, n);
            maxOutputs = std::max (maxOutputs, n);
        }
    }
    // When nothing supplied a count, the minimum is still the largest int and the maximum 0; this
    // brings both to 0.
    minInputs = std::min (minInputs, maxInputs);
    minOutputs = std::min (minOutputs, maxOutputs);
    return {minInputs, maxInputs, minOutputs, maxOutputs};
}

void StandalonePluginHolder::showAudioSettingsDialog()
{
    const auto limits = settingsDialogChannelLimits();
    // The order of limits matches the constructor's parameters. The dialog takes ownership of the
    // content, which keeps references to this holder and its device manager, so the holder must
    // outlive the dialog.
    auto* content = new SettingsComponent (*this, deviceManager, limits[0], limits[1], limits[2], limits[3]);
    content->setSize (500, 550);

    juce::DialogWindow::LaunchOptions o;
    o.content.setOwned (content);
    o.dialogTitle = "Audio/MIDI Settings";
    o.dialogBackgroundColour = content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    o.componentToCentreAround = nullptr;
    o.escapeKeyTriggersCloseButton = true;
    o.useNativeTitleBar = false;
    o.resizable = false;
    // Returns at once; the dialog runs on from the message loop.
    o.launchAsync();
}

// Without a processor the selector offers neither MIDI inputs nor a MIDI output. The last two
// arguments list channels singly and show the advanced options directly.
StandalonePluginHolder::SettingsComponent::SettingsComponent (StandalonePluginHolder& holder,
                                                              juce::AudioDeviceManager& manager,
                                                              int minAudioInputChannels, int maxAudioInputChannels,
                                                              int minAudioOutputChannels, int maxAudioOutputChannels)
    : owner (holder),
      deviceSelector (manager, minAudioInputChannels, maxAudioInputChannels, minAudioOutputChannels,
                      maxAudioOutputChannels, holder.getProcessor() != nullptr && holder.getProcessor()->acceptsMidi(),
                      holder.getProcessor() != nullptr && holder.getProcessor()->producesMidi(), false, false),
      shouldMuteLabel ("Feedback Loop:", "Feedback Loop:"), shouldMuteButton ("Mute audio input")
{
    setOpaque (true);
    shouldMuteButton.setClickingTogglesState (true);
    // The button and the holder share one value, so a click reaches valueChanged without a handler
    // here, and the button shows the current choice when the dialog opens.
    shouldMuteButton.getToggleStateValue().referTo (owner.shouldMuteInput);

    addAndMakeVisible (deviceSelector);
    // resized tests the same flag; the two must agree, or space would be kept for a button that is
    // not shown.
    if (owner.getProcessorHasPotentialFeedbackLoop())
    {
        addAndMakeVisible (shouldMuteButton);
        addAndMakeVisible (shouldMuteLabel);
        shouldMuteLabel.attachToComponent (&shouldMuteButton, true);
    }
}

StandalonePluginHolder::SettingsComponent::~SettingsComponent() = default;

void StandalonePluginHolder::SettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void StandalonePluginHolder::SettingsComponent::resized()
{
    auto r = getLocalBounds();
    if (owner.getProcessorHasPotentialFeedbackLoop())
    {
        const int itemHeight = deviceSelector.getItemHeight();
        const int width = getWidth();
        // The left 35 percent is room for the attached label. At width 500 and item height 24 the
        // button lies at (175, 12), 300 x 24, and the selector begins right below it at 36.
        shouldMuteButton.setBounds ((int)(0.35f * (float)width), itemHeight / 2, (int)(0.6f * (float)width),
                                    itemHeight);
        r.removeFromTop (std::min (itemHeight, r.getHeight()));
        r.removeFromTop (std::min (itemHeight / 2, r.getHeight()));
    }
    deviceSelector.setBounds (r);
}

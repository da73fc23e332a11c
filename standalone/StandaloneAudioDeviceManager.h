#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

// The device manager of the standalone program: any type registered for the process, then JUCE's
// platform types (ALSA and JACK here). Nothing registers one in the program; tests register a
// device that runs without sound hardware, first so that a first start picks it. Message thread only.
class StandaloneAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    using TypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType>()>;

    static std::vector<TypeFactory>& extraTypes()
    {
        static std::vector<TypeFactory> factories;
        return factories;
    }

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        for (const auto& make : extraTypes())
            if (auto type = make())
                types.add (type.release());
        juce::AudioDeviceManager::createAudioDeviceTypes (types);
    }
};

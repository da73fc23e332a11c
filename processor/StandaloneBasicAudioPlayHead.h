#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Vantor::juce_ext
{
// The standalone program's play head: reports a tempo only (120 BPM until the preset's tempo sets
// another). One per process (getInstance). Real time: getPosition and setTempo are wait-free.
class StandaloneBasicAudioPlayHead : public juce::AudioPlayHead
{
public:
    static StandaloneBasicAudioPlayHead& getInstance()
    {
        static StandaloneBasicAudioPlayHead instance;
        return instance;
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo.load (std::memory_order_relaxed));
        return info;
    }

    void setTempo (double bpm) noexcept { tempo.store (bpm, std::memory_order_relaxed); }
    double getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }

private:
    StandaloneBasicAudioPlayHead() = default;
    std::atomic<double> tempo{120.0};
};
} // namespace Vantor::juce_ext

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The pages' access to the processor's host parameters: normalised values read afresh on every
// refresh (the views keep no copies) and writes that notify the host. Message thread only.
namespace ViewParameters
{
inline juce::AudioProcessorParameter* parameter (juce::AudioProcessor& processor, int index)
{
    return processor.getParameters()[index];
}

// The normalised value; 0 for an index the processor does not have.
inline float value (juce::AudioProcessor& processor, int index)
{
    auto* p = parameter (processor, index);
    return p != nullptr ? p->getValue() : 0.0f;
}

inline float clampedValue (juce::AudioProcessor& processor, int index)
{
    return juce::jlimit (0.0f, 1.0f, value (processor, index));
}

inline bool isOn (juce::AudioProcessor& processor, int index)
{
    return value (processor, index) >= 0.5f;
}

// One change gesture: begin, set with host notification, end.
inline void write (juce::AudioProcessor& processor, int index, float newValue)
{
    if (auto* p = parameter (processor, index))
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (newValue);
        p->endChangeGesture();
    }
}

// A host-notified write without a gesture of its own (link copies).
inline void writeWithoutGesture (juce::AudioProcessor& processor, int index, float newValue)
{
    if (auto* p = parameter (processor, index))
        p->setValueNotifyingHost (newValue);
}
} // namespace ViewParameters

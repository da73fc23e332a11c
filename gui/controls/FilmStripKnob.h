#pragma once

#include "gui/controls/SliderMidiAware.h"

// A rotary knob drawn as one frame of a vertical film strip, chosen by its value: frame
// min(int(frames x p), frames - 1) for the value's proportion p, counted from the end when reversed.
// Sized to one frame at construction; the frame is scaled to the current size. Message thread only.
class FilmStripKnob : public SliderMidiAware
{
public:
    FilmStripKnob (const juce::Image& strip, int frames, bool reversed, const juce::String& name);

    int getFrameIndex() const;
    int getNumFrames() const noexcept { return frameCount; }
    juce::Rectangle<int> getFrameSource() const;

    void paint (juce::Graphics&) override;

private:
    juce::Image strip;
    std::int32_t frameCount;
    std::int32_t frameWidth;
    std::int32_t frameHeight;
    bool reversed;
};

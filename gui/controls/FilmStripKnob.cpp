/*
 * Turns the slider's value into a frame number, the number into a source rectangle in the strip,
 * and stretches that rectangle over the component. No frame number is stored, so each paint reads
 * the value and range afresh.
 */
#include "gui/controls/FilmStripKnob.h"

#include <algorithm>

// A frame count below one is taken as one, which keeps the height division from dividing by zero.
FilmStripKnob::FilmStripKnob (const juce::Image& image, int frames, bool isReversed, const juce::String& name)
    : SliderMidiAware (juce::Slider::RotaryVerticalDrag, name), strip (image), frameCount (std::max (1, frames)),
      frameWidth (image.getWidth()), frameHeight (image.getHeight() / std::max (1, frames)), reversed (isReversed)
{
    setSize (frameWidth, frameHeight);
}

int FilmStripKnob::getFrameIndex() const
{
    const double span = getMaximum() - getMinimum();
    const double p = span > 0.0 ? (getValue() - getMinimum()) / span : 0.0;
    // With 64 frames, p = 0.5 gives 32 and p = 1 gives 64, which the clamp brings back to 63;
    // reversed, these become 31 and 0.
    int index = std::clamp ((int)(frameCount * p), 0, frameCount - 1);
    if (reversed)
        index = frameCount - 1 - index;
    return index;
}

juce::Rectangle<int> FilmStripKnob::getFrameSource() const
{
    return {0, getFrameIndex() * frameHeight, frameWidth, frameHeight};
}

void FilmStripKnob::paint (juce::Graphics& g)
{
    if (!strip.isValid() || frameHeight < 1)
        return;
    const auto source = getFrameSource();
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImage (strip, 0, 0, getWidth(), getHeight(), source.getX(), source.getY(), source.getWidth(),
                 source.getHeight());
}

#pragma once

#include "gui/controls/MidiConfigurableControl.h"

#include <vector>

// A button drawn by the look-and-feel with the current image of a list over it; the first image
// added sizes the button. No image is drawn while the index is outside the list.
class MultiIconButton : public juce::TextButton, public MidiConfigurableControl
{
public:
    MultiIconButton (float scale, const juce::String& name);

    void addImage (const juce::Image& image);
    // Indices outside the list are ignored.
    void setImageIndex (std::int32_t index);
    // Negative scales are ignored.
    void setImageScale (float scale);
    std::int32_t getImageIndex() const noexcept { return index; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::vector<juce::Image> images;
    std::int32_t index = -1;
    float scale;
};

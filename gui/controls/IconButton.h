#pragma once

#include "gui/controls/MidiConfigurableControl.h"

// A button drawn by the look-and-feel with an image over it, centred and scaled by the image scale
// inside the button; sized to the image at construction. A null image shows only the button.
class IconButton : public juce::TextButton, public MidiConfigurableControl
{
public:
    IconButton (const juce::Image& image, float scale, const juce::String& name);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Where an image of a (w x h) button with this scale is drawn.
    static juce::Rectangle<float> imageArea (int width, int height, float scale);
    static void drawImageCentred (juce::Graphics&, const juce::Image&, int width, int height, float scale);

private:
    juce::Image image;
    float scale;
};

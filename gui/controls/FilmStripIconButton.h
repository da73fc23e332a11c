#pragma once

#include "gui/controls/MidiConfigurableControl.h"

// A toggling button drawn by the look-and-feel with one half of a two-frame strip over it: the upper
// half while off, the lower while on, centred and scaled. Sized to one half at construction.
class FilmStripIconButton : public juce::TextButton, public MidiConfigurableControl
{
public:
    FilmStripIconButton (const juce::Image& strip, float scale, const juce::String& name);

    juce::Image getCurrentImage() const;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Image strip;
    float scale;
};

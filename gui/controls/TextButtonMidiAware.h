#pragma once

#include "gui/controls/MidiConfigurableControl.h"

// A text button drawn by the look-and-feel, with a learn menu. Message thread only.
class TextButtonMidiAware : public juce::TextButton, public MidiConfigurableControl
{
public:
    explicit TextButtonMidiAware (const juce::String& name);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window shown while a MIDI learn waits: "Cancel" (result 1, Escape) or a click anywhere else
// ends it. Message thread only.
class MidiLearnAlertWindow : public juce::AlertWindow
{
public:
    MidiLearnAlertWindow();
    void inputAttemptWhenModal() override;
};

// The footers' scale for controls built at their bitmaps' full (double) size.
const juce::AffineTransform& getHalfScaleTransform();

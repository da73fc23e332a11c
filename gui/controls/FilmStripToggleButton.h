#pragma once

#include "gui/controls/MidiConfigurableControl.h"

// A toggle button drawn only as a frame of a two-frame strip (0 off, 1 on; swapped when inverted),
// stretched over the whole button. With follow-press it shows frame 1 while pressed instead. Without
// a strip it is 0 x 0 and draws nothing.
class FilmStripToggleButton : public juce::ToggleButton, public MidiConfigurableControl
{
public:
    FilmStripToggleButton (const juce::Image& strip, bool inverted, const juce::String& name);

    void setFollowsPress (bool follows) noexcept { followPress = follows; }
    int getFrameIndex (bool down) const;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Image strip;
    std::int32_t frameWidth;
    std::int32_t frameHeight;
    bool inverted;
    bool followPress = false;
};

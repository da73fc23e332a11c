#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A stepped level bar: the level is rounded to 1 / steps and limited to 0..1, and only the strip
// between the old and the new level is repainted. Fed from the editor's refresh; message thread.
class VectorVerticalMeter : public juce::Component
{
public:
    VectorVerticalMeter (juce::Colour fill, juce::Colour empty, int steps, const juce::String& name);

    virtual void setLevel (float level);
    void setFillFromTop (bool fromTop) noexcept { fillFromTop = fromTop; }

    double getRawLevel() const noexcept { return rawLevel; }
    double getShownLevel() const noexcept { return shownLevel; }
    // The area that a change from one shown level to another repaints in a (width x height) meter.
    static juce::Rectangle<int> changedArea (double from, double to, int width, int height, bool fromTop);

    void paint (juce::Graphics&) override;

private:
    bool fillFromTop = false;
    double rawLevel = 0.0;
    double shownLevel = 0.0;
    juce::Colour fillColour;
    juce::Colour emptyColour;
    juce::Colour clipColour{255, 0, 0};
    juce::NormalisableRange<double> range;
};

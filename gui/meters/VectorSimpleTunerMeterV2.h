#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tuner's needle: a dot on a capsule, 0.5 meaning in tune; the value is rounded to 1 / steps.
// The dot stops half the meter's height from either end. Message thread only.
class VectorSimpleTunerMeterV2 : public juce::Component
{
public:
    VectorSimpleTunerMeterV2 (juce::Colour dot, int steps, const juce::String& name);

    void setValue (float value);
    void setBackgroundColour (juce::Colour colour) { backgroundColour = colour; }
    void setOutlineColour (juce::Colour colour) { outlineColour = colour; }

    float getShownValue() const noexcept { return shownValue; }
    juce::Rectangle<float> getReferenceArea() const;
    juce::Rectangle<float> getDotArea() const;
    bool isDotInTune() const;

    void paint (juce::Graphics&) override;

private:
    float value = 0.0f;
    float shownValue = 0.0f;
    juce::Colour dotColour;
    juce::Colour inTuneColour{50, 205, 50};
    juce::Colour outlineColour{juce::Colours::white};
    juce::Colour backgroundColour{juce::Colours::black};
    juce::NormalisableRange<float> range;
};

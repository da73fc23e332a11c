/*
 * Shows a value as a dot that runs along a rounded bar past a fixed circle in the middle, and
 * changes the dot's colour when the two meet closely enough. setValue snaps the value to a step
 * and repaints only if the snapped value changed. The geometry is worked out from the current size
 * at each paint.
 */
#include "gui/meters/VectorSimpleTunerMeterV2.h"

#include <algorithm>

VectorSimpleTunerMeterV2::VectorSimpleTunerMeterV2 (juce::Colour dot, int steps, const juce::String& name)
    : juce::Component (name), dotColour (dot), range (0.0f, 1.0f, 1.0f / (float)std::max (1, steps))
{
    setOpaque (false);
}

void VectorSimpleTunerMeterV2::setValue (float newValue)
{
    value = newValue;
    // With 10 steps, 0.34 is shown as 0.3, while value keeps the raw number.
    const float s = std::clamp (range.snapToLegalValue (std::clamp (newValue, 0.0f, 1.0f)), 0.0f, 1.0f);
    if (s != shownValue)
    {
        shownValue = s;
        repaint();
    }
}

juce::Rectangle<float> VectorSimpleTunerMeterV2::getReferenceArea() const
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float d = 0.95f * h;
    return {w / 2.0f - d / 2.0f, h / 2.0f - d / 2.0f, d, d};
}

juce::Rectangle<float> VectorSimpleTunerMeterV2::getDotArea() const
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float d = 0.95f * h;
    const float lowest = (float)(getHeight() / 2);
    const float highest = (float)(getWidth() - getHeight() / 2);
    // Holds the dot inside the ends: at 200 x 20, a shown value of 0.02 would centre it at 4, and
    // it stays at 10. The inner max keeps the clamp's bounds in order when the component is
    // narrower than high.
    const float centre = std::clamp (shownValue * w, lowest, std::max (lowest, highest));
    return {centre - d / 2.0f, h / 2.0f - d / 2.0f, d, d};
}

bool VectorSimpleTunerMeterV2::isDotInTune() const
{
    // At 200 x 20 the areas overlap from about 0.41 to 0.59, so the fixed limits decide; on a much
    // wider meter the overlap is the tighter test.
    return getDotArea().intersects (getReferenceArea()) && shownValue > 0.45f && shownValue < 0.55f;
}

void VectorSimpleTunerMeterV2::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds, bounds.getHeight() / 2.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (bounds, bounds.getHeight() / 2.0f, 1.0f);

    g.setColour (isDotInTune() ? inTuneColour : dotColour);
    g.fillEllipse (getDotArea());
    // Always white, whatever the outline colour.
    g.setColour (juce::Colours::white);
    g.drawEllipse (getReferenceArea(), 1.0f);
}

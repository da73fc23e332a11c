/*
 * Turns an incoming level into a stepped bar and repaints no more rows than the change touches.
 * setLevel rounds the level and stores it, changedArea finds the rows to redraw, and paint later
 * draws the two colours from the stored level. changedArea and paint must agree on the fill
 * direction.
 */
#include "gui/meters/VectorVerticalMeter.h"

#include <algorithm>
#include <cmath>

VectorVerticalMeter::VectorVerticalMeter (juce::Colour fill, juce::Colour empty, int steps, const juce::String& name)
    : juce::Component (name), fillColour (fill), emptyColour (empty), range (0.0, 1.0, 1.0 / std::max (1, steps))
{
    // JUCE skips what lies behind an opaque component, so both colours that paint fills with must
    // be opaque.
    setOpaque (fill.isOpaque() && empty.isOpaque() && clipColour.isOpaque());
}

juce::Rectangle<int> VectorVerticalMeter::changedArea (double from, double to, int width, int height, bool fromTop)
{
    const double h = (double)height;
    const double t = fromTop ? std::min (from, to) : 1.0 - std::max (from, to);
    const double y = h * t - 0.5;
    const int top = (int)std::lround (y);
    const int bottom = (int)std::lround (y + std::abs (to - from) * h + 1.0);
    return {0, top, width, bottom - top};
}

void VectorVerticalMeter::setLevel (float level)
{
    rawLevel = level;
    const double a = std::clamp (range.snapToLegalValue (std::clamp ((double)level, 0.0, 1.0)), 0.0, 1.0);
    // Exact comparison works because both values come from the same rounding.
    if (a == shownLevel)
        return;
    // Must run before shownLevel changes, as the area spans the old and the new level.
    repaint (changedArea (shownLevel, a, getWidth(), getHeight(), fillFromTop));
    shownLevel = a;
}

void VectorVerticalMeter::paint (juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float a = (float)shownLevel;
    if (a <= 0.0f)
    {
        g.fillAll (emptyColour);
        return;
    }
    if (a >= 1.0f)
    {
        g.fillAll (fillColour);
        return;
    }
    if (fillFromTop)
    {
        g.setColour (fillColour);
        g.fillRect (0.0f, 0.0f, w, a * h);
        g.setColour (emptyColour);
        g.fillRect (0.0f, a * h, w, (1.0f - a) * h);
    }
    else
    {
        g.setColour (emptyColour);
        g.fillRect (0.0f, 0.0f, w, (1.0f - a) * h);
        g.setColour (fillColour);
        g.fillRect (0.0f, (1.0f - a) * h, w, a * h);
    }
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shared materials of the product's art: one light (top left), one ground, one set of metals,
// lamps and knobs. Everything random is seeded, so every run draws the same pixels.
namespace Art
{
const juce::Colour groundTop (0xff1e2024);
const juce::Colour groundBottom (0xff141517);
const juce::Colour amber (0xffffb000);
const juce::Colour red (0xffff3b30);
const juce::Colour cyan (0xff3fd0ff);
const juce::Colour ink (0xffdfe2e6);    // printed labels and glyphs
const juce::Colour inkDim (0xff7d838b); // unlit glyphs

juce::Image blank (int width, int height);
// The frame of a strip, so a frame's drawing can use its own coordinates.
juce::Image stackFrames (const std::vector<juce::Image>& frames);
// Draws at twice the size and halves it, for smooth edges.
juce::Image supersampled (int width, int height, const std::function<void (juce::Graphics&, float size)>& draw);

void ground (juce::Graphics&, juce::Rectangle<float> area);
void softShadow (juce::Graphics&, juce::Rectangle<float> area, float radius, float spread, float alpha);
void softShadowEllipse (juce::Graphics&, juce::Rectangle<float> area, float spread, float alpha);
void brushedMetal (juce::Graphics&, juce::Rectangle<float> area, float radius, juce::Colour base, int seed);
void bevel (juce::Graphics&, juce::Rectangle<float> area, float radius, float width);
void screw (juce::Graphics&, juce::Point<float> centre, float radius, float slotAngle);
void lamp (juce::Graphics&, juce::Point<float> centre, float radius, juce::Colour colour, bool on);
void text (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
           juce::Justification justification = juce::Justification::centred);

struct KnobStyle
{
    juce::Colour cap{0xff2a2d32};
    juce::Colour skirt{0xff17181b};
    juce::Colour pointer{0xfff2f2f2};
    bool scale = true; // fixed scale ticks around the skirt
};
// One knob frame of a (size x size) image at the angle (radians, clockwise from twelve o'clock).
void knob (juce::Graphics&, float size, float angle, const KnobStyle& style);
// The knob angle of frame i of n: -135 to +135 degrees.
float knobAngle (int frame, int frames);
} // namespace Art

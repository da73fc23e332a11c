#include "tools/art/Materials.h"

#include "gui/RigloftLookAndFeel.h"

#include <cmath>

namespace Art
{
juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Image stackFrames (const std::vector<juce::Image>& frames)
{
    const int w = frames.front().getWidth();
    const int h = frames.front().getHeight();
    auto strip = blank (w, h * (int)frames.size());
    juce::Graphics g (strip);
    for (size_t i = 0; i < frames.size(); ++i)
        g.drawImageAt (frames[i], 0, (int)i * h);
    return strip;
}

juce::Image supersampled (int width, int height, const std::function<void (juce::Graphics&, float)>& draw)
{
    auto big = blank (width * 2, height * 2);
    {
        juce::Graphics g (big);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        draw (g, (float)width);
    }
    auto small = blank (width, height);
    juce::Image::BitmapData src (big, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (small, juce::Image::BitmapData::writeOnly);
    // A plain 2 x 2 box filter over premultiplied pixels: exact and the same on every machine.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const auto* p = src.getPixelPointer (2 * x + dx, 2 * y + dy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            auto* q = dst.getPixelPointer (x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = (juce::uint8) ((sum[c] + 2) / 4);
        }
    return small;
}

void ground (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill (juce::ColourGradient::vertical (groundTop, area.getY(), groundBottom, area.getBottom()));
    g.fillRect (area);
}

void softShadow (juce::Graphics& g, juce::Rectangle<float> area, float radius, float spread, float alpha)
{
    const int steps = std::max (4, (int)spread);
    const auto offset = area.translated (spread * 0.25f, spread * 0.4f);
    for (int i = steps; i >= 1; --i)
    {
        const float grow = spread * (float)i / (float)steps;
        g.setColour (
            juce::Colours::black.withAlpha (alpha / (float)steps * 1.6f * (1.0f - (float)(i - 1) / (float)steps)));
        g.fillRoundedRectangle (offset.expanded (grow), radius + grow);
    }
}

void softShadowEllipse (juce::Graphics& g, juce::Rectangle<float> area, float spread, float alpha)
{
    const int steps = std::max (4, (int)spread);
    const auto offset = area.translated (spread * 0.2f, spread * 0.35f);
    for (int i = steps; i >= 1; --i)
    {
        const float grow = spread * (float)i / (float)steps;
        g.setColour (
            juce::Colours::black.withAlpha (alpha / (float)steps * 1.6f * (1.0f - (float)(i - 1) / (float)steps)));
        g.fillEllipse (offset.expanded (grow));
    }
}

void brushedMetal (juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour base, int seed)
{
    juce::Graphics::ScopedSaveState save (g);
    juce::Path clip;
    clip.addRoundedRectangle (area, radius);
    g.reduceClipRegion (clip);
    g.setGradientFill (
        juce::ColourGradient::vertical (base.brighter (0.18f), area.getY(), base.darker (0.25f), area.getBottom()));
    g.fillRect (area);
    juce::Random random (seed);
    for (float y = area.getY(); y < area.getBottom(); y += 1.0f)
    {
        const float a = random.nextFloat() * 0.07f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (a));
        g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.fillRect (area.getX() + radius * 0.5f, area.getY() + 0.5f, area.getWidth() - radius, 1.0f);
}

void bevel (juce::Graphics& g, juce::Rectangle<float> area, float radius, float width)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.28f), area.getX(), area.getY(),
                                             juce::Colours::black.withAlpha (0.45f), area.getRight(), area.getBottom(),
                                             false));
    g.drawRoundedRectangle (area.reduced (width * 0.5f), radius, width);
}

void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre);
    softShadowEllipse (g, head, radius * 0.5f, 0.5f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc9ccd1), head.getX(), head.getY(),
                                             juce::Colour (0xff4a4d52), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (head, radius * 0.1f);
    juce::Path slot;
    slot.addRectangle (-radius * 0.75f, -radius * 0.12f, radius * 1.5f, radius * 0.24f);
    g.setColour (juce::Colour (0xff26282c));
    g.fillPath (slot, juce::AffineTransform::rotation (slotAngle).translated (centre));
}

void lamp (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool on)
{
    const auto lens = juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre);
    // Bezel
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5e64), lens.getX(), lens.getY(),
                                             juce::Colour (0xff101113), lens.getRight(), lens.getBottom(), false));
    g.fillEllipse (lens.expanded (radius * 0.28f));
    if (on)
    {
        g.setColour (colour.withAlpha (0.25f));
        g.fillEllipse (lens.expanded (radius * 1.1f));
        g.setColour (colour.withAlpha (0.18f));
        g.fillEllipse (lens.expanded (radius * 0.6f));
        juce::ColourGradient light (juce::Colours::white.interpolatedWith (colour, 0.15f), centre.x - radius * 0.2f,
                                    centre.y - radius * 0.25f, colour, centre.x + radius, centre.y + radius, true);
        light.addColour (0.6, colour.brighter (0.2f));
        g.setGradientFill (light);
        g.fillEllipse (lens);
    }
    else
    {
        juce::ColourGradient dark (colour.darker (2.2f).withSaturation (0.5f), centre.x - radius * 0.3f,
                                   centre.y - radius * 0.3f, juce::Colour (0xff0c0d0e), centre.x + radius,
                                   centre.y + radius, true);
        g.setGradientFill (dark);
        g.fillEllipse (lens);
    }
    // Glass highlight
    g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.22f));
    g.fillEllipse (juce::Rectangle<float> (radius * 0.8f, radius * 0.5f)
                       .withCentre ({centre.x - radius * 0.25f, centre.y - radius * 0.45f}));
}

void text (juce::Graphics& g, const juce::String& string, juce::Rectangle<float> area, float height,
           juce::Colour colour, juce::Justification justification)
{
    auto font = juce::Font (RigloftLookAndFeel::getSemiBoldTypeface()).withHeight (height);
    font.setExtraKerningFactor (0.02f);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (string, area, justification, false);
}

float knobAngle (int frame, int frames)
{
    const float t = frames > 1 ? (float)frame / (float)(frames - 1) : 0.0f;
    return juce::degreesToRadians (-135.0f + 270.0f * t);
}

void knob (juce::Graphics& g, float size, float angle, const KnobStyle& style)
{
    const juce::Point<float> c (size * 0.5f, size * 0.5f);
    const float rSkirt = size * 0.40f;
    const float rCap = size * 0.29f;

    if (style.scale)
    {
        // Fixed scale: eleven ticks on a 270-degree arc, the ends a little longer.
        for (int i = 0; i <= 10; ++i)
        {
            const float a = knobAngle (i, 11);
            const bool end = i == 0 || i == 10;
            const float r0 = size * 0.445f;
            const float r1 = size * (end ? 0.495f : 0.48f);
            juce::Line<float> tick (c.getPointOnCircumference (r0, a), c.getPointOnCircumference (r1, a));
            g.setColour (ink.withAlpha (end ? 0.8f : 0.5f));
            g.drawLine (tick, size * 0.012f);
        }
    }

    // The shadow stays where the light puts it, whatever the angle.
    softShadowEllipse (g, juce::Rectangle<float> (2 * rSkirt, 2 * rSkirt).withCentre (c), size * 0.05f, 0.65f);

    // Skirt: dark ring with knurls and a printed index line, turning with the cap.
    const auto skirt = juce::Rectangle<float> (2 * rSkirt, 2 * rSkirt).withCentre (c);
    g.setGradientFill (juce::ColourGradient (style.skirt.brighter (0.5f), skirt.getX(), skirt.getY(),
                                             style.skirt.darker (0.6f), skirt.getRight(), skirt.getBottom(), false));
    g.fillEllipse (skirt);
    for (int i = 0; i < 48; ++i)
    {
        const float a = angle + juce::MathConstants<float>::twoPi * (float)i / 48.0f;
        // Knurls lit by the fixed light: brighter facing the top left.
        const float facing = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
        g.setColour (juce::Colours::white.withAlpha (0.04f + 0.12f * facing));
        g.drawLine (juce::Line<float> (c.getPointOnCircumference (rSkirt * 0.86f, a),
                                       c.getPointOnCircumference (rSkirt * 0.99f, a)),
                    size * 0.008f);
    }
    g.setColour (style.pointer.withAlpha (0.85f));
    g.drawLine (juce::Line<float> (c.getPointOnCircumference (rSkirt * 0.80f, angle),
                                   c.getPointOnCircumference (rSkirt * 0.99f, angle)),
                size * 0.022f);

    // Cap: rim, spun top with a fixed highlight, pointer line.
    const auto cap = juce::Rectangle<float> (2 * rCap, 2 * rCap).withCentre (c);
    softShadowEllipse (g, cap, size * 0.02f, 0.5f);
    g.setGradientFill (juce::ColourGradient (style.cap.brighter (0.9f), cap.getX(), cap.getY(), style.cap.darker (0.8f),
                                             cap.getRight(), cap.getBottom(), false));
    g.fillEllipse (cap);
    const auto top = cap.reduced (rCap * 0.1f);
    juce::ColourGradient spun (style.cap.brighter (0.55f), c.x - rCap * 0.45f, c.y - rCap * 0.5f,
                               style.cap.darker (0.35f), c.x + rCap, c.y + rCap, true);
    g.setGradientFill (spun);
    g.fillEllipse (top);
    for (int i = 1; i < 14; ++i)
    {
        const float r = top.getWidth() * 0.5f * (float)i / 14.0f;
        g.setColour (((i % 2) != 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.035f));
        g.drawEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c), size * 0.006f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillEllipse (
        juce::Rectangle<float> (rCap * 0.9f, rCap * 0.55f).withCentre ({c.x - rCap * 0.32f, c.y - rCap * 0.42f}));

    juce::Path pointer;
    const float w = size * 0.03f;
    pointer.addRoundedRectangle (-w * 0.5f, -rCap * 0.92f, w, rCap * 0.62f, w * 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (pointer,
                juce::AffineTransform::rotation (angle).translated (c.translated (size * 0.004f, size * 0.006f)));
    g.setColour (style.pointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (c));
}
} // namespace Art

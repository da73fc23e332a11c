#include "tools/art/CommonsArt.h"

#include "gui/RigloftLookAndFeel.h"
#include "tools/art/EditorFrame.h"
#include "tools/art/Materials.h"

#include <cmath>

namespace Art
{
namespace
{
using juce::Graphics;
using juce::Path;
using juce::Rectangle;

const float pi = juce::MathConstants<float>::pi;

juce::Image knobStrip (int size, int frames, const KnobStyle& style)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < frames; ++i)
        images.push_back (
            supersampled (size, size, [&] (Graphics& g, float s) { knob (g, s, knobAngle (i, frames), style); }));
    return stackFrames (images);
}

// A glyph with a dark drop below it, in the light's direction.
void glyph (Graphics& g, const Path& path, juce::Colour colour, float drop)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (path, juce::AffineTransform::translation (drop * 0.5f, drop));
    g.setColour (colour);
    g.fillPath (path);
}

Path chevron (Rectangle<float> box, bool right)
{
    Path p;
    const float w = box.getWidth();
    p.startNewSubPath (box.getX() + w * 0.62f, box.getY() + w * 0.22f);
    p.lineTo (box.getX() + w * 0.34f, box.getCentreY());
    p.lineTo (box.getX() + w * 0.62f, box.getBottom() - w * 0.22f);
    Path stroked;
    juce::PathStrokeType (w * 0.11f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, p);
    if (right)
        stroked.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, box.getCentreX(), box.getCentreY()));
    return stroked;
}

juce::Image stepIcon (bool right)
{
    return supersampled (48, 48,
                         [right] (Graphics& g, float s) {
                             glyph (g, chevron ({0, 0, s, s}, right), ink, s * 0.03f);
                         });
}

juce::Image resizeIcon()
{
    return supersampled (72, 72,
                         [] (Graphics& g, float s)
                         {
                             Path p;
                             const float a = s * 0.24f, b = s * 0.76f;
                             p.startNewSubPath (a, b);
                             p.lineTo (b, a);
                             Path heads;
                             heads.addTriangle (b, a, b - s * 0.2f, a, b, a + s * 0.2f);
                             heads.addTriangle (a, b, a + s * 0.2f, b, a, b - s * 0.2f);
                             Path stroked;
                             juce::PathStrokeType (s * 0.06f, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded)
                                 .createStrokedPath (stroked, p);
                             stroked.addPath (heads);
                             glyph (g, stroked, ink, s * 0.025f);
                         });
}

Path gearPath (juce::Point<float> c, float r, int teeth)
{
    Path p;
    for (int i = 0; i < teeth * 4; ++i)
    {
        const float a = 2.0f * pi * (float)i / (float)(teeth * 4);
        const bool outer = (i % 4) == 1 || (i % 4) == 2;
        const auto pt = c.getPointOnCircumference (outer ? r : r * 0.78f, a);
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    p.closeSubPath();
    p.addEllipse (Rectangle<float> (r * 0.72f, r * 0.72f).withCentre (c));
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Image gearIcon()
{
    return supersampled (48, 48,
                         [] (Graphics& g, float s) {
                             glyph (g, gearPath ({s * 0.5f, s * 0.5f}, s * 0.4f, 8), ink, s * 0.03f);
                         });
}

juce::Image closeIcon()
{
    return supersampled (56, 56,
                         [] (Graphics& g, float s)
                         {
                             Path p;
                             p.addLineSegment ({s * 0.28f, s * 0.28f, s * 0.72f, s * 0.72f}, s * 0.09f);
                             p.addLineSegment ({s * 0.72f, s * 0.28f, s * 0.28f, s * 0.72f}, s * 0.09f);
                             Path rounded = p.createPathWithRoundedCorners (s * 0.02f);
                             glyph (g, rounded, ink, s * 0.03f);
                         });
}

void cutGlyph (Path& shape, const juce::String& character, Rectangle<float> box)
{
    juce::GlyphArrangement arrangement;
    arrangement.addFittedText (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (box.getHeight()),
                               character, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               juce::Justification::centred, 1);
    arrangement.createPath (shape);
    shape.setUsingNonZeroWinding (false);
}

juce::Image warningIcon()
{
    return supersampled (64, 64,
                         [] (Graphics& g, float s)
                         {
                             Path t;
                             t.addTriangle (s * 0.5f, s * 0.08f, s * 0.94f, s * 0.88f, s * 0.06f, s * 0.88f);
                             t = t.createPathWithRoundedCorners (s * 0.08f);
                             g.setColour (juce::Colours::black.withAlpha (0.5f));
                             g.fillPath (t, juce::AffineTransform::translation (s * 0.015f, s * 0.03f));
                             g.setGradientFill (juce::ColourGradient::vertical (amber.brighter (0.25f), s * 0.1f,
                                                                                amber.darker (0.35f), s * 0.9f));
                             g.fillPath (t);
                             Path mark;
                             cutGlyph (mark, "!", {s * 0.3f, s * 0.34f, s * 0.4f, s * 0.5f});
                             g.setColour (juce::Colour (0xff1a1b1d));
                             g.fillPath (mark);
                         });
}

juce::Image infoIcon()
{
    return supersampled (
        56, 56,
        [] (Graphics& g, float s)
        {
            const auto disc = Rectangle<float> (s * 0.84f, s * 0.84f).withCentre ({s * 0.5f, s * 0.5f});
            softShadowEllipse (g, disc, s * 0.04f, 0.5f);
            g.setGradientFill (juce::ColourGradient::vertical (cyan.brighter (0.2f), disc.getY(), cyan.darker (0.6f),
                                                               disc.getBottom()));
            g.fillEllipse (disc);
            Path mark;
            cutGlyph (mark, "i", disc.reduced (s * 0.16f));
            g.setColour (juce::Colour (0xff101214));
            g.fillPath (mark);
        });
}

// A square metal pad with a lamp at its top edge and a glyph below: the footer's module switches.
using GlyphDrawer = std::function<void (Graphics&, Rectangle<float> box, juce::Colour colour)>;

juce::Image padStrip (int size, const GlyphDrawer& drawGlyph, juce::Colour lampColour, int seed, bool withLamp = true)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const auto pad = Rectangle<float> (s, s).reduced (s * 0.1f);
                const float radius = s * 0.12f;
                softShadow (g, pad, radius, s * 0.06f, 0.5f);
                brushedMetal (g, pad, radius, juce::Colour (0xff34373c), seed);
                bevel (g, pad, radius, s * 0.02f);
                const auto well = pad.reduced (s * 0.05f);
                g.setColour (juce::Colours::black.withAlpha (on != 0 ? 0.18f : 0.32f));
                g.fillRoundedRectangle (well, radius * 0.7f);
                auto box = withLamp ? well.withTrimmedTop (well.getHeight() * 0.28f).reduced (well.getWidth() * 0.16f)
                                    : well.reduced (well.getWidth() * 0.14f);
                drawGlyph (g, box, on != 0 ? ink : inkDim);
                if (withLamp)
                    lamp (g, {pad.getCentreX(), well.getY() + well.getHeight() * 0.15f}, s * 0.045f, lampColour,
                          on != 0);
            }));
    return stackFrames (frames);
}

Path strokeOf (const Path& p, float width)
{
    Path stroked;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, p);
    return stroked;
}

void tunerGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    // A tuning fork, fitted to the box's height.
    const float h = b.getHeight() * 1.25f;
    const float top = b.getCentreY() - h * 0.5f;
    const float cx = b.getCentreX();
    const float half = h * 0.17f;
    Path p;
    p.startNewSubPath (cx - half, top);
    p.lineTo (cx - half, top + h * 0.36f);
    p.quadraticTo (cx - half, top + h * 0.56f, cx, top + h * 0.56f);
    p.quadraticTo (cx + half, top + h * 0.56f, cx + half, top + h * 0.36f);
    p.lineTo (cx + half, top);
    p.startNewSubPath (cx, top + h * 0.56f);
    p.lineTo (cx, top + h);
    glyph (g, strokeOf (p, h * 0.09f), colour, h * 0.03f);
    g.setColour (colour);
    g.fillEllipse (Rectangle<float> (h * 0.12f, h * 0.12f).withCentre ({cx, top + h}));
}

void stompGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto body = Rectangle<float> (w * 0.6f, w * 0.86f).withCentre (b.getCentre());
    Path p;
    p.addRoundedRectangle (body, w * 0.08f);
    p.addEllipse (
        Rectangle<float> (w * 0.22f, w * 0.22f).withCentre ({body.getCentreX(), body.getBottom() - w * 0.22f}));
    p.addEllipse (
        Rectangle<float> (w * 0.12f, w * 0.12f).withCentre ({body.getX() + w * 0.17f, body.getY() + w * 0.16f}));
    p.addEllipse (
        Rectangle<float> (w * 0.12f, w * 0.12f).withCentre ({body.getRight() - w * 0.17f, body.getY() + w * 0.16f}));
    p.setUsingNonZeroWinding (false);
    glyph (g, p, colour, w * 0.03f);
}

void ampGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto head = Rectangle<float> (w, w * 0.62f).withCentre (b.getCentre());
    Path p;
    p.addRoundedRectangle (head, w * 0.07f);
    const auto face = head.reduced (w * 0.08f);
    p.addRectangle (face.withTrimmedBottom (face.getHeight() * 0.45f));
    for (int i = 0; i < 4; ++i)
        p.addEllipse (Rectangle<float> (w * 0.1f, w * 0.1f)
                          .withCentre ({face.getX() + face.getWidth() * (0.16f + 0.23f * (float)i),
                                        face.getBottom() - face.getHeight() * 0.22f}));
    p.addRoundedRectangle (
        Rectangle<float> (w * 0.36f, w * 0.08f).withCentre ({head.getCentreX(), head.getY() - w * 0.06f}), w * 0.03f);
    p.setUsingNonZeroWinding (false);
    glyph (g, p, colour, w * 0.03f);
}

void cabGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto box = Rectangle<float> (w * 0.9f, w * 0.9f).withCentre (b.getCentre());
    Path p;
    p.addRoundedRectangle (box, w * 0.07f);
    p.addEllipse (box.reduced (w * 0.12f));
    p.addEllipse (Rectangle<float> (w * 0.2f, w * 0.2f).withCentre (box.getCentre()));
    p.setUsingNonZeroWinding (false);
    glyph (g, p, colour, w * 0.03f);
}

void eqGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    Path p;
    const float knobs[] = {0.62f, 0.3f, 0.52f, 0.72f};
    for (int i = 0; i < 4; ++i)
    {
        const float x = b.getX() + w * (0.14f + 0.24f * (float)i);
        p.addRoundedRectangle (x - w * 0.025f, b.getY() + w * 0.06f, w * 0.05f, w * 0.88f, w * 0.02f);
        p.addRoundedRectangle (x - w * 0.085f, b.getY() + w * knobs[i] - w * 0.05f, w * 0.17f, w * 0.1f, w * 0.03f);
    }
    glyph (g, p, colour, w * 0.03f);
}

void midiGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    // A five-pin DIN socket.
    const float w = b.getWidth();
    const auto c = b.getCentre();
    Path p;
    p.addEllipse (Rectangle<float> (w * 0.92f, w * 0.92f).withCentre (c));
    p.addEllipse (Rectangle<float> (w * 0.74f, w * 0.74f).withCentre (c));
    for (int i = 0; i < 5; ++i)
    {
        const auto pin = c.getPointOnCircumference (w * 0.24f, juce::degreesToRadians (-90.0f + 45.0f * (float)i));
        p.addEllipse (Rectangle<float> (w * 0.1f, w * 0.1f).withCentre (pin));
    }
    p.addRoundedRectangle (Rectangle<float> (w * 0.14f, w * 0.1f).withCentre ({c.x, c.y + w * 0.3f}), w * 0.02f);
    p.setUsingNonZeroWinding (false);
    glyph (g, p, colour, w * 0.03f);
}

void lockGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour, bool closed)
{
    const float w = b.getWidth();
    const auto body = Rectangle<float> (w * 0.7f, w * 0.5f).withCentre ({b.getCentreX(), b.getY() + w * 0.68f});
    Path shackle;
    const float r = w * 0.22f;
    const float lift = closed ? 0.0f : w * 0.12f;
    const float x0 = body.getCentreX() - r;
    const float x1 = body.getCentreX() + r;
    shackle.startNewSubPath (x0, body.getY() + w * 0.02f);
    shackle.lineTo (x0, b.getY() + w * 0.3f - lift);
    shackle.addCentredArc (body.getCentreX(), b.getY() + w * 0.3f - lift, r, r, 0.0f, -pi * 0.5f, pi * 0.5f);
    // Open, the right leg is lifted out of the body.
    shackle.lineTo (x1, body.getY() + w * 0.02f - lift);
    Path p = strokeOf (shackle, w * 0.1f);
    Path lockBody;
    lockBody.addRoundedRectangle (body, w * 0.08f);
    lockBody.addEllipse (Rectangle<float> (w * 0.12f, w * 0.12f).withCentre (body.getCentre()));
    lockBody.setUsingNonZeroWinding (false);
    glyph (g, p, colour, w * 0.03f);
    glyph (g, lockBody, colour, w * 0.03f);
}

juce::Image lockStrip()
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (72, 72,
                                        [on] (Graphics& g, float s) {
                                            lockGlyph (g, Rectangle<float> (s, s).reduced (s * 0.16f),
                                                       on != 0 ? amber : inkDim, on != 0);
                                        }));
    return stackFrames (frames);
}

juce::Image letterPad (int size, const juce::String& letter, juce::Colour lit, int seed)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const auto pad = Rectangle<float> (s, s).reduced (s * 0.08f);
                const float radius = s * 0.18f;
                softShadow (g, pad, radius, s * 0.05f, 0.5f);
                brushedMetal (g, pad, radius, on != 0 ? lit.darker (0.9f) : juce::Colour (0xff34373c), seed);
                bevel (g, pad, radius, s * 0.03f);
                if (on != 0)
                {
                    g.setColour (lit.withAlpha (0.3f));
                    g.drawRoundedRectangle (pad.reduced (s * 0.04f), radius, s * 0.04f);
                }
                text (g, letter, pad, s * 0.5f, on != 0 ? lit.brighter (0.6f) : inkDim);
            }));
    return stackFrames (frames);
}

void powerGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto c = b.getCentre();
    Path arc;
    arc.addCentredArc (c.x, c.y + w * 0.04f, w * 0.34f, w * 0.34f, 0.0f, pi * 0.2f, 2.0f * pi - pi * 0.2f, true);
    arc.startNewSubPath (c.x, c.y - w * 0.42f);
    arc.lineTo (c.x, c.y - w * 0.02f);
    glyph (g, strokeOf (arc, w * 0.1f), colour, w * 0.03f);
}

void phaseGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto c = b.getCentre();
    Path p;
    p.addEllipse (Rectangle<float> (w * 0.62f, w * 0.62f).withCentre (c));
    p.startNewSubPath (c.x + w * 0.3f, c.y - w * 0.42f);
    p.lineTo (c.x - w * 0.3f, c.y + w * 0.42f);
    glyph (g, strokeOf (p, w * 0.09f), colour, w * 0.03f);
}

void linkGlyph (Graphics& g, Rectangle<float> b, juce::Colour colour)
{
    const float w = b.getWidth();
    const auto c = b.getCentre();
    Path p;
    p.addRoundedRectangle (Rectangle<float> (w * 0.52f, w * 0.3f).withCentre ({c.x - w * 0.17f, c.y}), w * 0.15f);
    p.addRoundedRectangle (Rectangle<float> (w * 0.52f, w * 0.3f).withCentre ({c.x + w * 0.17f, c.y}), w * 0.15f);
    Path stroked = strokeOf (p, w * 0.08f);
    stroked.applyTransform (juce::AffineTransform::rotation (-pi * 0.25f, c.x, c.y));
    glyph (g, stroked, colour, w * 0.03f);
}

// A round chrome-rimmed push button: lit ring when on.
juce::Image roundButtonStrip (int size, const GlyphDrawer& drawGlyph, juce::Colour lit, int seed)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const auto c = juce::Point<float> (s * 0.5f, s * 0.5f);
                const auto rim = Rectangle<float> (s * 0.86f, s * 0.86f).withCentre (c);
                softShadowEllipse (g, rim, s * 0.05f, 0.6f);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e7ea), rim.getX(), rim.getY(),
                                                         juce::Colour (0xff3b3e43), rim.getRight(), rim.getBottom(),
                                                         false));
                g.fillEllipse (rim);
                const auto ring = rim.reduced (s * 0.06f);
                g.setColour (on != 0 ? lit : juce::Colour (0xff101113));
                g.fillEllipse (ring);
                if (on != 0)
                {
                    g.setColour (lit.withAlpha (0.35f));
                    g.drawEllipse (rim.expanded (s * 0.01f), s * 0.03f);
                }
                const auto cap = ring.reduced (s * 0.04f);
                juce::ColourGradient face (juce::Colour (0xff3d4046), c.x - s * 0.15f, c.y - s * 0.2f,
                                           juce::Colour (0xff17181b), c.x + s * 0.3f, c.y + s * 0.3f, true);
                g.setGradientFill (face);
                g.fillEllipse (cap);
                juce::Random random (seed);
                for (int i = 1; i < 12; ++i)
                {
                    const float r = cap.getWidth() * 0.5f * (float)i / 12.0f;
                    g.setColour (juce::Colours::white.withAlpha (0.02f + 0.02f * random.nextFloat()));
                    g.drawEllipse (Rectangle<float> (2 * r, 2 * r).withCentre (c), s * 0.005f);
                }
                drawGlyph (g, cap.reduced (cap.getWidth() * 0.26f), on != 0 ? lit.brighter (0.5f) : inkDim);
            }));
    return stackFrames (frames);
}

juce::Image muteStrip()
{
    return roundButtonStrip (
        148,
        [] (Graphics& g, Rectangle<float> b, juce::Colour colour)
        {
            // A speaker with a cross.
            const float w = b.getWidth();
            Path p;
            p.startNewSubPath (b.getX() + w * 0.05f, b.getY() + w * 0.36f);
            p.lineTo (b.getX() + w * 0.24f, b.getY() + w * 0.36f);
            p.lineTo (b.getX() + w * 0.5f, b.getY() + w * 0.12f);
            p.lineTo (b.getX() + w * 0.5f, b.getY() + w * 0.88f);
            p.lineTo (b.getX() + w * 0.24f, b.getY() + w * 0.64f);
            p.lineTo (b.getX() + w * 0.05f, b.getY() + w * 0.64f);
            p.closeSubPath();
            glyph (g, p, colour, w * 0.03f);
            Path x;
            x.addLineSegment ({b.getX() + w * 0.64f, b.getY() + w * 0.36f, b.getX() + w * 0.94f, b.getY() + w * 0.64f},
                              w * 0.08f);
            x.addLineSegment ({b.getX() + w * 0.94f, b.getY() + w * 0.36f, b.getX() + w * 0.64f, b.getY() + w * 0.64f},
                              w * 0.08f);
            glyph (g, x, colour, w * 0.03f);
        },
        red, 31);
}

// A microphone seen from above, its capsule at the centre of the frame, turned by the frame.
juce::Image microphoneStrip()
{
    const int frames = 45;
    std::vector<juce::Image> images;
    for (int i = 0; i < frames; ++i)
        images.push_back (supersampled (
            256, 256,
            [i, frames] (Graphics& g, float s)
            {
                const auto c = juce::Point<float> (s * 0.5f, s * 0.5f);
                const float angle = juce::degreesToRadians (90.0f * (float)i / (float)(frames - 1));
                const auto turn = juce::AffineTransform::rotation (angle, c.x, c.y);
                // Body: from the capsule down-right, then the cable.
                Path body;
                body.addRoundedRectangle (c.x - s * 0.075f, c.y + s * 0.02f, s * 0.15f, s * 0.34f, s * 0.03f);
                Path cable;
                cable.startNewSubPath (c.x, c.y + s * 0.36f);
                cable.cubicTo (c.x, c.y + s * 0.42f, c.x + s * 0.04f, c.y + s * 0.46f, c.x + s * 0.02f, c.y + s * 0.5f);
                g.setColour (juce::Colours::black.withAlpha (0.45f));
                g.fillPath (body, turn.translated (s * 0.02f, s * 0.03f));
                g.fillEllipse (
                    Rectangle<float> (s * 0.27f, s * 0.27f).withCentre (c).translated (s * 0.02f, s * 0.03f));
                g.setColour (juce::Colour (0xff111214));
                g.strokePath (
                    cable,
                    juce::PathStrokeType (s * 0.03f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                    turn);
                Path bodyTurned = body;
                bodyTurned.applyTransform (turn);
                const auto bb = bodyTurned.getBounds();
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6f747b), bb.getX(), bb.getY(),
                                                         juce::Colour (0xff1d1f22), bb.getRight(), bb.getBottom(),
                                                         false));
                g.fillPath (bodyTurned);
                g.setColour (juce::Colours::white.withAlpha (0.25f));
                g.strokePath (bodyTurned, juce::PathStrokeType (s * 0.006f));
                // XLR ring near the end of the body.
                Path ring;
                ring.addRectangle (c.x - s * 0.075f, c.y + s * 0.3f, s * 0.15f, s * 0.015f);
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                g.fillPath (ring, turn);
                // Capsule: mesh grille in a chrome ring.
                const auto head = Rectangle<float> (s * 0.27f, s * 0.27f).withCentre (c);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef0f2), head.getX(), head.getY(),
                                                         juce::Colour (0xff45484d), head.getRight(), head.getBottom(),
                                                         false));
                g.fillEllipse (head);
                const auto mesh = head.reduced (s * 0.018f);
                g.setColour (juce::Colour (0xff2a2c30));
                g.fillEllipse (mesh);
                {
                    Graphics::ScopedSaveState save (g);
                    Path clip;
                    clip.addEllipse (mesh);
                    g.reduceClipRegion (clip);
                    g.setColour (juce::Colour (0xff8a8f96).withAlpha (0.55f));
                    for (float d = -mesh.getWidth(); d < mesh.getWidth(); d += s * 0.014f)
                    {
                        g.drawLine (mesh.getX() + d, mesh.getY(), mesh.getX() + d + mesh.getWidth(), mesh.getBottom(),
                                    s * 0.003f);
                        g.drawLine (mesh.getX() + d + mesh.getWidth(), mesh.getY(), mesh.getX() + d, mesh.getBottom(),
                                    s * 0.003f);
                    }
                    g.setColour (juce::Colours::white.withAlpha (0.18f));
                    g.fillEllipse (mesh.withSizeKeepingCentre (mesh.getWidth() * 0.6f, mesh.getHeight() * 0.4f)
                                       .translated (-s * 0.02f, -s * 0.03f));
                }
                // The capsule centre the user aims with: a cyan cross and dot.
                g.setColour (cyan);
                g.drawLine (c.x - s * 0.05f, c.y, c.x + s * 0.05f, c.y, s * 0.008f);
                g.drawLine (c.x, c.y - s * 0.05f, c.x, c.y + s * 0.05f, s * 0.008f);
                g.fillEllipse (Rectangle<float> (s * 0.022f, s * 0.022f).withCentre (c));
            }));
    return stackFrames (images);
}

// The editor's ground: the preset bar on top, the page area, the footer at the bottom (1600 x 900
// at twice the size).
juce::Image background()
{
    const float k = 2.0f;
    auto image = blank (1600 * 2, 900 * 2);
    Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (k));
    ground (g, {0, 0, 1600, 900});
    // Faint vignette towards the edges.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, 800, 450, juce::Colours::black.withAlpha (0.35f), 0,
                                   0, true);
    g.setGradientFill (vignette);
    g.fillRect (0, 0, 1600, 900);

    const auto bar = EditorFrame::presetBar;
    softShadow (g, bar, 10, 12, 0.4f);
    brushedMetal (g, bar, 10, juce::Colour (0xff2b2e33), 101);
    bevel (g, bar, 10, 1.5f);

    // The footer's plate starts below the pages' lowest row (the cabinet view's impulse-response row).
    const auto footer = EditorFrame::footer;
    softShadow (g, footer, 12, 14, 0.4f);
    brushedMetal (g, footer, 12, juce::Colour (0xff2a2d31), 202);
    bevel (g, footer, 12, 1.5f);
    for (const auto& s : EditorFrame::screws())
        screw (g, s.centre, s.radius, s.slotAngle);
    // A recessed strip behind the footer's captions.
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillRoundedRectangle (24, 869, 1552, 22, 6);
    // A warm hairline under the preset bar, the product's one accent on the ground.
    g.setColour (amber.withAlpha (0.55f));
    g.fillRect (40.0f, 97.0f, 1520.0f, 1.0f);
    return image;
}

// The shadow laid over the pages: darker edges and a soft band under the preset bar and above the footer.
juce::Image backgroundShadow()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    const auto page = EditorFrame::pageArea.toFloat();
    juce::ColourGradient top (juce::Colours::black.withAlpha (0.45f), 0, page.getY(), juce::Colours::transparentBlack,
                              0, page.getY() + 54, false);
    g.setGradientFill (top);
    g.fillRect (page.withHeight (60));
    juce::ColourGradient bottom (juce::Colours::transparentBlack, 0, page.getBottom() - 52,
                                 juce::Colours::black.withAlpha (0.5f), 0, page.getBottom(), false);
    g.setGradientFill (bottom);
    g.fillRect (page.withTrimmedTop (page.getHeight() - 52));
    juce::ColourGradient left (juce::Colours::black.withAlpha (0.35f), 0, 0, juce::Colours::transparentBlack, 90, 0,
                               false);
    g.setGradientFill (left);
    g.fillRect (page.withWidth (90));
    juce::ColourGradient right (juce::Colours::transparentBlack, 1510, 0, juce::Colours::black.withAlpha (0.35f), 1600,
                                0, false);
    g.setGradientFill (right);
    g.fillRect (page.withTrimmedLeft (1510));
    return image;
}

// A recessed dark glass window.
void glassWell (Graphics& g, Rectangle<float> glass, float radius)
{
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (glass.expanded (3), radius + 2);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0d1013), glass.getY(),
                                                       juce::Colour (0xff07090b), glass.getBottom()));
    g.fillRoundedRectangle (glass, radius);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.07f), glass.getY(),
                                                       juce::Colours::transparentWhite,
                                                       glass.getY() + glass.getHeight() * 0.45f));
    g.fillRoundedRectangle (glass.reduced (2).withHeight (glass.getHeight() * 0.45f), radius);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawLine (glass.getX() + radius, glass.getBottom() + 2.5f, glass.getRight() - radius, glass.getBottom() + 2.5f,
                1.0f);
}

// The tuner pop-up's panel (1000 x 331 at twice the size): a brushed plate with a glass window for the
// needle and its -50 / +50 marks, and wells for the note and the reference read-outs.
juce::Image tunerView()
{
    auto image = blank (2000, 662);
    Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    const Rectangle<float> plate (0, 0, 1000, 331);
    brushedMetal (g, plate, 10, juce::Colour (0xff25282c), 303);
    bevel (g, plate, 10, 1.5f);
    // No screw under the close button at the top right.
    screw (g, {14, 14}, 5.0f, 0.5f);
    screw (g, {14, 317}, 5.0f, 2.6f);
    screw (g, {986, 317}, 5.0f, 1.1f);

    // The needle runs from 82.5 to 917.5 (the meter is 880 x 45 at (500, 121)).
    glassWell (g, {40, 78, 920, 100}, 8);
    for (int i = 0; i <= 20; ++i)
    {
        const float x = 82.5f + 835.0f * (float)i / 20.0f;
        const bool major = i % 5 == 0;
        g.setColour ((i == 10 ? cyan : ink).withAlpha (major ? 0.75f : 0.35f));
        g.fillRect (x - 0.75f, major ? 84.0f : 88.0f, 1.5f, major ? 12.0f : 8.0f);
    }
    glassWell (g, {416, 198, 168, 100}, 8); // note read-out
    glassWell (g, {818, 214, 128, 60}, 6);  // reference frequency
    return image;
}

// A speaker cabinet seen from the front, blurred (the cabinet view's backdrop): one per half.
juce::Image cabinet (bool left)
{
    auto image = blank (1600, 900);
    {
        Graphics g (image);
        // Under the cabinet view's microphone positioners, centred at (582, 506) and (1018, 506).
        const float cx = left ? 582.0f : 1018.0f;
        // Above the footer, which starts at 760.
        const Rectangle<float> box (cx - 210, 238, 420, 486);
        softShadow (g, box, 18, 24, 0.55f);
        // Tolex: a fine diamond weave in two close tones.
        g.setColour (juce::Colour (0xff1c1d20));
        g.fillRoundedRectangle (box, 18);
        {
            Graphics::ScopedSaveState save (g);
            Path clip;
            clip.addRoundedRectangle (box, 18);
            g.reduceClipRegion (clip);
            g.setColour (juce::Colour (0xff2c2d31));
            for (float d = -box.getHeight(); d < box.getWidth(); d += 7.0f)
            {
                g.drawLine (box.getX() + d, box.getY(), box.getX() + d + box.getHeight(), box.getBottom(), 1.6f);
                g.drawLine (box.getX() + d + box.getHeight(), box.getY(), box.getX() + d, box.getBottom(), 1.6f);
            }
            // Grille cloth: a basket weave in two wheat tones, the speaker's cone showing through.
            const auto grille = box.reduced (28);
            g.setColour (juce::Colour (0xff4b463e));
            g.fillRoundedRectangle (grille, 8);
            {
                Graphics::ScopedSaveState weave (g);
                g.reduceClipRegion (grille.toNearestInt());
                for (float y = grille.getY(); y < grille.getBottom(); y += 8.0f)
                    for (float x = grille.getX(); x < grille.getRight(); x += 8.0f)
                    {
                        const bool across =
                            (((int)((x - grille.getX()) / 8.0f) + (int)((y - grille.getY()) / 8.0f)) % 2) == 0;
                        g.setColour (juce::Colour (across ? 0xff5a544a : 0xff3f3a33));
                        for (int k = 0; k < 3; ++k)
                            if (across)
                                g.fillRect (x, y + 1.0f + 2.4f * (float)k, 8.0f, 1.4f);
                            else
                                g.fillRect (x + 1.0f + 2.4f * (float)k, y, 1.4f, 8.0f);
                    }
            }
            const auto cone = Rectangle<float> (340, 340).withCentre ({cx, 506.0f});
            juce::ColourGradient shade (juce::Colours::black.withAlpha (0.15f), cone.getCentreX() - 40,
                                        cone.getCentreY() - 50, juce::Colours::black.withAlpha (0.6f), cone.getRight(),
                                        cone.getBottom(), true);
            g.setGradientFill (shade);
            g.fillEllipse (cone);
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.drawEllipse (cone.reduced (6), 10);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillEllipse (cone.withSizeKeepingCentre (110, 110));
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.fillEllipse (cone.withSizeKeepingCentre (60, 40).translated (-18, -22));
            // Vignette
            juce::ColourGradient vignette (juce::Colours::transparentBlack, box.getCentreX(), box.getCentreY(),
                                           juce::Colours::black.withAlpha (0.45f), box.getX(), box.getY(), true);
            g.setGradientFill (vignette);
            g.fillRect (box);
            // Piping around the grille.
            g.setColour (juce::Colour (0xffd8cfbf).withAlpha (0.7f));
            g.drawRoundedRectangle (grille, 8, 3);
        }
        // Chrome corner guards.
        for (int corner = 0; corner < 4; ++corner)
        {
            const bool right = (corner & 1) != 0;
            const bool bottom = (corner & 2) != 0;
            const float x = right ? box.getRight() : box.getX();
            const float y = bottom ? box.getBottom() : box.getY();
            const float sx = right ? -1.0f : 1.0f;
            const float sy = bottom ? -1.0f : 1.0f;
            Path guard;
            guard.startNewSubPath (x, y + sy * 12);
            guard.quadraticTo (x, y, x + sx * 12, y);
            guard.lineTo (x + sx * 44, y);
            guard.lineTo (x, y + sy * 44);
            guard.closeSubPath();
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9ecef), x, y, juce::Colour (0xff50545a),
                                                     x + sx * 40, y + sy * 40, false));
            g.fillPath (guard);
            screw (g, {x + sx * 13, y + sy * 13}, 3.5f, 0.7f + (float)corner);
        }
        bevel (g, box, 18, 3);
        // A small chrome badge with three slots on the tolex above the grille.
        const auto badge = Rectangle<float> (96, 18).withCentre ({cx, box.getY() + 14});
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e7ea), badge.getX(), badge.getY(),
                                                 juce::Colour (0xff5a5e64), badge.getRight(), badge.getBottom(), false));
        g.fillRoundedRectangle (badge, 4);
        g.setColour (juce::Colour (0xff1a1b1e).withAlpha (0.7f));
        for (int k = 0; k < 3; ++k)
            g.fillRoundedRectangle (Rectangle<float> (60, 2).withCentre ({cx, badge.getY() + 5.0f + 4.0f * (float)k}), 1);
    }
    juce::ImageConvolutionKernel blur (5);
    blur.createGaussianBlur (2.0f);
    blur.applyToImage (image, image, image.getBounds());
    return image;
}
} // namespace

std::vector<Entry> commonsEntries()
{
    const KnobStyle defaultKnob;
    KnobStyle tunerKnob;
    tunerKnob.pointer = cyan;
    return {
        {"Background.png", 1, background},
        {"BackgroundShadow.png", 1, backgroundShadow},
        {"TunerView.png", 1, tunerView},
        {"CabMesa2001LeftBlur2.png", 1, [] { return cabinet (true); }},
        {"CabMesa2001RightBlur2.png", 1, [] { return cabinet (false); }},
        {"KnobDefault.png", 111, [defaultKnob] { return knobStrip (200, 111, defaultKnob); }},
        {"KnobTuner.png", 111, [tunerKnob] { return knobStrip (200, 111, tunerKnob); }},
        {"KnobMicrophone.png", 45, microphoneStrip},
        {"ButtonTunerModule.png", 2, [] { return padStrip (120, tunerGlyph, amber, 11); }},
        {"ButtonStompModule.png", 2, [] { return padStrip (120, stompGlyph, amber, 12); }},
        {"ButtonAmpModule.png", 2, [] { return padStrip (120, ampGlyph, amber, 13); }},
        {"ButtonCabModule.png", 2, [] { return padStrip (120, cabGlyph, amber, 14); }},
        {"ButtonEqModule.png", 2, [] { return padStrip (120, eqGlyph, amber, 15); }},
        {"ButtonMidiSettingsModule.png", 2, [] { return padStrip (120, midiGlyph, cyan, 16); }},
        {"ButtonLock.png", 2, lockStrip},
        {"ButtonSolo.png", 2, [] { return letterPad (48, "S", amber, 21); }},
        {"ButtonPower.png", 2, [] { return roundButtonStrip (64, powerGlyph, amber, 22); }},
        {"ButtonPhase.png", 2, [] { return roundButtonStrip (64, phaseGlyph, cyan, 23); }},
        {"ButtonLink.png", 2, [] { return roundButtonStrip (64, linkGlyph, cyan, 24); }},
        {"ButtonMute.png", 2, muteStrip},
        {"IconPrev.png", 1, [] { return stepIcon (false); }},
        {"IconNext.png", 1, [] { return stepIcon (true); }},
        {"IconResize.png", 1, resizeIcon},
        {"IconGear.png", 1, gearIcon},
        {"IconClose.png", 1, closeIcon},
        {"IconWarning.png", 1, warningIcon},
        {"IconInfo.png", 1, infoIcon},
    };
}
} // namespace Art

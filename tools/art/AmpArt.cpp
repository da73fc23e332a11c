#include "tools/art/AmpArt.h"

#include "gui/RigloftLookAndFeel.h"
#include "tools/art/Materials.h"

#include <cmath>
#include <map>
#include <memory>

// The six amplifier heads. Each is one cabinet in its own covering, with its own control plate,
// knobs, switches and lamps, drawn under the kit's one light (top left). Faceplates are drawn on the
// editor's 1600 x 900 design area, transparent around the head; the controls' strips are sized so
// that, at the panel's scale for them, they show at the design size they are drawn for.
namespace Art
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Rectangle;

const float pi = juce::MathConstants<float>::pi;

//==============================================================================
// Knobs

struct KnobLook
{
    Colour skirt{0xff1a1b1e};
    bool metalSkirt = false; // a spun metal skirt instead of a knurled dark one
    Colour cap{0xff2a2d32};
    Colour insert{0x00000000}; // a coloured disc on the cap top (transparent: none)
    Colour pointer{0xfff2f2f2};
    Colour ticks{0xffdfe2e6};
    float capRatio = 0.29f; // cap radius over the frame size
    bool pointerOnSkirt = true;
};

void drawKnob (Graphics& g, float size, float angle, const KnobLook& look)
{
    const juce::Point<float> c (size * 0.5f, size * 0.5f);
    const float rSkirt = size * 0.40f;
    const float rCap = size * look.capRatio;

    for (int i = 0; i <= 10; ++i)
    {
        const float a = knobAngle (i, 11);
        const bool end = i == 0 || i == 10 || i == 5;
        juce::Line<float> tick (c.getPointOnCircumference (size * 0.445f, a),
                                c.getPointOnCircumference (size * (end ? 0.497f : 0.482f), a));
        g.setColour (look.ticks.withAlpha (end ? 0.85f : 0.55f));
        g.drawLine (tick, size * 0.014f);
    }

    const auto skirt = Rectangle<float> (2 * rSkirt, 2 * rSkirt).withCentre (c);
    softShadowEllipse (g, skirt, size * 0.05f, 0.7f);
    if (look.metalSkirt)
    {
        // Spun metal: a conic sheen fixed by the light, concentric grooves.
        g.setGradientFill (juce::ColourGradient (look.skirt.brighter (0.7f), skirt.getX(), skirt.getY(),
                                                 look.skirt.darker (0.7f), skirt.getRight(), skirt.getBottom(), false));
        g.fillEllipse (skirt);
        for (int i = 0; i < 6; ++i)
        {
            const float r = rSkirt * (0.75f + 0.04f * (float)i);
            g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.08f));
            g.drawEllipse (Rectangle<float> (2 * r, 2 * r).withCentre (c), size * 0.006f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawEllipse (skirt.reduced (size * 0.004f), size * 0.006f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (look.skirt.brighter (0.5f), skirt.getX(), skirt.getY(),
                                                 look.skirt.darker (0.6f), skirt.getRight(), skirt.getBottom(), false));
        g.fillEllipse (skirt);
        for (int i = 0; i < 40; ++i)
        {
            const float a = angle + 2.0f * pi * (float)i / 40.0f;
            const float facing = 0.5f + 0.5f * std::cos (a + pi * 0.25f);
            g.setColour (juce::Colours::white.withAlpha (0.04f + 0.14f * facing));
            g.drawLine (juce::Line<float> (c.getPointOnCircumference (rSkirt * 0.84f, a),
                                           c.getPointOnCircumference (rSkirt * 0.99f, a)),
                        size * 0.01f);
        }
    }
    if (look.pointerOnSkirt)
    {
        g.setColour (look.pointer.withAlpha (0.9f));
        g.drawLine (juce::Line<float> (c.getPointOnCircumference (rCap * 1.02f, angle),
                                       c.getPointOnCircumference (rSkirt * 0.98f, angle)),
                    size * 0.026f);
    }

    const auto cap = Rectangle<float> (2 * rCap, 2 * rCap).withCentre (c);
    softShadowEllipse (g, cap, size * 0.025f, 0.55f);
    g.setGradientFill (juce::ColourGradient (look.cap.brighter (0.9f), cap.getX(), cap.getY(), look.cap.darker (0.8f),
                                             cap.getRight(), cap.getBottom(), false));
    g.fillEllipse (cap);
    const auto top = cap.reduced (rCap * 0.1f);
    g.setGradientFill (juce::ColourGradient (look.cap.brighter (0.55f), c.x - rCap * 0.45f, c.y - rCap * 0.5f,
                                             look.cap.darker (0.35f), c.x + rCap, c.y + rCap, true));
    g.fillEllipse (top);
    if (!look.insert.isTransparent())
    {
        const auto disc = top.reduced (rCap * 0.22f);
        g.setGradientFill (juce::ColourGradient (look.insert.brighter (0.6f), disc.getX(), disc.getY(),
                                                 look.insert.darker (0.5f), disc.getRight(), disc.getBottom(), false));
        g.fillEllipse (disc);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawEllipse (disc, size * 0.006f);
    }
    for (int i = 1; i < 12; ++i)
    {
        const float r = top.getWidth() * 0.5f * (float)i / 12.0f;
        g.setColour (((i % 2) != 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.03f));
        g.drawEllipse (Rectangle<float> (2 * r, 2 * r).withCentre (c), size * 0.006f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillEllipse (Rectangle<float> (rCap * 0.9f, rCap * 0.5f).withCentre ({c.x - rCap * 0.3f, c.y - rCap * 0.45f}));

    Path pointer;
    const float w = size * 0.034f;
    pointer.addRoundedRectangle (-w * 0.5f, -rCap * 0.95f, w, rCap * 0.6f, w * 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (pointer,
                juce::AffineTransform::rotation (angle).translated (c.translated (size * 0.004f, size * 0.006f)));
    g.setColour (look.pointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (c));
}

juce::Image knobStrip (int size, const KnobLook& look)
{
    std::vector<juce::Image> frames;
    for (int i = 0; i < 111; ++i)
        frames.push_back (
            supersampled (size, size, [&] (Graphics& g, float s) { drawKnob (g, s, knobAngle (i, 111), look); }));
    return stackFrames (frames);
}

//==============================================================================
// Switches and lamps

// A chrome bat-handle toggle seen from the front, its lever at an angle (0 straight up, pi down).
void drawToggle (Graphics& g, float w, float h, float leverAngle, Colour nut)
{
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float r = w * 0.3f;
    // Hex nut
    Path hex;
    for (int i = 0; i < 6; ++i)
    {
        const auto p = c.getPointOnCircumference (r * 1.15f, pi / 6.0f + (float)i * pi / 3.0f);
        i == 0 ? hex.startNewSubPath (p) : hex.lineTo (p);
    }
    hex.closeSubPath();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (hex, juce::AffineTransform::translation (w * 0.03f, w * 0.05f));
    g.setGradientFill (
        juce::ColourGradient (nut.brighter (0.8f), c.x - r, c.y - r, nut.darker (0.8f), c.x + r, c.y + r, false));
    g.fillPath (hex);
    const auto collar = Rectangle<float> (r * 1.3f, r * 1.3f).withCentre (c);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f5f6), collar.getX(), collar.getY(),
                                             juce::Colour (0xff55595f), collar.getRight(), collar.getBottom(), false));
    g.fillEllipse (collar);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (collar.reduced (r * 0.3f));

    // Lever: a tapered chrome bat, foreshortened by its angle.
    const float lengthFactor = std::abs (std::cos (leverAngle));
    const float length = h * 0.42f * (0.35f + 0.65f * lengthFactor);
    const float sideways = std::sin (leverAngle);
    const float dir = std::cos (leverAngle) >= 0.0f ? -1.0f : 1.0f;
    const juce::Point<float> tip (c.x + sideways * h * 0.3f, c.y + dir * length);
    Path lever;
    const float baseW = w * 0.13f, tipW = w * 0.2f;
    juce::Point<float> axis = tip - c;
    const float len = axis.getDistanceFromOrigin();
    const juce::Point<float> n (-axis.y / len, axis.x / len);
    lever.startNewSubPath (c + n * baseW);
    lever.lineTo (tip + n * tipW * 0.6f);
    lever.quadraticTo (tip + axis / len * tipW, tip - n * tipW * 0.6f);
    lever.lineTo (c - n * baseW);
    lever.closeSubPath();
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (lever, juce::AffineTransform::translation (w * 0.05f, w * 0.07f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffffff), c.x - baseW * 2, c.y, juce::Colour (0xff5d6168),
                                             c.x + baseW * 2, c.y, false));
    g.fillPath (lever);
    const auto ball = Rectangle<float> (tipW * 1.5f, tipW * 1.5f).withCentre (tip);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, ball.getX(), ball.getY(), juce::Colour (0xff4a4e54),
                                             ball.getRight(), ball.getBottom(), false));
    g.fillEllipse (ball);
}

juce::Image toggleStrip (int w, int h, int positions, Colour nut)
{
    std::vector<juce::Image> frames;
    for (int i = 0; i < positions; ++i)
    {
        // Two positions: down (0), up (1). Three: left, centre, right.
        const float angle = positions == 2 ? (i == 1 ? 0.0f : pi) : juce::degreesToRadians (-38.0f + 38.0f * (float)i);
        frames.push_back (
            supersampled (w, h, [&] (Graphics& g, float) { drawToggle (g, (float)w, (float)h, angle, nut); }));
    }
    return stackFrames (frames);
}

// A round lamp behind a faceted jewel (jewel) or a small domed LED.
void drawLamp (Graphics& g, float size, Colour colour, bool on, bool jewel)
{
    const juce::Point<float> c (size * 0.5f, size * 0.5f);
    if (jewel)
    {
        const auto bezel = Rectangle<float> (size * 0.86f, size * 0.86f).withCentre (c);
        softShadowEllipse (g, bezel, size * 0.05f, 0.6f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef0f2), bezel.getX(), bezel.getY(),
                                                 juce::Colour (0xff3c3f44), bezel.getRight(), bezel.getBottom(),
                                                 false));
        g.fillEllipse (bezel);
        const float r = size * 0.3f;
        if (on)
        {
            g.setColour (colour.withAlpha (0.3f));
            g.fillEllipse (bezel.expanded (size * 0.04f));
        }
        const auto glass = Rectangle<float> (2 * r, 2 * r).withCentre (c);
        g.setGradientFill (juce::ColourGradient (
            on ? juce::Colours::white.interpolatedWith (colour, 0.25f) : colour.darker (1.6f), c.x - r * 0.2f,
            c.y - r * 0.25f, on ? colour.darker (0.2f) : juce::Colour (0xff0b0b0c), c.x + r, c.y + r, true));
        g.fillEllipse (glass);
        // Facets
        for (int i = 0; i < 8; ++i)
        {
            const float a = (float)i * pi / 4.0f;
            g.setColour (juce::Colours::white.withAlpha (on ? 0.16f : 0.07f));
            g.drawLine (juce::Line<float> (c.getPointOnCircumference (r * 0.35f, a), c.getPointOnCircumference (r, a)),
                        size * 0.012f);
        }
        g.setColour (juce::Colours::white.withAlpha (on ? 0.6f : 0.25f));
        g.fillEllipse (Rectangle<float> (r * 0.7f, r * 0.45f).withCentre ({c.x - r * 0.3f, c.y - r * 0.45f}));
    }
    else
        lamp (g, c, size * 0.23f, colour, on);
}

juce::Image lampStrip (int size, Colour colour, bool jewel)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (
            supersampled (size, size, [&] (Graphics& g, float s) { drawLamp (g, s, colour, on != 0, jewel); }));
    return stackFrames (frames);
}

// A square rubber push button with an LED window at its top; frame 1 lit.
juce::Image ledButtonStrip (int size, Colour body, Colour led)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const auto pad = Rectangle<float> (s, s).reduced (s * 0.14f);
                const float radius = s * 0.12f;
                softShadow (g, pad, radius, s * 0.06f, 0.55f);
                g.setGradientFill (juce::ColourGradient::vertical (body.brighter (0.35f), pad.getY(),
                                                                   body.darker (0.45f), pad.getBottom()));
                g.fillRoundedRectangle (pad, radius);
                bevel (g, pad, radius, s * 0.025f);
                const auto window = Rectangle<float> (pad.getWidth() * 0.5f, pad.getHeight() * 0.2f)
                                        .withCentre ({pad.getCentreX(), pad.getY() + pad.getHeight() * 0.3f});
                g.setColour (juce::Colours::black.withAlpha (0.7f));
                g.fillRoundedRectangle (window.expanded (s * 0.01f), s * 0.03f);
                if (on != 0)
                {
                    g.setColour (led.withAlpha (0.35f));
                    g.fillRoundedRectangle (window.expanded (s * 0.05f), s * 0.05f);
                    g.setGradientFill (juce::ColourGradient (juce::Colours::white.interpolatedWith (led, 0.3f),
                                                             window.getCentreX(), window.getCentreY(), led,
                                                             window.getRight(), window.getBottom(), true));
                }
                else
                    g.setColour (led.darker (2.2f).withSaturation (0.4f));
                g.fillRoundedRectangle (window, s * 0.03f);
                g.setColour (juce::Colours::white.withAlpha (0.08f));
                g.fillRoundedRectangle (pad.reduced (s * 0.05f).withHeight (pad.getHeight() * 0.25f), radius * 0.6f);
            }));
    return stackFrames (frames);
}

// A rocker power switch: frame 1 rocked on (its lit top forward), frame 0 pushed off.
juce::Image rockerStrip (int w, int h, Colour lit)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            w, h,
            [&] (Graphics& g, float)
            {
                const auto bezel = Rectangle<float> ((float)w, (float)h).reduced ((float)w * 0.12f);
                softShadow (g, bezel, w * 0.08f, w * 0.06f, 0.6f);
                g.setColour (juce::Colour (0xff0d0e10));
                g.fillRoundedRectangle (bezel, w * 0.08f);
                bevel (g, bezel, w * 0.08f, w * 0.03f);
                const auto rocker = bezel.reduced ((float)w * 0.08f);
                const float split = rocker.getY() + rocker.getHeight() * (on != 0 ? 0.42f : 0.58f);
                g.setGradientFill (
                    juce::ColourGradient::vertical (on != 0 ? lit.brighter (0.4f) : lit.darker (1.2f), rocker.getY(),
                                                    on != 0 ? lit.darker (0.3f) : lit.darker (1.8f), split));
                g.fillRoundedRectangle (rocker.withBottom (split), w * 0.05f);
                g.setGradientFill (
                    juce::ColourGradient::vertical (lit.darker (1.5f), split, lit.darker (2.5f), rocker.getBottom()));
                g.fillRoundedRectangle (rocker.withTop (split), w * 0.05f);
                if (on != 0)
                {
                    g.setColour (lit.withAlpha (0.3f));
                    g.drawRoundedRectangle (bezel.expanded (w * 0.02f), w * 0.09f, w * 0.03f);
                }
                // "I" and "O" marks
                g.setColour (juce::Colours::white.withAlpha (on != 0 ? 0.9f : 0.45f));
                g.fillRect (Rectangle<float> (w * 0.05f, rocker.getHeight() * 0.18f)
                                .withCentre ({rocker.getCentreX(), rocker.getY() + rocker.getHeight() * 0.2f}));
                g.setColour (juce::Colours::white.withAlpha (0.35f));
                g.drawEllipse (Rectangle<float> (w * 0.14f, w * 0.14f)
                                   .withCentre ({rocker.getCentreX(), rocker.getBottom() - rocker.getHeight() * 0.2f}),
                               w * 0.025f);
            }));
    return stackFrames (frames);
}

//==============================================================================
// Faceplates

enum class Weave
{
    diamond,
    basket,
    grain
};

enum class Plate
{
    brushed,
    painted,
    gloss
};

struct Look
{
    Colour tolex{0xff1b1c1f};
    Colour tolexLine{0xff2a2b2f};
    Weave weave = Weave::diamond;
    Colour plate{0xff9ea3a9};
    Plate plateKind = Plate::brushed;
    Colour ink{0xff111214};
    Colour piping{0xffd9d4c8};
    Colour clothA{0xff2b2c30}, clothB{0xff1d1e21};
    Colour accent = amber;
    int seed = 1;
};

void covering (Graphics& g, Rectangle<float> box, float radius, const Look& look)
{
    Graphics::ScopedSaveState save (g);
    Path clip;
    clip.addRoundedRectangle (box, radius);
    g.reduceClipRegion (clip);
    g.setColour (look.tolex);
    g.fillRect (box);
    juce::Random random (look.seed);
    switch (look.weave)
    {
    case Weave::diamond:
        g.setColour (look.tolexLine);
        for (float d = -box.getHeight(); d < box.getWidth(); d += 6.0f)
        {
            g.drawLine (box.getX() + d, box.getY(), box.getX() + d + box.getHeight(), box.getBottom(), 1.2f);
            g.drawLine (box.getX() + d + box.getHeight(), box.getY(), box.getX() + d, box.getBottom(), 1.2f);
        }
        break;
    case Weave::basket:
        for (float y = box.getY(); y < box.getBottom(); y += 6.0f)
            for (float x = box.getX(); x < box.getRight(); x += 6.0f)
            {
                const bool across = (((int)((x - box.getX()) / 6.0f) + (int)((y - box.getY()) / 6.0f)) % 2) == 0;
                g.setColour (across ? look.tolexLine : look.tolex.darker (0.2f));
                for (int k = 0; k < 2; ++k)
                    across ? g.fillRect (x, y + 1.0f + 2.5f * (float)k, 6.0f, 1.3f)
                           : g.fillRect (x + 1.0f + 2.5f * (float)k, y, 1.3f, 6.0f);
            }
        break;
    case Weave::grain:
        for (int i = 0; i < 9000; ++i)
        {
            const float x = box.getX() + random.nextFloat() * box.getWidth();
            const float y = box.getY() + random.nextFloat() * box.getHeight();
            g.setColour ((random.nextBool() ? look.tolexLine : look.tolex.darker (0.4f)).withAlpha (0.7f));
            g.fillEllipse (x, y, 1.6f + random.nextFloat() * 1.8f, 1.2f + random.nextFloat() * 1.2f);
        }
        break;
    }
    juce::ColourGradient vignette (juce::Colours::transparentBlack, box.getCentreX(),
                                   box.getCentreY() - box.getHeight() * 0.2f, juce::Colours::black.withAlpha (0.5f),
                                   box.getX(), box.getY(), true);
    g.setGradientFill (vignette);
    g.fillRect (box);
    // The light on the top edge.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.1f), box.getY(),
                                                       juce::Colours::transparentWhite, box.getY() + 30.0f));
    g.fillRect (box.withHeight (30.0f));
}

void grilleCloth (Graphics& g, Rectangle<float> area, const Look& look)
{
    Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (area.toNearestInt());
    g.setColour (look.clothB);
    g.fillRect (area);
    for (float y = area.getY(); y < area.getBottom(); y += 4.0f)
        for (float x = area.getX(); x < area.getRight(); x += 4.0f)
        {
            const bool across = (((int)((x - area.getX()) / 4.0f) + (int)((y - area.getY()) / 4.0f)) % 2) == 0;
            g.setColour (across ? look.clothA : look.clothB.brighter (0.08f));
            across ? g.fillRect (x, y + 1.0f, 4.0f, 2.0f) : g.fillRect (x + 1.0f, y, 2.0f, 4.0f);
        }
    juce::ColourGradient shade (juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                juce::Colours::black.withAlpha (0.55f), area.getX(), area.getY(), true);
    g.setGradientFill (shade);
    g.fillRect (area);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (area, 2.0f);
}

void plateSurface (Graphics& g, Rectangle<float> area, float radius, const Look& look)
{
    softShadow (g, area, radius, 8.0f, 0.5f);
    switch (look.plateKind)
    {
    case Plate::brushed:
        brushedMetal (g, area, radius, look.plate, look.seed + 7);
        break;
    case Plate::painted:
    {
        Graphics::ScopedSaveState save (g);
        Path clip;
        clip.addRoundedRectangle (area, radius);
        g.reduceClipRegion (clip);
        g.setGradientFill (juce::ColourGradient::vertical (look.plate.brighter (0.12f), area.getY(),
                                                           look.plate.darker (0.18f), area.getBottom()));
        g.fillRect (area);
        juce::Random random (look.seed + 9);
        for (int i = 0; i < (int)(area.getWidth() * area.getHeight() / 40.0f); ++i)
        {
            g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.03f));
            g.fillRect (area.getX() + random.nextFloat() * area.getWidth(),
                        area.getY() + random.nextFloat() * area.getHeight(), 1.0f, 1.0f);
        }
        break;
    }
    case Plate::gloss:
    {
        Graphics::ScopedSaveState save (g);
        Path clip;
        clip.addRoundedRectangle (area, radius);
        g.reduceClipRegion (clip);
        juce::ColourGradient gloss (look.plate.brighter (0.5f), area.getX(), area.getY(), look.plate.darker (0.4f),
                                    area.getX(), area.getBottom(), false);
        gloss.addColour (0.48, look.plate.brighter (0.15f));
        gloss.addColour (0.52, look.plate.darker (0.15f));
        g.setGradientFill (gloss);
        g.fillRect (area);
        break;
    }
    }
    bevel (g, area, radius, 2.0f);
}

// The cabinet of a head: covering, handle on top, corner guards.
void cabinet (Graphics& g, Rectangle<float> box, const Look& look)
{
    const float radius = 16.0f;
    softShadow (g, box, radius, 16.0f, 0.55f);
    // Handle
    const auto handle = Rectangle<float> (220.0f, 26.0f).withCentre ({box.getCentreX(), box.getY() - 6.0f});
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (handle.translated (3, 5), 12.0f);
    g.setGradientFill (juce::ColourGradient::vertical (look.tolex.brighter (0.5f), handle.getY(),
                                                       look.tolex.darker (0.5f), handle.getBottom()));
    g.fillRoundedRectangle (handle, 12.0f);
    for (float x : {handle.getX() - 6.0f, handle.getRight() - 22.0f})
    {
        const Rectangle<float> cap (x, handle.getY() + 2.0f, 28.0f, 26.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe6e8eb), cap.getX(), cap.getY(),
                                                 juce::Colour (0xff4b4f55), cap.getRight(), cap.getBottom(), false));
        g.fillRoundedRectangle (cap, 5.0f);
        screw (g, cap.getCentre(), 4.0f, 0.6f + x * 0.01f);
    }
    covering (g, box, radius, look);
    // Piping along the front edge.
    g.setColour (look.piping.withAlpha (0.8f));
    g.drawRoundedRectangle (box.reduced (10.0f), radius - 6.0f, 2.0f);
    bevel (g, box, radius, 3.0f);
    for (int corner = 0; corner < 4; ++corner)
    {
        const bool right = (corner & 1) != 0;
        const bool bottom = (corner & 2) != 0;
        const float x = right ? box.getRight() : box.getX();
        const float y = bottom ? box.getBottom() : box.getY();
        const float sx = right ? -1.0f : 1.0f;
        const float sy = bottom ? -1.0f : 1.0f;
        Path guard;
        guard.startNewSubPath (x, y + sy * 14);
        guard.quadraticTo (x, y, x + sx * 14, y);
        guard.lineTo (x + sx * 46, y);
        guard.quadraticTo (x + sx * 40, y + sy * 8, x + sx * 30, y + sy * 14);
        guard.lineTo (x + sx * 14, y + sy * 30);
        guard.quadraticTo (x + sx * 8, y + sy * 40, x, y + sy * 46);
        guard.closeSubPath();
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillPath (guard, juce::AffineTransform::translation (2, 3));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef0f2), x, y, juce::Colour (0xff44484e),
                                                 x + sx * 40, y + sy * 40, false));
        g.fillPath (guard);
        screw (g, {x + sx * 14, y + sy * 14}, 3.5f, 0.7f + (float)corner);
    }
}

void label (Graphics& g, const juce::String& s, float x, float y, float height, Colour colour,
            juce::Justification justification = juce::Justification::centred, float width = 140.0f)
{
    const float left = justification.testFlags (juce::Justification::left) ? x : x - width * 0.5f;
    text (g, s, {left, y - height, width, height * 2.0f}, height, colour, justification);
}

// A logo in a chosen typeface, with a thin drop shadow and an optional outline.
void logo (Graphics& g, const juce::String& s, Rectangle<float> area, juce::Typeface::Ptr face, float height,
           Colour colour, float kerning = 0.05f, bool engrave = false)
{
    auto font = juce::Font (face).withHeight (height);
    font.setExtraKerningFactor (kerning);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, s, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centred, 1);
    Path path;
    glyphs.createPath (path);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (path, juce::AffineTransform::translation (1.5f, 2.5f));
    if (engrave)
    {
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.fillPath (path, juce::AffineTransform::translation (-0.8f, -0.8f));
    }
    g.setGradientFill (
        juce::ColourGradient::vertical (colour.brighter (0.35f), area.getY(), colour.darker (0.25f), area.getBottom()));
    g.fillPath (path);
}

juce::Typeface::Ptr bold()
{
    return RigloftLookAndFeel::getBoldTypeface();
}
juce::Typeface::Ptr italic()
{
    return RigloftLookAndFeel::getItalicTypeface();
}

struct Place
{
    juce::String name;
    int x, y;
};

//==============================================================================
// The six heads

// 1: a black head with a silver brushed control strip and red accents.
juce::Image skin1()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff161719);
    look.tolexLine = Colour (0xff232428);
    look.piping = Colour (0xffb8bcc2);
    look.seed = 11;
    const Rectangle<float> box (360, 326, 1040, 394);
    cabinet (g, box, look);
    grilleCloth (g, {392, 356, 976, 150}, look);
    logo (g, "RAVEN", {560, 376, 640, 100}, bold(), 92.0f, Colour (0xffe8ebee), 0.22f);
    g.setColour (red.withAlpha (0.9f));
    g.fillRect (700.0f, 482.0f, 360.0f, 3.0f);
    label (g, "HIGH GAIN  120 WATT", 880, 500, 11.0f, Colour (0xffb9bec4));

    Look plate = look;
    plate.plate = Colour (0xffb7bcc2);
    const Rectangle<float> panel (408, 518, 944, 160);
    plateSurface (g, panel, 6.0f, plate);
    const Colour ink (0xff15161a);
    for (const auto& p : std::vector<Place>{{"PRE", 463, 552},
                                            {"LOW", 544, 552},
                                            {"MID", 625, 552},
                                            {"HIGH", 706, 552},
                                            {"POST", 787, 552},
                                            {"RESONANCE", 868, 552},
                                            {"PRESENCE", 949, 552},
                                            {"FOCUS", 1030, 552}})
        label (g, p.name, (float)p.x, (float)p.y, 11.0f, ink);
    for (const auto& p : std::vector<Place>{{"EL34", 1111, 650}, {"6L6", 1165, 650}, {"KT88", 1219, 650}})
        label (g, p.name, (float)p.x, (float)p.y, 11.0f, ink);
    label (g, "POWER TUBES", 1165, 667, 8.5f, ink.withAlpha (0.7f));
    label (g, "POWER", 1300, 634, 11.0f, ink);
    // Section lines between the preamp, the power amp and the tube choice.
    g.setColour (ink.withAlpha (0.35f));
    g.fillRect (827.0f, 536.0f, 1.0f, 124.0f);
    g.fillRect (1071.0f, 536.0f, 1.0f, 124.0f);
    g.fillRect (1258.0f, 536.0f, 1.0f, 124.0f);
    label (g, "PREAMP", 625, 667, 8.5f, ink.withAlpha (0.7f));
    label (g, "POWER AMP", 949, 667, 8.5f, ink.withAlpha (0.7f));
    for (auto x : {422.0f, 1338.0f})
        for (auto y : {532.0f, 664.0f})
            screw (g, {x, y}, 5.0f, x * 0.01f + y * 0.02f);
    return image;
}

// 2: a gloss-black head with a mirror-chrome faceplate and cool cyan lamps.
juce::Image skin2()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff0f1012);
    look.tolexLine = Colour (0xff1a1c1f);
    look.weave = Weave::grain;
    look.piping = Colour (0xff5e6a74);
    look.seed = 21;
    const Rectangle<float> box (150, 330, 1300, 370);
    cabinet (g, box, look);
    // A perforated steel grille instead of cloth.
    const Rectangle<float> grille (180, 356, 1240, 140);
    g.setColour (Colour (0xff0a0b0c));
    g.fillRect (grille);
    for (float y = grille.getY() + 5; y < grille.getBottom() - 3; y += 9.0f)
        for (float x = grille.getX() + 5 + (((int)((y - grille.getY()) / 9.0f)) % 2) * 4.5f; x < grille.getRight() - 3;
             x += 9.0f)
        {
            g.setColour (Colour (0xff2c3136));
            g.fillEllipse (x - 2.6f, y - 2.6f, 5.2f, 5.2f);
            g.setColour (Colour (0xff050606));
            g.fillEllipse (x - 1.9f, y - 1.6f, 3.8f, 3.8f);
        }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (grille, 2.0f);
    logo (g, "OBSIDIAN", {420, 380, 760, 90}, italic(), 84.0f, Colour (0xffcfd6dc), 0.08f);
    g.setColour (cyan.withAlpha (0.8f));
    g.fillRect (620.0f, 470.0f, 360.0f, 2.0f);

    Look plate = look;
    plate.plate = Colour (0xff3a3f45);
    plate.plateKind = Plate::gloss;
    const Rectangle<float> panel (196, 510, 1208, 166);
    plateSurface (g, panel, 8.0f, plate);
    const Colour ink (0xffdfe6ec);
    for (const auto& p : std::vector<Place>{{"BASS", 518, 554},
                                            {"MIDDLE", 612, 554},
                                            {"TREBLE", 706, 554},
                                            {"PRESENCE", 800, 554},
                                            {"FOCUS", 894, 554},
                                            {"GAIN", 988, 554},
                                            {"VOLUME", 1082, 554}})
        label (g, p.name, (float)p.x, (float)p.y, 11.0f, ink);
    for (const auto& p : std::vector<Place>{{"EL34", 1246, 646}, {"6L6", 1316, 646}, {"KT88", 1386, 646}})
        label (g, p.name, (float)p.x, (float)p.y, 11.0f, ink);
    label (g, "POWER", 213, 634, 11.0f, ink);
    label (g, "ON", 258, 620, 9.0f, ink.withAlpha (0.7f));
    g.setColour (ink.withAlpha (0.25f));
    for (float x : {330.0f, 1170.0f})
        g.fillRect (x, 528.0f, 1.0f, 132.0f);
    label (g, "TONE", 800, 666, 9.0f, ink.withAlpha (0.6f));
    label (g, "OUTPUT TUBES", 1316, 666, 9.0f, ink.withAlpha (0.6f));
    return image;
}

// 3: a two-channel head in oxblood tolex with a brass-gold control plate.
juce::Image skin3()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff3a1518);
    look.tolexLine = Colour (0xff4a1e22);
    look.weave = Weave::basket;
    look.piping = Colour (0xffe0c37a);
    look.clothA = Colour (0xff6b5b3e);
    look.clothB = Colour (0xff3d3322);
    look.seed = 31;
    const Rectangle<float> box (340, 320, 920, 380);
    cabinet (g, box, look);
    grilleCloth (g, {370, 346, 860, 112}, look);
    logo (g, "TRIAD", {560, 352, 480, 96}, bold(), 76.0f, Colour (0xffe9cf8a), 0.35f);

    Look plate = look;
    plate.plate = Colour (0xffc9a45a);
    const Rectangle<float> panel (386, 470, 828, 204);
    plateSurface (g, panel, 6.0f, plate);
    const Colour ink (0xff1d1710);
    // Channel blocks
    g.setColour (ink.withAlpha (0.12f));
    g.fillRoundedRectangle (521, 478, 203, 188, 6);
    g.fillRoundedRectangle (750, 478, 203, 188, 6);
    label (g, "CHANNEL 1", 622, 488, 9.5f, ink);
    label (g, "CHANNEL 2", 851, 488, 9.5f, ink);
    for (int ch = 0; ch < 2; ++ch)
    {
        const int dx = ch * 231;
        for (const auto& p : std::vector<Place>{{"PRESENCE", 575, 512},
                                                {"MASTER", 632, 512},
                                                {"GAIN", 689, 512},
                                                {"BASS", 575, 632},
                                                {"MID", 632, 632},
                                                {"TREBLE", 689, 632}})
            label (g, p.name, (float)(p.x + dx), p.y > 600 ? (float)p.y + 10.0f : 503.0f, 8.0f, ink);
        label (g, "TIGHT", (float)(541 + dx), 547, 7.5f, ink);
        label (g, "NORM", (float)(541 + dx), 592, 7.5f, ink);
    }
    label (g, "OUTPUT", 473, 642, 9.0f, ink);
    label (g, "POWER", 405, 642, 9.0f, ink);
    label (g, "CH", 1009, 540, 9.0f, ink);
    label (g, "SELECT", 1009, 600, 8.0f, ink);
    for (const auto& p : std::vector<Place>{{"EL34", 1148, 534}, {"6L6", 1148, 569}, {"KT88", 1148, 604}})
        label (g, p.name, (float)p.x, (float)p.y, 8.0f, ink);
    label (g, "TUBES", 1148, 640, 8.5f, ink);
    for (auto x : {400.0f, 1200.0f})
        for (auto y : {484.0f, 660.0f})
            screw (g, {x, y}, 4.5f, x * 0.02f + y * 0.01f);
    return image;
}

// 4: a steel-blue four-channel-style head with the knobs on diagonals and white LED buttons.
juce::Image skin4()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff15191e);
    look.tolexLine = Colour (0xff1f252c);
    look.weave = Weave::grain;
    look.piping = Colour (0xff6f8aa3);
    look.seed = 41;
    const Rectangle<float> box (320, 320, 1150, 390);
    cabinet (g, box, look);

    Look plate = look;
    plate.plate = Colour (0xff4d6277);
    plate.plateKind = Plate::painted;
    const Rectangle<float> panel (346, 346, 1098, 338);
    plateSurface (g, panel, 10.0f, plate);
    logo (g, "VIERTEL", {380, 352, 420, 70}, bold(), 58.0f, Colour (0xffe4ecf3), 0.3f, true);
    label (g, "HIGH GAIN  2 CHANNEL", 590, 430, 10.0f, Colour (0xffc5d3df), juce::Justification::centred, 300);
    const Colour ink (0xffe9f0f6);
    g.setColour (ink.withAlpha (0.22f));
    // Channel lines along the diagonals.
    g.drawLine (376, 666, 600, 530, 1.0f);
    g.drawLine (700, 666, 918, 530, 1.0f);
    g.drawLine (965, 666, 1180, 530, 1.0f);
    const auto name = [&] (const char* s, int x, int y)
    { label (g, s, (float)x + 20, (float)y + 24, 8.5f, ink, juce::Justification::left, 90); };
    name ("BASS", 391, 648);
    name ("MIDDLE", 439, 619);
    name ("TREBLE", 487, 590);
    name ("VOLUME", 535, 561);
    name ("GAIN", 583, 532);
    name ("BASS", 717, 648);
    name ("MIDDLE", 763, 619);
    name ("TREBLE", 809, 590);
    name ("VOLUME", 855, 561);
    name ("GAIN", 901, 532);
    name ("DEEP", 982, 648);
    name ("PRESENCE", 1072, 590);
    name ("MASTER", 1162, 532);
    label (g, "RHYTHM", 640, 478, 10.0f, ink);
    label (g, "LEAD", 955, 478, 10.0f, ink);
    for (const auto& p :
         std::vector<Place>{{"EL34", 1222, 637}, {"6L6", 1280, 637}, {"KT88", 1338, 637}, {"KT77", 1396, 637}})
        label (g, p.name, (float)p.x, (float)p.y, 9.0f, ink);
    label (g, "POWER TUBE", 1309, 658, 8.0f, ink.withAlpha (0.7f));
    label (g, "STANDBY", 1302, 572, 9.0f, ink);
    for (auto x : {362.0f, 1428.0f})
        for (auto y : {362.0f, 668.0f})
            screw (g, {x, y}, 5.0f, x * 0.03f + y * 0.02f);
    return image;
}

// 5: a tall bass head: a bright aluminium control panel with black stripes over a grey basket grille.
juce::Image skin5()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff202124);
    look.tolexLine = Colour (0xff2e3034);
    look.weave = Weave::basket;
    look.piping = Colour (0xffe9e6de);
    look.clothA = Colour (0xff8a8d91);
    look.clothB = Colour (0xff505357);
    look.seed = 51;
    const Rectangle<float> box (380, 160, 840, 540);
    cabinet (g, box, look);

    Look plate = look;
    plate.plate = Colour (0xffd5d8dc);
    const Rectangle<float> panel (404, 186, 792, 250);
    plateSurface (g, panel, 6.0f, plate);
    const Colour ink (0xff101114);
    g.setColour (ink);
    g.fillRect (404.0f, 196.0f, 792.0f, 6.0f);
    g.fillRect (404.0f, 420.0f, 792.0f, 6.0f);
    g.setColour (Colour (0xff1f4fa3));
    g.fillRect (404.0f, 205.0f, 792.0f, 2.0f);
    for (const auto& p : std::vector<Place>{{"VOLUME", 604, 304},
                                            {"TREBLE", 702, 304},
                                            {"MIDRANGE", 800, 304},
                                            {"BASS", 898, 304},
                                            {"MASTER", 996, 304}})
        label (g, p.name, (float)p.x, (float)p.y, 11.0f, ink);
    label (g, "ULTRA HI", 703, 211, 8.5f, ink);
    label (g, "FREQUENCY", 800, 211, 8.5f, ink);
    label (g, "ULTRA LO", 897, 211, 8.5f, ink);
    for (auto [s, x] : {std::pair{"-", 877}, std::pair{"0", 897}, std::pair{"+", 917}})
        label (g, s, (float)x, 276, 8.0f, ink);
    for (auto [s, x] : {std::pair{"1", 780}, std::pair{"2", 800}, std::pair{"3", 820}})
        label (g, s, (float)x, 276, 8.0f, ink);
    label (g, "OFF   ON", 703, 276, 7.5f, ink);
    // Input jacks
    label (g, "INPUT", 451, 302, 9.0f, ink);
    label (g, "BRIGHT", 474, 330, 7.5f, ink, juce::Justification::left, 60);
    label (g, "NORMAL", 474, 377, 7.5f, ink, juce::Justification::left, 60);
    for (float y : {330.0f, 377.0f})
    {
        const auto nut = Rectangle<float> (34, 34).withCentre ({451.0f, y});
        softShadowEllipse (g, nut, 3.0f, 0.5f);
        g.setGradientFill (juce::ColourGradient (Colour (0xfff0f2f4), nut.getX(), nut.getY(), Colour (0xff50545a),
                                                 nut.getRight(), nut.getBottom(), false));
        g.fillEllipse (nut);
        g.setColour (Colour (0xff050506));
        g.fillEllipse (nut.reduced (9));
    }
    label (g, "POWER", 1094, 386, 9.0f, ink);
    // Grille with a badge
    grilleCloth (g, {404, 450, 792, 226}, look);
    const Rectangle<float> badge (650, 528, 300, 70);
    brushedMetal (g, badge, 8.0f, Colour (0xffc8ccd1), 57);
    bevel (g, badge, 8.0f, 1.5f);
    logo (g, "BASSLINE", badge.reduced (10, 8), bold(), 44.0f, Colour (0xff1a1b1e), 0.18f);
    for (auto x : {418.0f, 1182.0f})
        for (auto y : {200.0f, 422.0f})
            screw (g, {x, y}, 5.0f, x * 0.01f + y * 0.03f);
    return image;
}

// A plug in the jack at (x, y), its cable running down and out of the panel.
juce::Image inputPicture (float jackY)
{
    auto image = blank (1600, 900);
    Graphics g (image);
    const juce::Point<float> jack (451.0f, jackY);
    Path cable;
    cable.startNewSubPath (jack.x - 36, jack.y + 4);
    cable.cubicTo (jack.x - 120, jack.y + 20, jack.x - 140, jack.y + 160, jack.x - 90, 720);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (cable, juce::PathStrokeType (13.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (4, 7));
    g.setColour (Colour (0xff101113));
    g.strokePath (cable, juce::PathStrokeType (12.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (cable, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (-2, -2));
    // The plug's barrel, seen end-on in the jack, and its sleeve leaning left.
    const Rectangle<float> sleeve (jack.x - 44, jack.y - 11, 40, 22);
    g.setGradientFill (
        juce::ColourGradient::vertical (Colour (0xffe9ecef), sleeve.getY(), Colour (0xff474b51), sleeve.getBottom()));
    g.fillRoundedRectangle (sleeve, 6.0f);
    const auto barrel = Rectangle<float> (26, 26).withCentre (jack);
    softShadowEllipse (g, barrel, 4.0f, 0.6f);
    g.setGradientFill (juce::ColourGradient (Colour (0xfff6f7f8), barrel.getX(), barrel.getY(), Colour (0xff55595f),
                                             barrel.getRight(), barrel.getBottom(), false));
    g.fillEllipse (barrel);
    g.setColour (Colour (0xff2a2c30));
    g.drawEllipse (barrel.reduced (5), 1.5f);
    return image;
}

// 6: the artist's head in deep purple tolex with a black plate, the overdrive in its own inset.
juce::Image skin6()
{
    auto image = blank (1600, 900);
    Graphics g (image);
    Look look;
    look.tolex = Colour (0xff3b1f5c);
    look.tolexLine = Colour (0xff4b2a72);
    look.weave = Weave::diamond;
    look.piping = Colour (0xffc7a6ff);
    look.clothA = Colour (0xff2a2135);
    look.clothB = Colour (0xff17121e);
    look.seed = 61;
    const Rectangle<float> box (200, 320, 1280, 390);
    cabinet (g, box, look);
    grilleCloth (g, {230, 346, 1220, 116}, look);
    logo (g, "NIGHTSHADE", {460, 360, 760, 84}, italic(), 76.0f, Colour (0xffd9c4ff), 0.1f);

    Look plate = look;
    plate.plate = Colour (0xff1c1a20);
    plate.plateKind = Plate::brushed;
    const Rectangle<float> panel (226, 476, 1228, 206);
    plateSurface (g, panel, 8.0f, plate);
    const Colour ink (0xffe8e0f5);
    const Colour violet (0xffb28cff);
    // The overdrive's own inset, like a pedal built into the head.
    const Rectangle<float> inset (240, 492, 232, 176);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (inset.expanded (2), 8.0f);
    g.setGradientFill (
        juce::ColourGradient::vertical (Colour (0xff5a2f8c), inset.getY(), Colour (0xff371b58), inset.getBottom()));
    g.fillRoundedRectangle (inset, 8.0f);
    bevel (g, inset, 8.0f, 1.5f);
    label (g, "OVERDRIVE", 252, 503, 8.5f, ink, juce::Justification::left, 120);
    label (g, "ON", 395, 530, 8.0f, ink);
    for (const auto& p : std::vector<Place>{{"DRIVE", 273, 612}, {"TONE", 355, 612}, {"LEVEL", 437, 612}})
        label (g, p.name, (float)p.x, (float)p.y, 9.0f, ink);
    for (const auto& p : std::vector<Place>{
             {"GAIN", 647, 500}, {"BASS", 729, 500}, {"MIDS", 811, 500}, {"TREBLE", 893, 500}, {"VOLUME", 975, 500}})
        label (g, p.name, (float)p.x, (float)p.y, 9.0f, ink);
    for (const auto& p : std::vector<Place>{
             {"GAIN", 647, 650}, {"BASS", 729, 650}, {"MIDS", 811, 650}, {"TREBLE", 893, 650}, {"VOLUME", 975, 650}})
        label (g, p.name, (float)p.x, (float)p.y, 9.0f, ink);
    label (g, "CH1", 560, 530, 9.0f, violet);
    label (g, "CH2", 560, 618, 9.0f, violet);
    label (g, "MID SHIFT", 851, 590, 7.5f, ink, juce::Justification::centred, 80);
    label (g, "BRIGHT", 1096, 530, 8.0f, ink, juce::Justification::left, 80);
    label (g, "VINTAGE", 1078, 592, 8.0f, ink, juce::Justification::left, 80);
    label (g, "MODERN", 1078, 644, 8.0f, ink, juce::Justification::left, 80);
    for (const auto& p : std::vector<Place>{{"MASTER", 1126, 604}, {"PRESENCE", 1208, 604}, {"DEPTH", 1290, 604}})
        label (g, p.name, (float)p.x, (float)p.y, 9.0f, ink);
    label (g, "SHAPE", 1160, 530, 8.0f, ink);
    label (g, "POWER", 1380, 610, 9.0f, ink);
    g.setColour (violet.withAlpha (0.4f));
    g.fillRect (613.0f, 574.0f, 398.0f, 1.0f);
    g.fillRect (1100.0f, 500.0f, 1.0f, 160.0f);
    return image;
}

} // namespace

std::vector<Entry> ampEntries (int model)
{
    // Images used by several entries are drawn once.
    auto cache = std::make_shared<std::map<juce::String, juce::Image>>();
    auto once = [cache] (const juce::String& key, std::function<juce::Image()> draw)
    {
        return [cache, key, draw]
        {
            auto found = cache->find (key);
            if (found == cache->end())
                found = cache->emplace (key, draw()).first;
            return found->second;
        };
    };

    std::vector<Entry> entries;
    std::vector<std::tuple<juce::String, float, int, int>> controls;
    Rectangle<float> head;
    std::function<juce::Image()> skin;
    juce::String skinName = "Amp" + juce::String (model) + "Skin.png";

    const auto addKnobs =
        [&] (const std::vector<Place>& knobs, const juce::String& prefix, int size, KnobLook look, float scale)
    {
        auto strip = once ("knob", [size, look] { return knobStrip (size, look); });
        for (const auto& k : knobs)
        {
            entries.push_back ({prefix + k.name + ".png", 111, strip});
            controls.emplace_back (prefix + k.name + ".png", scale, k.x, k.y);
        }
    };
    const auto add =
        [&] (const juce::String& name, int frames, std::function<juce::Image()> draw, float scale, int x, int y)
    {
        entries.push_back ({name, frames, std::move (draw)});
        controls.emplace_back (name, scale, x, y);
    };

    switch (model)
    {
    case 1:
    {
        skin = skin1;
        head = {370, 300, 1020, 420};
        KnobLook k;
        k.skirt = Colour (0xffaeb3b9);
        k.metalSkirt = true;
        k.cap = Colour (0xff1c1d20);
        k.pointer = Colour (0xfff4f4f4);
        k.ticks = Colour (0xff17181b);
        addKnobs ({{"Pre", 463, 595},
                   {"Low", 544, 595},
                   {"Mid", 625, 595},
                   {"High", 706, 595},
                   {"Focus", 1030, 595},
                   {"Resonance", 868, 595},
                   {"Presence", 949, 595},
                   {"Post", 787, 595}},
                  "KnobAmp1", 112, k, 0.54f);
        const auto toggle = once ("toggle", [] { return toggleStrip (56, 76, 2, Colour (0xff8d9298)); });
        const auto led = once ("led", [] { return lampStrip (34, red, false); });
        add ("ButtonAmp1KT88Switch.png", 2, toggle, 0.54f, 1219, 620);
        add ("ButtonAmp16L6Switch.png", 2, toggle, 0.54f, 1165, 620);
        add ("ButtonAmp1EL34Switch.png", 2, toggle, 0.54f, 1111, 620);
        add ("ButtonAmp1KT88LED.png", 2, led, 0.54f, 1219, 568);
        add ("ButtonAmp16L6LED.png", 2, led, 0.54f, 1165, 568);
        add ("ButtonAmp1EL34LED.png", 2, led, 0.54f, 1111, 568);
        add (
            "ButtonAmp1PowerSwitch.png", 2, [] { return toggleStrip (72, 100, 2, Colour (0xff8d9298)); }, 0.54f, 1300,
            595);
        add (
            "ButtonAmp1PowerLED.png", 2, [] { return lampStrip (52, red, true); }, 0.54f, 1299, 550);
        break;
    }
    case 2:
    {
        skin = skin2;
        head = {140, 300, 1320, 410};
        KnobLook k;
        k.skirt = Colour (0xffc9d0d6);
        k.metalSkirt = true;
        k.cap = Colour (0xffaab2ba);
        k.insert = Colour (0xff16181b);
        k.pointer = cyan;
        k.ticks = Colour (0xffdfe6ec);
        k.capRatio = 0.3f;
        addKnobs ({{"Gain", 988, 603},
                   {"Bass", 518, 603},
                   {"Middle", 612, 603},
                   {"Treble", 706, 603},
                   {"Focus", 894, 603},
                   {"Presence", 800, 603},
                   {"Volume", 1082, 603}},
                  "KnobAmp2", 128, k, 0.52f);
        const auto toggle = once ("toggle", [] { return toggleStrip (60, 84, 2, Colour (0xff3b4046)); });
        const auto led = once ("led", [] { return lampStrip (36, cyan, false); });
        add (
            "ButtonAmp2PowerSwitch.png", 2, [] { return rockerStrip (76, 104, cyan); }, 0.5f, 213, 587);
        add (
            "IndicatorAmp2PowerLED.png", 2, [] { return lampStrip (52, cyan, true); }, 0.5f, 258, 587);
        add ("ButtonAmp26L6Switch.png", 2, toggle, 0.52f, 1316, 603);
        add ("IndicatorAmp26L6LED.png", 2, led, 0.52f, 1316, 543);
        add ("ButtonAmp2KT88Switch.png", 2, toggle, 0.52f, 1386, 603);
        add ("IndicatorAmp2KT88LED.png", 2, led, 0.52f, 1386, 543);
        add ("ButtonAmp2EL34Switch.png", 2, toggle, 0.52f, 1246, 603);
        add ("IndicatorAmp2EL34LED.png", 2, led, 0.52f, 1246, 543);
        break;
    }
    case 3:
    {
        skin = skin3;
        head = {330, 290, 940, 420};
        KnobLook k;
        k.skirt = Colour (0xff141416);
        k.cap = Colour (0xff222326);
        k.insert = Colour (0xffd9b561);
        k.pointer = Colour (0xfff7f1e0);
        k.ticks = Colour (0xff1d1710);
        addKnobs ({{"Ch1Gain", 689, 534},
                   {"Ch1Bass", 575, 604},
                   {"Ch1Mid", 632, 604},
                   {"Ch1Treble", 689, 604},
                   {"Ch1Presence", 575, 534},
                   {"Ch1Master", 632, 534},
                   {"Ch2Gain", 920, 534},
                   {"Ch2Bass", 806, 604},
                   {"Ch2Mid", 863, 604},
                   {"Ch2Treble", 920, 604},
                   {"Ch2Presence", 806, 534},
                   {"Ch2Master", 863, 534},
                   {"Output", 473, 604}},
                  "KnobAmp3", 112, k, 0.39f);
        const auto toggle = once ("toggle", [] { return toggleStrip (64, 88, 2, Colour (0xff8a7648)); });
        const auto led = once ("led", [] { return lampStrip (40, amber, false); });
        add ("ButtonAmp3CH1TightNormal.png", 2, toggle, 0.39f, 541, 569);
        add ("ButtonAmp3CH2TightNormal.png", 2, toggle, 0.39f, 769, 569);
        add (
            "ButtonAmp3ChannelSelect.png", 2, [] { return toggleStrip (72, 100, 2, Colour (0xff8a7648)); }, 0.45f, 1009,
            569);
        add ("ButtonAmp3PowerSwitch.png", 2, toggle, 0.39f, 405, 604);
        add (
            "ButtonAmp3PowerLED.png", 2, [] { return lampStrip (64, red, true); }, 0.39f, 405, 534);
        add (
            "IndicatorAmp3CH1LED.png", 2, [] { return lampStrip (40, Colour (0xff4cd964), false); }, 0.39f, 729, 569);
        add ("IndicatorAmp3CH2LED.png", 2, led, 0.39f, 957, 569);
        const auto pad = once ("pad", [] { return ledButtonStrip (60, Colour (0xff2a2420), amber); });
        add ("ButtonAmp3EL34Switch.png", 2, pad, 0.39f, 1120, 534);
        add ("IndicatorAmp3EL34LED.png", 2, led, 0.39f, 1177, 534);
        add ("ButtonAmp36L6Switch.png", 2, pad, 0.39f, 1120, 569);
        add ("IndicatorAmp36L6LED.png", 2, led, 0.39f, 1177, 569);
        add ("ButtonAmp3KT88Switch.png", 2, pad, 0.39f, 1120, 604);
        add ("ButtonAmp3KT88LED.png", 2, led, 0.39f, 1177, 604);
        break;
    }
    case 4:
    {
        skin = skin4;
        head = {310, 290, 1170, 430};
        KnobLook k;
        k.skirt = Colour (0xff0f1215);
        k.cap = Colour (0xff9aa8b5);
        k.pointer = Colour (0xff0e1013);
        k.ticks = Colour (0xffe9f0f6);
        k.capRatio = 0.31f;
        k.pointerOnSkirt = false;
        addKnobs ({{"RhythmGain", 583, 532},
                   {"RhythmBass", 391, 648},
                   {"RhythmMiddle", 439, 619},
                   {"RhythmTreble", 487, 590},
                   {"RhythmVolume", 535, 561},
                   {"LeadGain", 901, 532},
                   {"LeadBass", 717, 648},
                   {"LeadMiddle", 763, 619},
                   {"LeadTreble", 809, 590},
                   {"LeadVolume", 855, 561},
                   {"MasterDeep", 982, 648},
                   {"MasterPresence", 1072, 590},
                   {"MasterVolume", 1162, 532}},
                  "KnobAmp4", 104, k, 0.43f);
        const auto pad = once ("pad", [] { return ledButtonStrip (100, Colour (0xff1b1f24), Colour (0xffe8f4ff)); });
        const auto channelPad = once ("channel", [] { return ledButtonStrip (100, Colour (0xff1b1f24), cyan); });
        add ("ButtonAmp4LEDRhythmChannel.png", 2, channelPad, 0.43f, 640, 507);
        add ("ButtonAmp4LEDLeadChannel.png", 2, channelPad, 0.43f, 955, 507);
        add ("ButtonAmp4LEDEL34.png", 2, pad, 0.43f, 1222, 603);
        add ("ButtonAmp4LED6L6.png", 2, pad, 0.43f, 1280, 603);
        add ("ButtonAmp4LEDKT88.png", 2, pad, 0.43f, 1338, 603);
        add ("ButtonAmp4LEDKT77.png", 2, pad, 0.43f, 1396, 603);
        add (
            "ButtonAmp4Power.png", 2, [] { return rockerStrip (84, 112, red); }, 0.43f, 1302, 532);
        break;
    }
    case 5:
    {
        skin = skin5;
        skinName = "AmpSkin5.png";
        head = {370, 130, 860, 590};
        KnobLook k;
        k.skirt = Colour (0xff101113);
        k.cap = Colour (0xff18191b);
        k.insert = Colour (0xffc9cdd2);
        k.pointer = Colour (0xfff5f5f5);
        k.ticks = Colour (0xff101114);
        k.capRatio = 0.32f;
        addKnobs ({{"Volume", 604, 347},
                   {"Bass", 898, 347},
                   {"Midrange", 800, 347},
                   {"Treble", 702, 347},
                   {"MasterV", 996, 347}},
                  "KnobAmp5", 128, k, 0.55f);
        const auto three = once ("three", [] { return toggleStrip (72, 92, 3, Colour (0xff3a3d42)); });
        add ("ButtonAmp5UltraLow.png", 3, three, 0.55f, 897, 243);
        add (
            "ButtonAmp5UltraHigh.png", 2, [] { return toggleStrip (72, 92, 2, Colour (0xff3a3d42)); }, 0.55f, 703, 243);
        add ("ButtonAmp5123.png", 3, three, 0.55f, 800, 243);
        add (
            "ButtonAmp5PowerSwitch.png", 2, [] { return toggleStrip (80, 104, 2, Colour (0xff3a3d42)); }, 0.55f, 1094,
            338);
        add (
            "ButtonAmp5PowerLED.png", 2, [] { return lampStrip (60, red, true); }, 0.55f, 1134, 353);
        entries.push_back ({"IndicatorAmp5Bright.png", 1, [] { return inputPicture (330.0f); }});
        entries.push_back ({"IndicatorAmp5Normal.png", 1, [] { return inputPicture (377.0f); }});
        break;
    }
    default:
    {
        skin = skin6;
        head = {190, 290, 1300, 430};
        KnobLook k;
        k.skirt = Colour (0xffd3d6db);
        k.metalSkirt = true;
        k.cap = Colour (0xff2b2233);
        k.insert = Colour (0xff8d5fd6);
        k.pointer = Colour (0xfff4eeff);
        k.ticks = Colour (0xffe8e0f5);
        addKnobs ({{"ODDrive", 273, 574},
                   {"ODTone", 355, 574},
                   {"ODLevel", 437, 574},
                   {"CH1Gain", 647, 530},
                   {"CH1Bass", 729, 530},
                   {"CH1Mids", 811, 530},
                   {"CH1Treble", 893, 530},
                   {"CH1Volume", 975, 530},
                   {"CH2Gain", 647, 618},
                   {"CH2Bass", 729, 618},
                   {"CH2Mids", 811, 618},
                   {"CH2Treble", 893, 618},
                   {"CH2Volume", 975, 618},
                   {"Master", 1126, 574},
                   {"MasterPresence", 1208, 574},
                   {"MasterDepth", 1290, 574}},
                  "KnobAmp6", 120, k, 0.41f);
        const auto toggle = once ("toggle", [] { return toggleStrip (64, 88, 2, Colour (0xff5b4a70)); });
        const auto led = once ("led", [] { return lampStrip (44, Colour (0xffb48cff), false); });
        add (
            "ButtonAmp6PowerSwitch.png", 2, [] { return toggleStrip (80, 108, 2, Colour (0xff5b4a70)); }, 0.41f, 1350,
            574);
        add ("ButtonAmp6ChannelSwitch.png", 2, toggle, 0.41f, 590, 574);
        add ("ButtonAmp6ODSwitch.png", 2, toggle, 0.41f, 314, 530);
        add ("ButtonAmp6BrightSwitch.png", 2, toggle, 0.41f, 1032, 530);
        add ("ButtonAmp6VintageModernSwitch.png", 2, toggle, 0.41f, 1032, 618);
        add ("ButtonAmp6MidShiftSwitch.png", 2, toggle, 0.41f, 851, 570);
        add (
            "ButtonAmp6ShapeSwitch.png", 3, [] { return toggleStrip (64, 88, 3, Colour (0xff5b4a70)); }, 0.41f, 1208,
            530);
        add (
            "ButtonAmp6LEDOD.png", 2, [] { return lampStrip (44, Colour (0xff4cd964), false); }, 0.36f, 355, 530);
        add ("ButtonAmp6LEDCH1.png", 2, led, 0.36f, 590, 530);
        add (
            "ButtonAmp6LEDCH2.png", 2, [] { return lampStrip (44, red, false); }, 0.36f, 590, 618);
        add ("ButtonAmp6LEDMidShift.png", 2, led, 0.36f, 851, 612);
        add (
            "ButtonAmp6LEDVintage.png", 2, [] { return lampStrip (44, amber, false); }, 0.36f, 1063, 592);
        add (
            "ButtonAmp6LEDModern.png", 2, [] { return lampStrip (44, red, false); }, 0.36f, 1063, 644);
        add ("ButtonAmp6LEDBright.png", 2, led, 0.36f, 1063, 530);
        add (
            "ButtonAmp6PowerLED.png", 2, [] { return lampStrip (64, Colour (0xffb48cff), true); }, 0.41f, 1410, 574);
        break;
    }
    }

    auto skinOnce = once ("skin", skin);
    entries.insert (entries.begin(), Entry{skinName, 1, skinOnce});

    // The selector's guide: the head assembled with its controls at their resting frames, cut out and
    // scaled into the left of a 1500 x 152 cell.
    std::vector<Entry> strips = entries;
    entries.push_back ({"Amp" + juce::String (model) + "Guide.png", 1,
                        [skinOnce, strips, controls, head]
                        {
                            auto front = skinOnce().createCopy();
                            {
                                Graphics g (front);
                                for (const auto& [name, scale, x, y] : controls)
                                    for (const auto& e : strips)
                                        if (e.name == name)
                                        {
                                            const auto strip = e.draw();
                                            const int fw = strip.getWidth();
                                            const int fh = strip.getHeight() / e.frames;
                                            const int frame = e.frames == 111 ? 55 : e.frames - 1;
                                            const auto source = strip.getClippedImage ({0, frame * fh, fw, fh});
                                            g.drawImage (source,
                                                         Rectangle<float> ((float)fw * scale, (float)fh * scale)
                                                             .withCentre ({(float)x, (float)y}),
                                                         juce::RectanglePlacement::stretchToFit);
                                        }
                            }
                            auto guide = blank (1500, 152);
                            Graphics g (guide);
                            const auto target = Rectangle<float> (24, 8, 340, 136);
                            g.setImageResamplingQuality (Graphics::highResamplingQuality);
                            g.drawImage (front.getClippedImage (head.toNearestInt()), target,
                                         juce::RectanglePlacement::centred);
                            return guide;
                        }});
    return entries;
}
} // namespace Art

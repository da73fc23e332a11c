#include "tools/art/PedalArt.h"

#include "gui/RigloftLookAndFeel.h"
#include "tools/art/EditorFrame.h"
#include "tools/art/Materials.h"

#include <cmath>

namespace Art
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Point;
using juce::Rectangle;

const float pi = juce::MathConstants<float>::pi;

// Frame i turns to knobAngle (i); a backwards strip turns the other way, for knobs whose panel
// reads its strip from the end.
juce::Image knobStrip (int size, int frames, const KnobStyle& style, bool backwards = false)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < frames; ++i)
    {
        const float angle = knobAngle (backwards ? frames - 1 - i : i, frames);
        images.push_back (supersampled (size, size, [&] (Graphics& g, float s) { knob (g, s, angle, style); }));
    }
    return stackFrames (images);
}

void noise (Graphics& g, Rectangle<float> area, float alpha, int seed)
{
    juce::Random random (seed);
    const int count = (int)(area.getWidth() * area.getHeight() / 5.0f);
    for (int i = 0; i < count; ++i)
    {
        const float x = area.getX() + random.nextFloat() * area.getWidth();
        const float y = area.getY() + random.nextFloat() * area.getHeight();
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
        g.fillRect (x, y, 1.0f, 1.0f);
    }
}

// A powder-coated die-cast box seen from above: flat paint with a fine grain, a light edge to the
// top left, a dark one to the bottom right, and a screw in each corner.
void enclosure (Graphics& g, Rectangle<float> body, float radius, Colour paint, int seed)
{
    softShadow (g, body, radius, 12.0f, 0.45f);
    g.setGradientFill (juce::ColourGradient::vertical (paint.brighter (0.1f), body.getY(), paint.darker (0.22f),
                                                       body.getBottom()));
    g.fillRoundedRectangle (body, radius);
    {
        Graphics::ScopedSaveState save (g);
        Path clip;
        clip.addRoundedRectangle (body, radius);
        g.reduceClipRegion (clip);
        noise (g, body, 0.03f, seed);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.12f), body.getX(), body.getY(),
                                    juce::Colours::transparentWhite, body.getX() + body.getWidth() * 0.6f,
                                    body.getY() + body.getHeight() * 0.35f, false);
        g.setGradientFill (sheen);
        g.fillRect (body);
    }
    bevel (g, body, radius, 3.0f);
    const float inset = radius * 0.95f;
    screw (g, {body.getX() + inset, body.getY() + inset}, 6.0f, 0.6f);
    screw (g, {body.getRight() - inset, body.getY() + inset}, 6.0f, 2.1f);
    screw (g, {body.getX() + inset, body.getBottom() - inset}, 6.0f, 1.3f);
    screw (g, {body.getRight() - inset, body.getBottom() - inset}, 6.0f, 2.8f);
}

void label (Graphics& g, const juce::String& text, float cx, float cy, float height, Colour colour)
{
    Art::text (g, text, {cx - 90.0f, cy - height, 180.0f, 2.0f * height}, height, colour);
}

void boldTitle (Graphics& g, const juce::String& text, Rectangle<float> area, float height, Colour colour)
{
    auto font = juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (height);
    font.setExtraKerningFactor (0.12f);
    g.setFont (font);
    // Printed ink sits in the paint: a faint dark drop below it.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawText (text, area.translated (0.0f, 1.5f), juce::Justification::centred, false);
    g.setColour (colour);
    g.drawText (text, area, juce::Justification::centred, false);
}

// A printed ring of dots around a knob position of the skin, one per step of the knob's travel.
void dotScale (Graphics& g, Point<float> centre, float radius, int steps, Colour colour)
{
    for (int i = 0; i < steps; ++i)
    {
        const auto p = centre.getPointOnCircumference (radius, knobAngle (i, steps));
        g.setColour (colour);
        g.fillEllipse (Rectangle<float> (3.0f, 3.0f).withCentre (p));
    }
}

// Small printed values at given knob angles (degrees from twelve o'clock).
void scaleText (Graphics& g, Point<float> centre, float radius, float degrees, const juce::String& text, Colour colour)
{
    const auto p = centre.getPointOnCircumference (radius, juce::degreesToRadians (degrees));
    Art::text (g, text, Rectangle<float> (40.0f, 12.0f).withCentre (p), 9.5f, colour);
}

// A chrome bat-handle toggle in its nut; frame 0 lever down, frame 1 lever up.
juce::Image toggleSwitchStrip (int width, int height)
{
    std::vector<juce::Image> frames;
    for (int up = 0; up < 2; ++up)
        frames.push_back (supersampled (
            width, height,
            [&] (Graphics& g, float w)
            {
                const float h = w * (float)height / (float)width;
                const Point<float> c (w * 0.5f, h * 0.5f);
                const auto washer = Rectangle<float> (w * 0.8f, w * 0.8f).withCentre (c);
                softShadowEllipse (g, washer, w * 0.05f, 0.55f);
                g.setGradientFill (juce::ColourGradient (Colour (0xff8d9197), washer.getX(), washer.getY(),
                                                         Colour (0xff222427), washer.getRight(), washer.getBottom(),
                                                         false));
                g.fillEllipse (washer);
                Path nut;
                nut.addPolygon (c, 6, w * 0.3f, pi / 6.0f);
                g.setGradientFill (juce::ColourGradient (Colour (0xffeef0f3), c.x - w * 0.3f, c.y - w * 0.3f,
                                                         Colour (0xff4a4e54), c.x + w * 0.3f, c.y + w * 0.3f, false));
                g.fillPath (nut);
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                g.strokePath (nut, juce::PathStrokeType (w * 0.015f));
                // The lever, seen from above at a slant: a tapered bat with a ball tip.
                const float dir = up != 0 ? -1.0f : 1.0f;
                const float length = h * 0.36f;
                const Point<float> tip (c.x, c.y + dir * length);
                Path bat;
                bat.startNewSubPath (c.x - w * 0.085f, c.y);
                bat.lineTo (tip.x - w * 0.06f, tip.y);
                bat.lineTo (tip.x + w * 0.06f, tip.y);
                bat.lineTo (c.x + w * 0.085f, c.y);
                bat.closeSubPath();
                g.setColour (juce::Colours::black.withAlpha (0.45f));
                g.fillPath (bat, juce::AffineTransform::translation (w * 0.04f, w * 0.06f));
                g.fillEllipse (Rectangle<float> (w * 0.22f, w * 0.22f).withCentre (tip).translated (w * 0.04f, w * 0.06f));
                g.setGradientFill (juce::ColourGradient (Colour (0xfff6f7f9), c.x - w * 0.08f, c.y,
                                                         Colour (0xff5b5f66), c.x + w * 0.09f, c.y, false));
                g.fillPath (bat);
                const auto ball = Rectangle<float> (w * 0.22f, w * 0.22f).withCentre (tip);
                juce::ColourGradient shine (juce::Colours::white, ball.getX() + ball.getWidth() * 0.3f,
                                            ball.getY() + ball.getHeight() * 0.3f, Colour (0xff55595f),
                                            ball.getRight(), ball.getBottom(), true);
                g.setGradientFill (shine);
                g.fillEllipse (ball);
                g.setColour (juce::Colours::white.withAlpha (0.6f));
                g.fillEllipse (Rectangle<float> (w * 0.26f, w * 0.26f).withCentre (c).reduced (w * 0.08f));
            }));
    return stackFrames (frames);
}

juce::Image lampStrip (int size, Colour colour)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (size, size,
                                        [&] (Graphics& g, float s) {
                                            lamp (g, {s * 0.5f, s * 0.5f}, s * 0.22f, colour, on != 0);
                                        }));
    return stackFrames (frames);
}

// The stomp switch: a big hex nut with a domed chrome cap. Pressed (frame 1), the cap's highlight
// slides towards its centre and the dome darkens, as a cap pushed down away from the light.
juce::Image footswitchStrip (int size, Colour nutTone)
{
    std::vector<juce::Image> frames;
    for (int down = 0; down < 2; ++down)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const Point<float> c (s * 0.5f, s * 0.5f);
                Path nut;
                nut.addPolygon (c, 6, s * 0.44f, 0.0f);
                nut = nut.createPathWithRoundedCorners (s * 0.03f);
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                g.fillPath (nut, juce::AffineTransform::translation (s * 0.03f, s * 0.05f));
                g.setGradientFill (juce::ColourGradient (nutTone.brighter (0.7f), c.x - s * 0.4f, c.y - s * 0.4f,
                                                         nutTone.darker (0.8f), c.x + s * 0.4f, c.y + s * 0.4f, false));
                g.fillPath (nut);
                g.setColour (juce::Colours::white.withAlpha (0.18f));
                g.strokePath (nut, juce::PathStrokeType (s * 0.012f));
                const auto collar = Rectangle<float> (s * 0.66f, s * 0.66f).withCentre (c);
                g.setGradientFill (juce::ColourGradient (Colour (0xff2c2e32), collar.getX(), collar.getY(),
                                                         Colour (0xff0b0c0d), collar.getRight(), collar.getBottom(),
                                                         false));
                g.fillEllipse (collar);
                const auto cap = collar.reduced (s * 0.05f);
                softShadowEllipse (g, cap, s * (down != 0 ? 0.015f : 0.04f), 0.6f);
                const float hx = down != 0 ? 0.42f : 0.3f;
                juce::ColourGradient dome (juce::Colours::white, cap.getX() + cap.getWidth() * hx,
                                           cap.getY() + cap.getHeight() * hx,
                                           down != 0 ? Colour (0xff3e4247) : Colour (0xff5d626a), cap.getRight(),
                                           cap.getBottom(), true);
                dome.addColour (0.35, down != 0 ? Colour (0xffa7acb3) : Colour (0xffd3d7dc));
                g.setGradientFill (dome);
                g.fillEllipse (cap);
                g.setColour (juce::Colours::black.withAlpha (0.4f));
                g.drawEllipse (cap, s * 0.01f);
                // A ring of reflected light on the lower right of the dome.
                g.setColour (juce::Colours::white.withAlpha (down != 0 ? 0.1f : 0.22f));
                g.drawEllipse (cap.reduced (s * 0.04f).translated (s * 0.01f, s * 0.012f), s * 0.01f);
            }));
    return stackFrames (frames);
}

// A small square push button with a printed word that glows when on.
juce::Image wordButtonStrip (int width, int height, const juce::String& word, Colour glow)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            width, height,
            [&] (Graphics& g, float w)
            {
                const float h = w * (float)height / (float)width;
                const auto body = Rectangle<float> (w, h).reduced (w * 0.08f);
                softShadow (g, body, h * 0.18f, h * 0.08f, 0.55f);
                g.setGradientFill (juce::ColourGradient::vertical (Colour (0xff3a3d42), body.getY(),
                                                                   Colour (0xff16171a), body.getBottom()));
                g.fillRoundedRectangle (body, h * 0.18f);
                bevel (g, body, h * 0.18f, h * 0.04f);
                if (on != 0)
                {
                    g.setColour (glow.withAlpha (0.18f));
                    g.fillRoundedRectangle (body.reduced (h * 0.06f), h * 0.14f);
                }
                Art::text (g, word, body, h * 0.36f, on != 0 ? glow.brighter (0.4f) : inkDim);
            }));
    return stackFrames (frames);
}

// A blue cermet trim pot with a slotted white rotor.
juce::Image trimmerStrip (int size, int frames)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < frames; ++i)
    {
        const float angle = knobAngle (i, frames);
        images.push_back (supersampled (
            size, size,
            [angle] (Graphics& g, float s)
            {
                const Point<float> c (s * 0.5f, s * 0.5f);
                const auto body = Rectangle<float> (s * 0.78f, s * 0.78f).withCentre (c);
                softShadow (g, body, s * 0.08f, s * 0.05f, 0.55f);
                g.setGradientFill (juce::ColourGradient (Colour (0xff3f7fd6), body.getX(), body.getY(),
                                                         Colour (0xff173a73), body.getRight(), body.getBottom(),
                                                         false));
                g.fillRoundedRectangle (body, s * 0.08f);
                bevel (g, body, s * 0.08f, s * 0.025f);
                const auto rotor = Rectangle<float> (s * 0.52f, s * 0.52f).withCentre (c);
                g.setGradientFill (juce::ColourGradient (Colour (0xfff4f4f0), rotor.getX(), rotor.getY(),
                                                         Colour (0xff9c9c96), rotor.getRight(), rotor.getBottom(),
                                                         false));
                g.fillEllipse (rotor);
                Path slot;
                slot.addRoundedRectangle (-s * 0.035f, -s * 0.22f, s * 0.07f, s * 0.44f, s * 0.02f);
                slot.addRoundedRectangle (-s * 0.16f, -s * 0.03f, s * 0.32f, s * 0.06f, s * 0.02f);
                g.setColour (Colour (0xff2a2a28));
                g.fillPath (slot, juce::AffineTransform::rotation (angle).translated (c));
                // The pointer end of the slot.
                g.setColour (red);
                g.fillEllipse (Rectangle<float> (s * 0.06f, s * 0.06f)
                                   .withCentre (c.getPointOnCircumference (s * 0.19f, angle)));
            }));
    }
    return stackFrames (images);
}

// A dark read-out window printed into the paint (the panel draws its text over it).
void readoutWindow (Graphics& g, Rectangle<float> window)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (window.expanded (2.0f), 5.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Colour (0xff0e1416), window.getY(), Colour (0xff050708),
                                                       window.getBottom()));
    g.fillRoundedRectangle (window, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawLine (window.getX() + 4, window.getBottom() + 1.5f, window.getRight() - 4, window.getBottom() + 1.5f, 1.0f);
}

// The pedal's name plate at the bottom of a 366 x 650 skin.
void namePlate (Graphics& g, const juce::String& name, const juce::String& tagline, Colour ink)
{
    boldTitle (g, name, {30.0f, 548.0f, 306.0f, 40.0f}, 30.0f, ink);
    Art::text (g, tagline, {30.0f, 586.0f, 306.0f, 16.0f}, 10.5f, ink.withAlpha (0.7f));
    g.setColour (ink.withAlpha (0.35f));
    g.fillRect (110.0f, 545.0f, 146.0f, 1.0f);
}

// Jack sockets seen on the top edge of a pedal: a strip of darker metal with two holes.
void topEdgeJacks (Graphics& g, Rectangle<float> body)
{
    for (const float x : {body.getX() + body.getWidth() * 0.25f, body.getX() + body.getWidth() * 0.75f})
    {
        const auto jack = Rectangle<float> (26.0f, 10.0f).withCentre ({x, body.getY() + 1.0f});
        g.setColour (Colour (0xff0d0e10));
        g.fillRoundedRectangle (jack, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.drawRoundedRectangle (jack, 3.0f, 1.0f);
    }
}

using SkinPrinter = std::function<void (Graphics&, Colour ink)>;

juce::Image pedalSkin (Colour paint, Colour ink, int seed, const SkinPrinter& print)
{
    return supersampled (366, 650,
                         [&] (Graphics& g, float)
                         {
                             // Centred at y 450 of the editor, the panel's lowest rows lie on the
                             // footer's plate, which is above the pages: its shadow stops there.
                             const float onFooter = EditorFrame::footer.getY() - (450.0f - 650.0f / 2.0f);
                             g.reduceClipRegion (juce::Rectangle<float> (366.0f, onFooter).toNearestInt());
                             const Rectangle<float> body (14.0f, 18.0f, 338.0f, 614.0f);
                             enclosure (g, body, 22.0f, paint, seed);
                             topEdgeJacks (g, body);
                             print (g, ink);
                         });
}

//==============================================================================
juce::Image distortionSkin()
{
    return pedalSkin (
        Colour (0xff2f8a4e), Colour (0xfff1ecd8), 401,
        [] (Graphics& g, Colour ink)
        {
            label (g, "LEVEL", 97, 216, 11.5f, ink);
            label (g, "TONE", 184, 216, 11.5f, ink);
            label (g, "DRIVE", 271, 216, 11.5f, ink);
            for (const float x : {97.0f, 184.0f, 271.0f})
                dotScale (g, {x, 169.0f}, 40.0f, 11, ink.withAlpha (0.55f));
            // Each toggle sits in a recessed well of its own.
            for (const auto& c : {Point<float> (97.0f, 390.0f), Point<float> (184.0f, 390.0f),
                                  Point<float> (271.0f, 390.0f), Point<float> (184.0f, 297.0f)})
            {
                const auto well = Rectangle<float> (46.0f, 70.0f).withCentre (c);
                g.setColour (juce::Colours::black.withAlpha (0.25f));
                g.fillRoundedRectangle (well, 10.0f);
                g.setColour (juce::Colours::white.withAlpha (0.12f));
                g.drawLine (well.getX() + 8, well.getBottom() + 0.5f, well.getRight() - 8, well.getBottom() + 0.5f, 1.0f);
            }
            label (g, "BASS", 226, 255, 9.5f, ink);
            label (g, "HOT", 133, 336, 9.5f, ink);
            label (g, "WARM", 133, 444, 9.5f, ink);
            label (g, "MODE", 97, 470, 10.5f, ink);
            label (g, "CLIP", 184, 432, 10.5f, ink);
            label (g, "+GAIN", 271, 432, 10.5f, ink);
            namePlate (g, "OVERDRIVE", "TUBE STAGE OVERDRIVE", ink);
        });
}

KnobStyle blackPedalKnob()
{
    KnobStyle style;
    style.cap = Colour (0xff1f2022);
    style.skirt = Colour (0xff0f1011);
    style.pointer = Colour (0xfff3efe2);
    style.scale = false;
    return style;
}

//==============================================================================
juce::Image delaySkin()
{
    return pedalSkin (Colour (0xff22508f), Colour (0xffe9f2fb), 402,
                      [] (Graphics& g, Colour ink)
                      {
                          label (g, "MIX", 97, 216, 11.5f, ink);
                          label (g, "REPEATS", 184, 216, 11.5f, ink);
                          label (g, "TIME", 271, 216, 11.5f, ink);
                          label (g, "LPF", 97, 335, 11.5f, ink);
                          label (g, "HPF", 271, 335, 11.5f, ink);
                          label (g, "DEPTH", 97, 454, 11.5f, ink);
                          label (g, "RATE", 271, 454, 11.5f, ink);
                          label (g, "PRE", 214, 248, 9.5f, ink);
                          label (g, "POST", 214, 338, 9.5f, ink);
                          label (g, "SYNC", 184, 138, 9.0f, ink.withAlpha (0.8f));
                          for (const float x : {97.0f, 184.0f, 271.0f})
                              dotScale (g, {x, 169.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                          for (const float x : {97.0f, 271.0f})
                          {
                              dotScale (g, {x, 288.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                              dotScale (g, {x, 407.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                          }
                          readoutWindow (g, {237.0f, 99.0f, 66.0f, 24.0f});
                          // The tap button's well at the top edge.
                          g.setColour (juce::Colours::black.withAlpha (0.25f));
                          g.fillRoundedRectangle (150.0f, 22.0f, 66.0f, 30.0f, 7.0f);
                          namePlate (g, "ECHO", "PING PONG DELAY  -  TAP  -  SYNC", ink);
                      });
}

KnobStyle silverPedalKnob()
{
    KnobStyle style;
    style.cap = Colour (0xff9ea4ab);
    style.skirt = Colour (0xff2b2e33);
    style.pointer = Colour (0xff101215);
    style.scale = false;
    return style;
}

//==============================================================================
juce::Image reverbSkin()
{
    return pedalSkin (Colour (0xff5b3a7a), Colour (0xfff3ecfb), 403,
                      [] (Graphics& g, Colour ink)
                      {
                          label (g, "MIX", 97, 216, 11.5f, ink);
                          label (g, "PRE DELAY", 271, 216, 11.5f, ink);
                          label (g, "LPF", 97, 335, 11.5f, ink);
                          label (g, "DECAY", 184, 335, 11.5f, ink);
                          label (g, "HPF", 271, 335, 11.5f, ink);
                          label (g, "DEPTH", 97, 454, 11.5f, ink);
                          label (g, "RATE", 271, 454, 11.5f, ink);
                          label (g, "PRE", 214, 128, 9.5f, ink);
                          label (g, "POST", 214, 218, 9.5f, ink);
                          for (const float x : {97.0f, 271.0f})
                          {
                              dotScale (g, {x, 169.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                              dotScale (g, {x, 288.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                              dotScale (g, {x, 407.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                          }
                          dotScale (g, {184.0f, 288.0f}, 43.0f, 11, ink.withAlpha (0.5f));
                          namePlate (g, "PLATE", "LONG PLATE REVERB", ink);
                      });
}

KnobStyle creamPedalKnob()
{
    KnobStyle style;
    style.cap = Colour (0xffd9cfb8);
    style.skirt = Colour (0xff2a2430);
    style.pointer = Colour (0xff22202a);
    style.scale = false;
    return style;
}

//==============================================================================
// The fuzz: a wide box in hammered red, with a brushed side plate for the input-impedance controls.
juce::Image fuzzSkin()
{
    return supersampled (
        500, 500,
        [] (Graphics& g, float)
        {
            const Colour ink (0xfffbe9dc);
            const Rectangle<float> body (12.0f, 12.0f, 382.0f, 476.0f);
            enclosure (g, body, 26.0f, Colour (0xffa3262a), 404);
            {
                // Hammertone: soft darker blotches in the paint.
                Graphics::ScopedSaveState save (g);
                Path clip;
                clip.addRoundedRectangle (body, 26.0f);
                g.reduceClipRegion (clip);
                juce::Random random (405);
                for (int i = 0; i < 260; ++i)
                {
                    const float r = 4.0f + random.nextFloat() * 9.0f;
                    const float x = body.getX() + random.nextFloat() * body.getWidth();
                    const float y = body.getY() + random.nextFloat() * body.getHeight();
                    g.setColour (juce::Colours::black.withAlpha (0.05f + 0.04f * random.nextFloat()));
                    g.fillEllipse (x - r, y - r, 2 * r, 2 * r);
                    g.setColour (juce::Colours::white.withAlpha (0.04f));
                    g.fillEllipse (x - r * 0.5f - 1.0f, y - r * 0.5f - 1.0f, r * 0.6f, r * 0.6f);
                }
            }
            bevel (g, body, 26.0f, 3.0f);
            label (g, "LOUDNESS", 172, 172, 11.5f, ink);
            label (g, "SUSTAIN", 328, 172, 11.5f, ink);
            label (g, "FILTER", 250, 243, 10.5f, ink);
            label (g, "SCOOP", 172, 236, 9.5f, ink);
            label (g, "CRUNCH", 328, 236, 9.5f, ink);
            dotScale (g, {172.0f, 109.0f}, 58.0f, 11, ink.withAlpha (0.5f));
            dotScale (g, {328.0f, 109.0f}, 58.0f, 11, ink.withAlpha (0.5f));
            dotScale (g, {250.0f, 192.0f}, 46.0f, 11, ink.withAlpha (0.5f));
            boldTitle (g, "BIG FUZZ", {40.0f, 400.0f, 326.0f, 40.0f}, 32.0f, ink);
            Art::text (g, "SILICON SUSTAINER", {40.0f, 438.0f, 326.0f, 16.0f}, 10.5f, ink.withAlpha (0.7f));

            // Side plate: brushed steel with the impedance slot and the two trimmers.
            const Rectangle<float> plate (404.0f, 24.0f, 90.0f, 452.0f);
            softShadow (g, plate, 10.0f, 8.0f, 0.45f);
            brushedMetal (g, plate, 10.0f, Colour (0xff5c6068), 406);
            bevel (g, plate, 10.0f, 2.0f);
            const Rectangle<float> slot (440.0f, 52.0f, 12.0f, 266.0f);
            g.setColour (Colour (0xff0b0c0e));
            g.fillRoundedRectangle (slot, 5.0f);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.drawRoundedRectangle (slot.expanded (1.0f), 6.0f, 1.0f);
            for (int i = 0; i <= 10; ++i)
            {
                const float y = 62.0f + 246.0f * (float)i / 10.0f;
                g.setColour (Colour (0xff111214).withAlpha (0.7f));
                g.fillRect (416.0f, y, (i % 5) == 0 ? 16.0f : 10.0f, 1.2f);
            }
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.fillRoundedRectangle (410.0f, 392.0f, 40.0f, 76.0f, 6.0f);
            screw (g, {449.0f, 36.0f}, 4.5f, 0.4f);
            screw (g, {449.0f, 466.0f}, 4.5f, 1.7f);
        });
}

//==============================================================================
// The equaliser's page: a rack channel strip in dark blue-grey enamel across the page, sections
// split by printed rules, rack ears with slotted holes, and its name at the right end. Transparent
// around the strip, as the other pages' pictures: the editor's ground, preset bar and footer show.
juce::Image equaliserSkin()
{
    return supersampled (
        1600, 900,
        [] (Graphics& g, float)
        {
            const Colour ink (0xffe6ebf2);
            const Rectangle<float> face (250.0f, 318.0f, 1100.0f, 282.0f);
            softShadow (g, face, 8.0f, 16.0f, 0.45f);
            g.setGradientFill (juce::ColourGradient::vertical (Colour (0xff3a4656), face.getY(), Colour (0xff222a35),
                                                               face.getBottom()));
            g.fillRoundedRectangle (face, 8.0f);
            {
                Graphics::ScopedSaveState save (g);
                Path clip;
                clip.addRoundedRectangle (face, 8.0f);
                g.reduceClipRegion (clip);
                noise (g, face, 0.025f, 501);
            }
            bevel (g, face, 8.0f, 2.5f);
            // Rack ears with their slotted holes.
            for (const float x : {272.0f, 1328.0f})
                for (const float y : {352.0f, 566.0f})
                {
                    const auto hole = Rectangle<float> (22.0f, 11.0f).withCentre ({x, y});
                    g.setColour (Colour (0xff07080a));
                    g.fillRoundedRectangle (hole, 5.5f);
                    g.setColour (juce::Colours::white.withAlpha (0.16f));
                    g.drawLine (hole.getX() + 4, hole.getBottom() + 1, hole.getRight() - 4, hole.getBottom() + 1, 1.0f);
                }
            // Section rules and titles.
            for (const float x : {430.0f, 568.0f, 695.0f, 855.0f, 1000.0f, 1150.0f})
            {
                g.setColour (juce::Colours::black.withAlpha (0.35f));
                g.fillRect (x, 330.0f, 1.5f, 258.0f);
                g.setColour (juce::Colours::white.withAlpha (0.07f));
                g.fillRect (x + 1.5f, 330.0f, 1.0f, 258.0f);
            }
            label (g, "POWER", 349, 334, 10.5f, ink.withAlpha (0.8f));
            label (g, "FILTERS", 499, 334, 10.5f, ink.withAlpha (0.8f));
            label (g, "LOW", 631, 334, 10.5f, ink.withAlpha (0.8f));
            label (g, "LOW MID", 775, 334, 10.5f, ink.withAlpha (0.8f));
            label (g, "HIGH MID", 927, 334, 10.5f, ink.withAlpha (0.8f));
            label (g, "HIGH", 1075, 334, 10.5f, ink.withAlpha (0.8f));

            // Captions under the knobs (the upper row) and under the gains.
            label (g, "LPF", 513, 442, 9.5f, ink);
            label (g, "HPF", 513, 552, 9.5f, ink);
            label (g, "FREQ", 622, 442, 9.5f, ink);
            label (g, "Q", 741, 442, 9.5f, ink);
            label (g, "FREQ", 817, 442, 9.5f, ink);
            label (g, "FREQ", 893, 442, 9.5f, ink);
            label (g, "Q", 969, 442, 9.5f, ink);
            label (g, "FREQ", 1087, 442, 9.5f, ink);
            for (const float x : {641.0f, 776.0f, 929.0f, 1068.0f})
            {
                label (g, "GAIN", x, 582, 9.5f, ink);
                scaleText (g, {x, 504.0f}, 53.0f, -135.0f, "-16", ink.withAlpha (0.7f));
                scaleText (g, {x, 504.0f}, 53.0f, 0.0f, "0", ink.withAlpha (0.7f));
                scaleText (g, {x, 504.0f}, 53.0f, 135.0f, "+16", ink.withAlpha (0.7f));
                dotScale (g, {x, 504.0f}, 45.0f, 11, ink.withAlpha (0.45f));
            }
            for (const auto& c : {Point<float> (513.0f, 397.0f), Point<float> (513.0f, 507.0f),
                                  Point<float> (622.0f, 397.0f), Point<float> (1087.0f, 397.0f)})
                dotScale (g, c, 38.0f, 6, ink.withAlpha (0.8f));
            for (const float x : {741.0f, 817.0f, 893.0f, 969.0f})
                dotScale (g, {x, 397.0f}, 38.0f, 11, ink.withAlpha (0.45f));
            // The mid bands' ranges under their captions.
            Art::text (g, "40 - 1.2k", {777.0f, 450.0f, 80.0f, 12.0f}, 8.5f, ink.withAlpha (0.6f));
            Art::text (g, "0.6 - 18k", {853.0f, 450.0f, 80.0f, 12.0f}, 8.5f, ink.withAlpha (0.6f));
            for (const float x : {741.0f, 969.0f})
                Art::text (g, "WIDE - NARROW", {x - 40.0f, 450.0f, 80.0f, 12.0f}, 7.5f, ink.withAlpha (0.6f));

            // The name at the right end, on a brushed badge.
            const Rectangle<float> badge (1166.0f, 372.0f, 140.0f, 174.0f);
            softShadow (g, badge, 6.0f, 6.0f, 0.4f);
            brushedMetal (g, badge, 6.0f, Colour (0xff9aa1aa), 502);
            bevel (g, badge, 6.0f, 1.5f);
            boldTitle (g, "CHANNEL", badge.withHeight (40.0f).translated (0, 44), 20.0f, Colour (0xff1b2129));
            boldTitle (g, "EQ", badge.withHeight (50.0f).translated (0, 80), 34.0f, Colour (0xff1b2129));
            Art::text (g, "CLASS A  -  4 BAND", badge.withHeight (14.0f).translated (0, 136), 9.0f,
                       Colour (0xff2b323c));
        });
}

KnobStyle eqKnob (Colour cap)
{
    KnobStyle style;
    style.cap = cap;
    style.skirt = Colour (0xff15181d);
    style.pointer = Colour (0xfff5f5f2);
    style.scale = false;
    return style;
}

// A round push switch with a lamp ring: the equaliser's power.
juce::Image eqPowerStrip (int size)
{
    std::vector<juce::Image> frames;
    for (int on = 0; on < 2; ++on)
        frames.push_back (supersampled (
            size, size,
            [&] (Graphics& g, float s)
            {
                const Point<float> c (s * 0.5f, s * 0.5f);
                const auto rim = Rectangle<float> (s * 0.84f, s * 0.84f).withCentre (c);
                softShadowEllipse (g, rim, s * 0.05f, 0.6f);
                g.setGradientFill (juce::ColourGradient (Colour (0xffe0e3e7), rim.getX(), rim.getY(),
                                                         Colour (0xff3a3d42), rim.getRight(), rim.getBottom(), false));
                g.fillEllipse (rim);
                const auto cap = rim.reduced (s * (on != 0 ? 0.1f : 0.08f));
                juce::ColourGradient face (Colour (0xff4a4f57), c.x - s * 0.16f, c.y - s * (on != 0 ? 0.1f : 0.2f),
                                           Colour (0xff15171a), c.x + s * 0.3f, c.y + s * 0.3f, true);
                g.setGradientFill (face);
                g.fillEllipse (cap);
                // The power glyph.
                Path arc;
                arc.addCentredArc (c.x, c.y, s * 0.16f, s * 0.16f, 0.0f, pi * 0.2f, pi * 1.8f, true);
                Path glyph;
                juce::PathStrokeType (s * 0.045f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                    .createStrokedPath (glyph, arc);
                glyph.addRoundedRectangle (c.x - s * 0.022f, c.y - s * 0.24f, s * 0.044f, s * 0.2f, s * 0.02f);
                g.setColour (on != 0 ? amber.brighter (0.3f) : inkDim);
                g.fillPath (glyph);
            }));
    return stackFrames (frames);
}
} // namespace

std::vector<Entry> distortionEntries()
{
    return {
        {"DistortionSkin.png", 1, distortionSkin},
        {"knobDistortion.png", 111, [] { return knobStrip (110, 111, blackPedalKnob()); }},
        {"buttonDistortionSwitch.png", 2, [] { return toggleSwitchStrip (60, 96); }},
        {"indicatorDistortionLED.png", 2, [] { return lampStrip (40, amber); }},
        {"indicatorDistortionPower.png", 2, [] { return lampStrip (40, red); }},
    };
}

std::vector<Entry> delayEntries()
{
    return {
        {"DelaySkin.png", 1, delaySkin},
        {"knobDelay.png", 111, [] { return knobStrip (110, 111, silverPedalKnob()); }},
        {"buttonDelayBPM.png", 2, [] { return wordButtonStrip (84, 44, "BPM", cyan); }},
        {"buttonDelayPrePost.png", 2, [] { return toggleSwitchStrip (60, 96); }},
        {"indicatorDelayLED.png", 2, [] { return lampStrip (40, cyan); }},
        {"indicatorDelayPower.png", 2, [] { return lampStrip (40, red); }},
    };
}

std::vector<Entry> reverbEntries()
{
    return {
        {"ReverbSkin.png", 1, reverbSkin},
        {"knobReverb.png", 111, [] { return knobStrip (110, 111, creamPedalKnob()); }},
        {"buttonReverbPrePost.png", 2, [] { return toggleSwitchStrip (60, 96); }},
        {"indicatorReverbLED.png", 2, [] { return lampStrip (40, amber); }},
        {"indicatorReverbPower.png", 2, [] { return lampStrip (40, red); }},
    };
}

std::vector<Entry> fuzzEntries()
{
    KnobStyle big = blackPedalKnob();
    KnobStyle filter = silverPedalKnob();
    return {
        {"fuzzSkin.png", 1, fuzzSkin},
        {"knobFuzzBigKnob.png", 111, [big] { return knobStrip (200, 111, big); }},
        {"knobFuzzFilter.png", 111, [filter] { return knobStrip (200, 111, filter); }},
        {"knobFuzzSmallKnob.png", 111, [big] { return knobStrip (200, 111, big); }},
        {"trimmerFuzz.png", 111, [] { return trimmerStrip (86, 111); }},
        {"indicatorFuzzFootswitch.png", 2, [] { return footswitchStrip (120, Colour (0xff8c9097)); }},
        {"indicatorFuzzLED.png", 2, [] { return lampStrip (160, red); }},
    };
}

std::vector<Entry> equaliserEntries()
{
    const auto grey = eqKnob (Colour (0xff5d636c));
    const auto low = eqKnob (Colour (0xff7a4e2d));
    const auto lowMid = eqKnob (Colour (0xff2f5e9e));
    const auto highMid = eqKnob (Colour (0xff2f7d57));
    const auto high = eqKnob (Colour (0xffa33a33));
    return {
        {"EQSkin.png", 1, equaliserSkin},
        {"knobEQHPFFreq.png", 6, [grey] { return knobStrip (120, 6, grey); }},
        {"knobEQLPFFreq.png", 6, [grey] { return knobStrip (120, 6, grey); }},
        // Read from its end by the view: drawn backwards so the knob still turns right as it rises.
        {"knobEQHSFFreq.png", 6, [high] { return knobStrip (120, 6, high, true); }},
        {"knobEQHSFGain.png", 111, [high] { return knobStrip (150, 111, high); }},
        {"knobEQLSFFreq.png", 6, [low] { return knobStrip (120, 6, low); }},
        {"knobEQLSFGain.png", 111, [low] { return knobStrip (150, 111, low); }},
        {"knobEQLMFFreq.png", 111, [lowMid] { return knobStrip (120, 111, lowMid); }},
        {"knobEQLMFGain.png", 111, [lowMid] { return knobStrip (150, 111, lowMid); }},
        {"knobEQLMFQ.png", 111, [grey] { return knobStrip (120, 111, grey); }},
        {"knobEQHMFFreq.png", 111, [highMid] { return knobStrip (120, 111, highMid); }},
        {"knobEQHMFGain.png", 111, [highMid] { return knobStrip (150, 111, highMid); }},
        {"knobEQHMFQ.png", 111, [grey] { return knobStrip (120, 111, grey); }},
        {"buttonEQPower.png", 2, [] { return eqPowerStrip (100); }},
        {"indicatorEQPower.png", 2, [] { return lampStrip (48, amber); }},
    };
}

std::vector<Entry> pedalCommonsEntries()
{
    return {
        {"buttonStompFootswitchUniversal.png", 2, [] { return footswitchStrip (100, Colour (0xff8c9097)); }},
    };
}
} // namespace Art

#include "tools/art/IconArt.h"

#include "tools/art/Materials.h"

namespace Art
{
juce::Image productIcon (int size)
{
    return supersampled (
        size, size,
        [] (juce::Graphics& g, float s)
        {
            const auto plate = juce::Rectangle<float> (s, s).reduced (s * 0.06f);
            const float radius = s * 0.2f;
            softShadow (g, plate, radius, s * 0.03f, 0.4f);
            brushedMetal (g, plate, radius, juce::Colour (0xff2b2e33), 7);
            bevel (g, plate, radius, s * 0.025f);

            // The knob turned to two o'clock, a little below the middle, the lamp in the top-left corner.
            const float knobSize = s * 0.74f;
            {
                juce::Graphics::ScopedSaveState save (g);
                g.addTransform (juce::AffineTransform::translation ((s - knobSize) * 0.5f, s * 0.18f));
                KnobStyle style;
                style.pointer = amber;
                knob (g, knobSize, knobAngle (6, 9), style);
            }
            lamp (g, {plate.getX() + s * 0.17f, plate.getY() + s * 0.17f}, s * 0.055f, amber, true);
        });
}
} // namespace Art

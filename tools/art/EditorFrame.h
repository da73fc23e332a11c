#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The editor's frame in its 1600 x 900 design: the plates of the preset bar and of the footer and
// the screws that hold them. The art draws it on the editor's ground; the editor's texts keep off
// the screws at every scale.
namespace Art::EditorFrame
{
struct Screw
{
    juce::Point<float> centre;
    float radius;
    float slotAngle;
};

inline const juce::Rectangle<float> presetBar (8, 6, 1584, 88);
inline const juce::Rectangle<float> footer (8, 760, 1584, 134);
// The rows between the two plates, the only ones the pages paint (the shared page shadow darkens
// their edges): every page then shows the same frame around it.
inline const juce::Rectangle<int> pageArea (0, 96, 1600, 664);

// The footer's plate has a screw in each corner. The preset bar's corners hold controls and, top
// right, the version text, whose unscaled type runs from x 1588 back to x 1444 at the smallest scale;
// so the bar's screws sit inward at x 190 and 1410, mirrored, between the bar's ends and the texts
// of the captions (centred at 290 and 1306, at most 116 wide at any scale).
inline std::vector<Screw> screws()
{
    const float r = 5.0f;
    const auto bar = presetBar.reduced (0.0f, r * 2.4f);
    const auto plate = footer.reduced (r * 2.4f);
    return {{{190.0f, bar.getY()}, r, 0.5f},      {{1410.0f, bar.getY()}, r, 1.9f},
            {{190.0f, bar.getBottom()}, r, 2.6f}, {{1410.0f, bar.getBottom()}, r, 1.1f},
            {plate.getTopLeft(), r, 0.5f},        {plate.getTopRight(), r, 1.9f},
            {plate.getBottomLeft(), r, 2.6f},     {plate.getBottomRight(), r, 1.1f}};
}
} // namespace Art::EditorFrame

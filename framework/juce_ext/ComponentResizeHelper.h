#pragma once

#include "core/common/HashMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vantor::juce_ext
{
// Lays children out in a fixed design size scaled to the component's actual width: the scale is
// the component's width over the design width, computed afresh on every call. Each child's design
// size is remembered the first time it is placed. Message thread only.
class ComponentResizeHelper
{
public:
    struct Dimensions
    {
        int width = 0;
        int height = 0;
    };

    ComponentResizeHelper (juce::Component* component, int baseWidth, int baseHeight);

    double getScale() const;
    // Sizes the child to its scaled design size and centres it at the scaled (x, y).
    void placeComponent (juce::Component* child, int x, int y);
    // (dx, dy) are offsets from the centre of the design area.
    void placeFromCentre (juce::Component* child, int dx, int dy);
    // Moves the child's centre to the scaled (x, y); its size stays.
    void setScaledCentre (juce::Component* child, int x, int y);
    // (x, y) is the top-left corner: the position follows the width and height ratios in integer
    // arithmetic, the size the width ratio.
    void placeComponentStretched (juce::Component* child, int x, int y);
    void setScaledFont (juce::Label& label, float height);

    int getBaseWidth() const noexcept { return baseWidth; }
    int getBaseHeight() const noexcept { return baseHeight; }

private:
    const Dimensions& rememberedSize (juce::Component* child);
    int scaled (double value) const;

    juce::Component* component;
    int baseWidth;
    int baseHeight;
    HashMap<juce::Component*, Dimensions> dimensions{16, 0.75f};
};
} // namespace Vantor::juce_ext

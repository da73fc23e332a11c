#include "framework/juce_ext/ComponentResizeHelper.h"

#include <cmath>

namespace Vantor::juce_ext
{
ComponentResizeHelper::ComponentResizeHelper (juce::Component* componentToScale, int width, int height)
    : component (componentToScale), baseWidth (width), baseHeight (height)
{
}

double ComponentResizeHelper::getScale() const
{
    return (double)component->getWidth() / (double)baseWidth;
}

int ComponentResizeHelper::scaled (double value) const
{
    // Ties go to the even neighbour (the default rounding mode).
    return (int)std::nearbyint (getScale() * value);
}

const ComponentResizeHelper::Dimensions& ComponentResizeHelper::rememberedSize (juce::Component* child)
{
    if (!dimensions.containsKey (child))
        dimensions.set (child, Dimensions{child->getWidth(), child->getHeight()});
    return dimensions.findEntry (child)->value;
}

void ComponentResizeHelper::placeComponent (juce::Component* child, int x, int y)
{
    const Dimensions size = rememberedSize (child);
    child->setSize (scaled (size.width), scaled (size.height));
    child->setCentrePosition (scaled (x), scaled (y));
}

void ComponentResizeHelper::placeFromCentre (juce::Component* child, int dx, int dy)
{
    placeComponent (child, dx + baseWidth / 2, dy + baseHeight / 2);
}

void ComponentResizeHelper::setScaledCentre (juce::Component* child, int x, int y)
{
    child->setCentrePosition (scaled (x), scaled (y));
}

void ComponentResizeHelper::placeComponentStretched (juce::Component* child, int x, int y)
{
    const Dimensions size = rememberedSize (child);
    const int left = (x * component->getWidth()) / baseWidth;
    const int top = (y * component->getHeight()) / baseHeight;
    child->setBounds (left, top, scaled (size.width), scaled (size.height));
}

void ComponentResizeHelper::setScaledFont (juce::Label& label, float height)
{
    label.setFont (label.getFont().withHeight ((float)(getScale() * height)));
}
} // namespace Vantor::juce_ext

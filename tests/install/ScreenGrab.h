#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VantorTest
{
// The pixels the X display shows in the area (clipped to the screen). A plug-in draws its editor
// into an X window of its own inside the host's, which the host's component snapshot does not see.
// An invalid image when the display cannot be read.
juce::Image grabScreen (juce::Rectangle<int> area);
} // namespace VantorTest

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Art
{
// The standalone program's desktop icon at size x size pixels: an amplifier knob on a charcoal metal
// plate with the amber pilot lamp lit, in the archives' materials and light.
juce::Image productIcon (int size);
} // namespace Art

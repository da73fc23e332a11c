#pragma once

#include "core/common/String.h"

#include <juce_core/juce_core.h>

namespace Vantor::juce_ext
{
// The framework's string of a text; empty for a null string.
inline juce::String toJuceString (const String& text)
{
    return text.toJuceString();
}
} // namespace Vantor::juce_ext

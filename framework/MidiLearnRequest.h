#pragma once

#include "core/common/Variant.h"

#include <cstdint>

// What an editor control sends to ask for a MIDI learn. scope 0 preset, 1 global; other scopes are
// ignored. The "Preset - User selected" control fills data with {"Bank": ..., "Preset": ...}.
struct MidiLearnRequest
{
    std::int32_t scope = 0;
    std::int32_t target = -1;
    float minimum = 0.0f;
    float maximum = 1.0f;
    Vantor::Variant data;
    bool tap = false;
};

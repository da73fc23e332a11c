#pragma once

#include "core/common/String.h"
#include "core/common/Variant.h"

#include <cstdint>

namespace Vantor
{
// One keyed metadata value of a parametric component (the framework's and the DSP library's alike):
// its name, current value, default and flags. A plain record; copying allocates (name, value).
struct ComponentMetadata
{
    ComponentMetadata() = default;
    // A value that is also its own default, without flags.
    ComponentMetadata (const String& name, const Variant& value) : name (name), value (value), defaultValue (value) {}

    String name;
    Variant value;
    Variant defaultValue;
    std::uint64_t flags = 0;
};
} // namespace Vantor

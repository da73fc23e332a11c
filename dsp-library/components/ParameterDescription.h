#pragma once

#include "dsp-library/components/ParameterRange.h"
#include "dsp-library/core/CoreTypes.h"

#include <cstdint>

namespace VantorLib
{
struct ParametricComponentParameter;

// What a library parameter is besides its value: its range and taper and its flags (bit value 4 locks
// it). Library parameters are always of value type 1 with 2 decimals, an empty label and no value
// names.
// Real time: copying allocates (label, value names); reading does not.
struct ParameterDescription
{
    static constexpr std::uint64_t lockedFlag = 4;

    ParametricComponentParameter* owner = nullptr;
    ParameterRange range;
    std::int32_t valueType = 1;
    std::int32_t decimals = 2;
    String label;
    Array<String> valueNames;
    std::uint64_t flags = 0;
};
} // namespace VantorLib

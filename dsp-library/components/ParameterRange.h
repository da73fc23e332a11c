#pragma once

#include <cstdint>

namespace VantorLib
{
// Plain-value range of a library parameter: the values at normalised 0 and 1 and a taper (curve kind
// 0 linear, 1 to 7 as applyParameterTaper, with its two constants). The two flags are kept for layout
// only; nothing in the library reads them.
// Real time: a plain value.
struct ParameterRange
{
    float min = 0.0f;
    float max = 1.0f;
    std::int32_t curve = 0;
    float shape = 0.0f;
    float shape2 = 0.0f;
    bool minimumIncluded = true;
    bool maximumIncluded = true;
};
} // namespace VantorLib

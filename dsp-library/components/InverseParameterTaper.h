#pragma once

#include <cstdint>

namespace VantorLib
{
// The inverse of applyParameterTaper for curve kinds 1 to 6: maps a linear position back to the
// normalised value whose taper gives it. Kind 0, kind 7 and unknown kinds return x; kinds 5 and 6
// return x when the knee position or value is exactly 0 or 1. Single precision, no clamping.
// Real time: pure and wait-free.
float invertParameterTaper (float x, std::int32_t curve, float shape, float shape2) noexcept;
} // namespace VantorLib

#pragma once

#include "core/common/ParameterCurves.h"

namespace Vantor
{
// The overdrive's knob tapers with the constant 5.5: 1 slow start, 2 fast start, 3 S-curve, 4 inverse
// S-curve, 5 and 6 two straight segments through (0.5, 0.1) and (0.5, 0.9); any other kind is the
// identity. Single precision, no clamping; pure and wait-free.
inline float overdriveTaper (float a, int kind) noexcept
{
    namespace curves = ParameterCurves;
    constexpr float c = 5.5f;
    switch (kind)
    {
    case 1:
        return curves::slowStart (a, c);
    case 2:
        return curves::fastStart (a, c);
    case 3:
        return curves::sCurve (a, c);
    case 4:
        return curves::inverseSCurve (a, c);
    case 5:
        return curves::kneeLine (a, 0.5f, 0.1f, curves::KneeRounding::productFirst);
    case 6:
        return curves::kneeLine (a, 0.5f, 0.9f, curves::KneeRounding::productFirst);
    default:
        return a;
    }
}
} // namespace Vantor

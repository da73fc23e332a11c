#include "dsp-library/filters/ParameterTaper.h"

#include <cmath>
#include <limits>

namespace VantorLib
{
namespace
{
float slowStart (float x, float a) noexcept
{
    return x / (a - (a - 1.0f) * x);
}
float fastStart (float x, float a) noexcept
{
    return a * x / ((a - 1.0f) * x + 1.0f);
}

// Truncation towards zero that pins values beyond int (and NaN, as 0) instead of converting them with
// undefined behaviour.
int truncateSaturating (float v) noexcept
{
    if (!(v > -2147483648.0f))
        return std::isnan (v) ? 0 : std::numeric_limits<int>::min();
    if (!(v < 2147483648.0f))
        return std::numeric_limits<int>::max();
    return static_cast<int> (v);
}
} // namespace

float applyParameterTaper (float x, int kind, float a, float b) noexcept
{
    switch (kind)
    {
    case 1:
        return slowStart (x, a);
    case 2:
        return fastStart (x, a);
    case 3:
        if (x < 0.5f)
            return slowStart (2.0f * x, a) / 2.0f;
        return (1.0f + fastStart (2.0f * x - 1.0f, a)) / 2.0f;
    case 4:
        if (x < 0.5f)
            return fastStart (2.0f * x, a) / 2.0f;
        return (1.0f + slowStart (2.0f * x - 1.0f, a)) / 2.0f;
    case 5:
    case 6:
    {
        const float k = a < 1.0f ? a : 0.5f;
        if (b == 0.0f || b == 1.0f || k == 0.0f)
            return x;
        if (kind == 5)
            return x <= k ? x * b / k : b + (x - k) * (b - 1.0f) / (k - 1.0f);
        return x <= b ? x * k / b : ((k - 1.0f) * x + b - k) / (b - 1.0f);
    }
    case 7:
    {
        // Round half to even (the default rounding mode), as the step count must be an integer.
        const int n = truncateSaturating (std::nearbyint (a));
        const float steps = static_cast<float> (n);
        const float position = x * steps;
        if (std::isnan (position))
            return position;
        int i = truncateSaturating (position);
        if (i >= n && i > std::numeric_limits<int>::min())
            --i;
        const float width = 1.0f / steps;
        return width * 0.5f + static_cast<float> (i) * width;
    }
    default:
        return x;
    }
}
} // namespace VantorLib

#include "dsp-library/filters/ParameterTaper.h"

#include "core/common/ParameterCurves.h"

#include <cmath>
#include <limits>

namespace VantorLib
{
namespace
{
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
    namespace curves = Vantor::ParameterCurves;

    switch (kind)
    {
    case 1:
        return curves::slowStart (x, a);
    case 2:
        return curves::fastStart (x, a);
    case 3:
        return curves::sCurve (x, a);
    case 4:
        return curves::inverseSCurve (x, a);
    case 5:
        return curves::kneeLine (x, curves::kneeAbscissa (a), b, curves::KneeRounding::productFirst);
    case 6:
        return curves::inverseKneeLine (x, curves::kneeAbscissa (a), b);
    case 7:
    {
        // Round half to even (the default rounding mode), as the step count must be an integer. Beyond
        // the last step the index is lowered only once.
        const int n = truncateSaturating (std::nearbyint (a));
        const float steps = static_cast<float> (n);
        const float position = x * steps;
        if (std::isnan (position))
            return position;
        int i = truncateSaturating (position);
        if (i >= n && i > std::numeric_limits<int>::min())
            --i;
        return curves::stepCentre (static_cast<float> (i), 1.0f / steps);
    }
    default:
        return x;
    }
}
} // namespace VantorLib

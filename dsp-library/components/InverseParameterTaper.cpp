#include "dsp-library/components/InverseParameterTaper.h"

#include "core/common/ParameterCurves.h"

namespace VantorLib
{
float invertParameterTaper (float x, std::int32_t curve, float a, float v) noexcept
{
    namespace curves = Vantor::ParameterCurves;

    switch (curve)
    {
    case 1:
        return curves::fastStart (x, a);
    case 2:
        return curves::slowStart (x, a);
    case 3:
        return curves::inverseSCurve (x, a);
    case 4:
        return curves::sCurve (x, a);
    case 5:
    case 6:
    {
        // Tested as a >= 1 (not as the taper's a < 1), so a NaN shape gives a NaN knee here.
        const float p = a >= 1.0f ? 0.5f : a;
        if (curve == 5)
            return curves::inverseKneeLine (x, p, v);
        return curves::kneeLine (x, p, v, curves::KneeRounding::quotientFirst);
    }
    default:
        return x;
    }
}
} // namespace VantorLib

#include "framework/ParameterRange.h"

#include "core/common/ParameterCurves.h"

#include <cmath>

namespace Vantor
{
namespace
{
namespace curves = ParameterCurves;

// Centre of the step that x falls into, of round(shape) equal steps (ties to even). A shape that
// rounds below one step is taken as one step, so the result stays finite; x at or beyond the end
// falls into the last step.
float steppedTaper (float x, float shape) noexcept
{
    float steps = std::nearbyint (shape);
    if (!(steps >= 1.0f))
        steps = 1.0f;

    float step = std::trunc (steps * x);
    if (!(step < steps))
        step = steps - 1.0f;

    return curves::stepCentre (step, 1.0f / steps);
}
} // namespace

ParameterRange::ParameterRange (float minimum, float maximum, int curveKind, bool minimumIsIncluded,
                                bool maximumIsIncluded) noexcept
    : min (minimum), max (maximum), curve (curveKind), shape (0.0f), shape2 (0.0f), minimumIncluded (minimumIsIncluded),
      maximumIncluded (maximumIsIncluded)
{
    if (curve >= 1 && curve <= 4)
    {
        shape = 9.0f;
    }
    else if (curve == 5 || curve == 6)
    {
        shape = 0.5f;
        shape2 = 0.1f;
    }
}

bool ParameterRange::operator== (const ParameterRange& other) const noexcept
{
    return min == other.min && max == other.max && curve == other.curve && shape == other.shape &&
           shape2 == other.shape2 && minimumIncluded == other.minimumIncluded &&
           maximumIncluded == other.maximumIncluded;
}

float ParameterRange::taperSCurve (float x, float s) noexcept
{
    return curves::sCurve (x, s);
}

float ParameterRange::taperInverseSCurve (float x, float s) noexcept
{
    return curves::inverseSCurve (x, s);
}

float ParameterRange::taperPiecewiseLinear (float x, float a, float b) noexcept
{
    return curves::kneeLine (x, a, b, curves::KneeRounding::slopeFirst);
}

float ParameterRange::taperPiecewiseLinearInverse (float x, float a, float b) noexcept
{
    return curves::inverseKneeLine (x, a, b);
}

float ParameterRange::applyTaper (float x, int curve, float shape, float shape2) noexcept
{
    switch (curve)
    {
    case 1:
        return curves::slowStart (x, shape);
    case 2:
        return curves::fastStart (x, shape);
    case 3:
        return taperSCurve (x, shape);
    case 4:
        return taperInverseSCurve (x, shape);
    case 5:
        return taperPiecewiseLinear (x, curves::kneeAbscissa (shape), shape2);
    case 6:
        return taperPiecewiseLinearInverse (x, curves::kneeAbscissa (shape), shape2);
    case 7:
        return steppedTaper (x, shape);
    default:
        return x;
    }
}

float ParameterRange::applyInverseTaper (float x, int curve, float shape, float shape2) noexcept
{
    switch (curve)
    {
    case 1:
        return curves::fastStart (x, shape);
    case 2:
        return curves::slowStart (x, shape);
    case 3:
        return taperInverseSCurve (x, shape);
    case 4:
        return taperSCurve (x, shape);
    case 5:
        return taperPiecewiseLinearInverse (x, curves::kneeAbscissa (shape), shape2);
    case 6:
        return taperPiecewiseLinear (x, curves::kneeAbscissa (shape), shape2);
    default:
        return x;
    }
}

float ParameterRange::convertFrom0to1WithTaper (float x) const noexcept
{
    return min + (max - min) * applyTaper (x, curve, shape, shape2);
}

float ParameterRange::convertTo0to1 (float value, bool clamp) const noexcept
{
    if (clamp)
    {
        if (value >= max)
            return 1.0f;
        if (value <= min)
            return 0.0f;
    }

    // An empty range has no inside; answer its start instead of dividing by zero.
    if (max == min)
        return 0.0f;

    return applyInverseTaper ((value - min) / (max - min), curve, shape, shape2);
}

float ParameterRange::convertFrom0to1 (float x) const noexcept
{
    return min + (max - min) * applyInverseTaper (x, curve, shape, shape2);
}
} // namespace Vantor

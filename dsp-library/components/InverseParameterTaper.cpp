#include "dsp-library/components/InverseParameterTaper.h"

namespace VantorLib
{
namespace
{
float fastStart (float x, float a) noexcept
{
    return a * x / ((a - 1.0f) * x + 1.0f);
}
float slowStart (float x, float a) noexcept
{
    return x / (a - (a - 1.0f) * x);
}
} // namespace

float invertParameterTaper (float x, std::int32_t curve, float a, float v) noexcept
{
    switch (curve)
    {
    case 1:
        return fastStart (x, a);
    case 2:
        return slowStart (x, a);
    case 3:
        if (x >= 0.5f)
            return (slowStart (2.0f * x - 1.0f, a) + 1.0f) / 2.0f;
        return fastStart (2.0f * x, a) / 2.0f;
    case 4:
        if (x >= 0.5f)
            return (fastStart (2.0f * x - 1.0f, a) + 1.0f) / 2.0f;
        return slowStart (2.0f * x, a) / 2.0f;
    case 5:
    case 6:
    {
        const float p = a >= 1.0f ? 0.5f : a;
        if (p == 0.0f || p == 1.0f || v == 0.0f || v == 1.0f)
            return x;
        if (curve == 5)
            return v >= x ? x * p / v : ((p - 1.0f) * x + v - p) / (v - 1.0f);
        return x <= p ? x / p * v : (x - p) * (v - 1.0f) / (p - 1.0f) + v;
    }
    default:
        return x;
    }
}
} // namespace VantorLib

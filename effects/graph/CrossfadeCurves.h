#pragma once

#include <cmath>

namespace Vantor
{
// Weight of the incoming signal at fade progress t in [0, 1]. Curves 3 to 6 are the parameter tapers
// (S, inverse S, and the knee lines through (0.5, 0.1)) with the framework's order of operations, so
// the float form gives its bits; 1, 2 and 7 use the factor 9 in place. Any other curve is linear.
template<typename T>
T crossfadeCurve (T t, int curve) noexcept
{
    const T k = T (9), half = T (0.5);
    switch (curve)
    {
    case 1: return t / (k - (k - T (1)) * t);
    case 2: return k * t / ((k - T (1)) * t + T (1));
    case 3:
        if (t < half)
            return half * crossfadeCurve (T (2) * t, 1);
        return half + half * crossfadeCurve (T (2) * t - T (1), 2);
    case 4:
        if (t < half)
            return half * crossfadeCurve (T (2) * t, 2);
        return half + half * crossfadeCurve (T (2) * t - T (1), 1);
    case 5: // knee (0.5, 0.1)
        if (t <= half)
            return t / half * T (0.1);
        return (T (0.1) - T (1)) / (half - T (1)) * (t - half) + T (0.1);
    case 6: // the inverse knee: through (0.1, 0.5)
        if (t <= T (0.1))
            return t * half / T (0.1);
        return ((half - T (1)) * t + T (0.1) - half) / (T (0.1) - T (1));
    case 7: return (std::fmin (std::floor (k * t), T (8)) + half) / k;
    default: return t;
    }
}

namespace detail
{
template<typename T, int curve>
void crossfadeLoop (T* inOut, const T* incoming, int n, T step, T t) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        t = std::fmin (T (1), t);
        const T g = crossfadeCurve (t, curve);
        inOut[i] = g * incoming[i] + (T (1) - g) * inOut[i];
        t += step;
    }
}
} // namespace detail

// Fades inOut towards incoming: per sample t = min (1, t), g = curve (t),
// inOut = g incoming + (1 - g) inOut, t += step; t starts at startPosition. The curve is chosen once
// per call, not per sample.
template<typename T>
void crossfadeWithCurve (T* inOut, const T* incoming, int n, T step, int curve, T startPosition) noexcept
{
    switch (curve)
    {
    case 1: return detail::crossfadeLoop<T, 1> (inOut, incoming, n, step, startPosition);
    case 2: return detail::crossfadeLoop<T, 2> (inOut, incoming, n, step, startPosition);
    case 3: return detail::crossfadeLoop<T, 3> (inOut, incoming, n, step, startPosition);
    case 4: return detail::crossfadeLoop<T, 4> (inOut, incoming, n, step, startPosition);
    case 5: return detail::crossfadeLoop<T, 5> (inOut, incoming, n, step, startPosition);
    case 6: return detail::crossfadeLoop<T, 6> (inOut, incoming, n, step, startPosition);
    case 7: return detail::crossfadeLoop<T, 7> (inOut, incoming, n, step, startPosition);
    default: return detail::crossfadeLoop<T, 0> (inOut, incoming, n, step, startPosition);
    }
}
} // namespace Vantor

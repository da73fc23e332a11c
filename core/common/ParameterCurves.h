#pragma once

namespace Vantor::ParameterCurves
{
// The parameter taper curves shared by the framework's ParameterRange and the DSP library's taper and
// its inverse. Single precision throughout, no clamping; every function is pure and wait-free.
// The owners differ only where each one's results are pinned to a fixed order of operations (the knee
// line) or to its own out-of-range rule (the step index of the stepped kind); those choices stay with
// the caller.

// Slow start, fast finish: x / (a - (a - 1) x); the inverse of fastStart with the same a.
inline float slowStart (float x, float a) noexcept
{
    return x / (a - (a - 1.0f) * x);
}

// Fast start, slow finish: a x / ((a - 1) x + 1).
inline float fastStart (float x, float a) noexcept
{
    return a * x / ((a - 1.0f) * x + 1.0f);
}

// Halves of slowStart and fastStart joined at (0.5, 0.5). Halving is exact, so 0.5 y and y / 2, and
// 0.5 + 0.5 y and (1 + y) / 2, give the same bits.
inline float sCurve (float x, float a) noexcept
{
    if (x < 0.5f)
        return 0.5f * slowStart (2.0f * x, a);

    return 0.5f + 0.5f * fastStart (2.0f * x - 1.0f, a);
}

// The inverse of sCurve with the same a.
inline float inverseSCurve (float x, float a) noexcept
{
    if (x < 0.5f)
        return 0.5f * fastStart (2.0f * x, a);

    return 0.5f + 0.5f * slowStart (2.0f * x - 1.0f, a);
}

// Abscissa of the knee of kinds 5 and 6: the shape when below 1, else the middle.
inline float kneeAbscissa (float shape) noexcept
{
    return shape < 1.0f ? shape : 0.5f;
}

// A knee on an end of either axis leaves the line straight.
inline bool kneeIsIdentity (float kneeX, float kneeY) noexcept
{
    return kneeX == 0.0f || kneeX == 1.0f || kneeY == 0.0f || kneeY == 1.0f;
}

// The order in which a knee line's segments are rounded; each owner keeps its own, as its results
// are pinned bit for bit (the order of the final addition does not matter, the rest does).
enum class KneeRounding
{
    productFirst,  // x * y / k below, (x - k) * (y - 1) / (k - 1) + y above: the library's taper
    quotientFirst, // x / k * y below, (x - k) * (y - 1) / (k - 1) + y above: the library's inverse taper
    slopeFirst,    // x / k * y below, (y - 1) / (k - 1) * (x - k) + y above: the framework's range
};

// Two straight segments through (0, 0), (k, y) and (1, 1); the identity for a knee on an end.
inline float kneeLine (float x, float k, float y, KneeRounding rounding) noexcept
{
    if (kneeIsIdentity (k, y))
        return x;

    if (x <= k)
        return rounding == KneeRounding::productFirst ? x * y / k : x / k * y;

    if (rounding == KneeRounding::slopeFirst)
        return (y - 1.0f) / (k - 1.0f) * (x - k) + y;

    return (x - k) * (y - 1.0f) / (k - 1.0f) + y;
}

// Two straight segments through (0, 0), (y, k) and (1, 1): the inverse of kneeLine with the same k and y.
inline float inverseKneeLine (float x, float k, float y) noexcept
{
    if (kneeIsIdentity (k, y))
        return x;

    if (x <= y)
        return x * k / y;

    return ((k - 1.0f) * x + y - k) / (y - 1.0f);
}

// Centre of step number index of equal steps of the given width: width / 2 + index * width, in that
// order (not (index + 0.5) * width).
inline float stepCentre (float index, float width) noexcept
{
    return width * 0.5f + index * width;
}
} // namespace Vantor::ParameterCurves

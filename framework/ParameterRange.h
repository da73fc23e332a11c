#pragma once

namespace Vantor
{
// Plain-value range of a normalised parameter: a minimum, a maximum and a curve kind 0..7 with up to
// two curve constants. Kinds: 0 linear, 1 slow start, 2 fast start, 3 S-curve, 4 inverse S-curve,
// 5 and 6 two-segment knee (shape = knee abscissa, shape2 = knee ordinate), 7 stepped (shape = steps).
// Any other kind behaves as 0.
// Real time: a plain value; every conversion is pure single-precision maths, allocation-free and
// callable from any thread.
struct ParameterRange
{
    ParameterRange (float minimum = 0.0f, float maximum = 1.0f, int curveKind = 0, bool minimumIsIncluded = true,
                    bool maximumIsIncluded = true) noexcept;

    bool operator== (const ParameterRange& other) const noexcept;
    bool operator!= (const ParameterRange& other) const noexcept { return !operator== (other); }

    // The taper F of a curve kind; also used by the crossfaders to bend their fades.
    static float applyTaper (float x, int curve, float shape, float shape2) noexcept;

    // min + (max - min) * F(x).
    float convertFrom0to1WithTaper (float x) const noexcept;
    // G((value - min) / (max - min)); with clamp, values at or beyond the ends give exactly 0 or 1.
    // G is the exact inverse of F for kinds 0..6; kind 7 maps linearly.
    float convertTo0to1 (float value, bool clamp) const noexcept;
    // min + (max - min) * G(x): the plain value through the inverse taper (not the inverse of convertTo0to1).
    float convertFrom0to1 (float x) const noexcept;

    static float taperSCurve (float x, float s) noexcept;
    static float taperInverseSCurve (float x, float s) noexcept;
    // Two straight segments through (0, 0), (a, b) and (1, 1); the identity when a or b is 0 or 1.
    static float taperPiecewiseLinear (float x, float a, float b) noexcept;
    // Two straight segments through (0, 0), (b, a) and (1, 1): the inverse of taperPiecewiseLinear.
    static float taperPiecewiseLinearInverse (float x, float a, float b) noexcept;

    float min;
    float max;
    int curve;
    float shape;
    float shape2;
    bool minimumIncluded;
    bool maximumIncluded;

private:
    static float applyInverseTaper (float x, int curve, float shape, float shape2) noexcept;
};
} // namespace Vantor

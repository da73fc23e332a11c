#pragma once

namespace VantorLib::AmpegSVTKnobs
{
// The bass amp's knob readings, all in single precision as the stages' formulas expect.

// On at 0.5 and above; NaN reads as off.
inline bool isOn (float value) noexcept
{
    return value >= 0.5f;
}

// trunc(n * value) with n folded into n - 1; -1 for a product outside (-1, n + 1) or NaN, which no
// stage maps to a position (the truncation is toward zero, so (-1/n, 0) is position 0).
inline int position (float value, int n) noexcept
{
    const float scaled = value * static_cast<float> (n);
    if (!(scaled > -1.0f && scaled < static_cast<float> (n + 1)))
        return -1;
    const int p = static_cast<int> (scaled);
    return p > n - 1 ? p - 1 : p;
}

// Potentiometer position: at most 0.995 (NaN too), then at least 0.005.
inline float clampPot (float value) noexcept
{
    const float upper = value < 0.995f ? value : 0.995f;
    return upper > 0.005f ? upper : 0.005f;
}

// The audio taper x / (5.5 - 4.5 x), then clamped as a potentiometer.
inline float taperedPot (float value) noexcept
{
    return clampPot (value / (-4.5f * value + 5.5f));
}
} // namespace VantorLib::AmpegSVTKnobs

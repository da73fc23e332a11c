#pragma once

namespace VantorLib
{
// Knob readings of the custom amp's filters, in single precision as their formulas expect.
// Pure and wait-free.

// x / (5.5 - 4.5 x), the product first. 0 gives 0, 1 gives 1; NaN stays NaN (a clamp follows it).
inline float rationalPotTaper (float x) noexcept
{
    const float p = 4.5f * x;
    const float d = 5.5f - p;
    return x / d;
}

// Two lines through (0.5, m): (x + x) m up to 0.5, (x - 0.5) slope + m above. The slopes in use are
// stored constants (1.8, 0.9, 1.1), not 2 (1 - m) formed in single precision, which differs in the last bit.
inline float kneePotTaper (float x, float m, float slope) noexcept
{
    if (0.5f >= x)
        return (x + x) * m;
    return (x - 0.5f) * slope + m;
}

// min (t, 0.995), then max with 0.005; a NaN position becomes 0.995.
inline float clampPotPosition (float t) noexcept
{
    const float upper = t < 0.995f ? t : 0.995f;
    return upper > 0.005f ? upper : 0.005f;
}

// 1 at 0.5 and above, else 0 (NaN too).
inline int switchPosition (float x) noexcept
{
    return x >= 0.5f ? 1 : 0;
}

// The knobs whose formulas have no clamp of their own (crunch stack, boost gain and tone) would turn a
// value outside 0..1 into negative resistances or capacitances: they read it held within 0..1, NaN as 0.
// Values inside 0..1 pass unchanged.
inline float unitKnob (float x) noexcept
{
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}
} // namespace VantorLib

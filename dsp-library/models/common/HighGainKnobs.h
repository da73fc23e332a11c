#pragma once

namespace VantorLib::HighGainKnobs
{
// The high-gain models' pot convention, single precision: a taper, then the clamp to 0.005 .. 0.995
// as max(min(t, 0.995), 0.005), so a NaN knob reads as the upper limit.
inline float clampPot (float t) noexcept
{
    const float upper = t < 0.995f ? t : 0.995f;
    return upper > 0.005f ? upper : 0.005f;
}

// x / (a - (a - 1) x): a = 5.5 for the audio pots, 12 for the gain pots.
inline float taper (float knob, float a) noexcept { return clampPot (knob / (a - (a - 1.0f) * knob)); }
inline float audioTaper (float knob) noexcept { return taper (knob, 5.5f); }
inline float linearTaper (float knob) noexcept { return clampPot (knob); }

// A two-position switch: trunc(2 k), one less above 1; on from 0.5 up. No clamp.
inline bool switchOn (float knob) noexcept { return knob >= 0.5f; }

inline double parallel (double a, double b) noexcept { return a * b / (a + b); }
} // namespace VantorLib::HighGainKnobs

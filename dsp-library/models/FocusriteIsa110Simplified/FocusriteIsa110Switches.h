#pragma once

namespace VantorLib
{
// The equaliser's switch and potentiometer laws, shared by its four stage filters.
namespace FocusriteIsa110Switches
{
// Six-position switch: trunc(6 v) in single precision, the top value folded onto position 5. Values
// outside 0..1 may give an index outside 0..5, which the stages read as zero component values.
inline int position (float v) noexcept
{
    const float scaled = 6.0f * v;
    if (!(scaled > -2.0f && scaled < 8.0f))
        return -1;
    int i = static_cast<int> (scaled);
    if (i > 5)
        --i;
    return i;
}

// The component value of a six-position switch, 0 for an index outside 0..5.
inline double select (const double (&values)[6], int i) noexcept
{
    return i >= 0 && i <= 5 ? values[i] : 0.0;
}

// A 20 kOhm linear potentiometer at knob g (clamped to 0.005..0.995): Ra above, Rb below the wiper.
struct Potentiometer
{
    double ra, rb;
};

inline Potentiometer potentiometer (float g) noexcept
{
    const float clamped = g < 0.005f ? 0.005f : (g > 0.995f ? 0.995f : g);
    const double x = clamped;
    return {20000.0 * (1.0 - x), 20000.0 * x};
}
} // namespace FocusriteIsa110Switches
} // namespace VantorLib

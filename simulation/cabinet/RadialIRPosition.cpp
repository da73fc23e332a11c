/*
 * Places a microphone between grid points and mixes the responses around it. locate turns x and y
 * into radius and angle, finds two neighbours and a fraction on each of four axes, and multiplies
 * the fractions into 16 weights. blend works from those stored results, so locate must come first,
 * with the same set.
 */
#include "simulation/cabinet/RadialIRPosition.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
// Lower step of a coordinate over `steps` grid points (at least two), and its fraction towards the next.
void step (float v, std::int32_t steps, std::int32_t& low, std::int32_t& high, float& fraction) noexcept
{
    if (steps < 2)
    {
        low = high = 0;
        fraction = 0.0f;
        return;
    }
    const float span = float (steps - 1);
    const float scaled = std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) * span : 0.0f;
    low = std::int32_t (std::floor (scaled));
    // At the top the pair moves down one step so that high stays on the grid: with 5 points, v = 1
    // gives low 3, high 4 and fraction 1, while v = 0.6 gives low 2 and fraction 0.4.
    if (low >= steps - 1)
        low = steps - 2;
    high = low + 1;
    fraction = std::clamp ((v - float (low) / span) * span, 0.0f, 1.0f);
    if (! std::isfinite (fraction))
        fraction = 0.0f;
}
} // namespace

void RadialIRPosition::locate (const RadialIRSet& set, float x, float y, float z, float w) noexcept
{
    if (! std::isfinite (x))
        x = 0.0f;
    if (! std::isfinite (y))
        y = 0.0f;
    // The square's corners lie outside the unit circle and are held to the outer ring.
    rho = std::min (std::sqrt (x * x + y * y), 1.0f);
    float theta = std::atan2 (y, x);
    if (theta < 0.0f)
        theta += 2.0f * 3.14159265358979f;
    phi = theta / (2.0f * 3.14159265358979f);
    // Rounding can turn a tiny negative angle into a full turn, which is the same direction as 0.
    if (phi >= 1.0f)
        phi = 0.0f;

    step (rho, set.nc, r0, r1, fr);
    const std::int32_t na = set.na;
    a0 = std::int32_t (std::floor (float (na) * phi));
    if (a0 >= na)
        a0 = na - 1;
    a1 = a0 == na - 1 ? 0 : a0 + 1;
    fa = std::clamp ((phi - float (a0) / float (na)) * float (na), 0.0f, 1.0f);
    step (z, set.nd, z0, z1, fz);
    step (w, set.nr, w0, w1, fw);

    for (int c = 0; c < 16; ++c)
        weights[c] = ((c & 8) ? fr : 1.0f - fr) * ((c & 4) ? fa : 1.0f - fa) * ((c & 2) ? fz : 1.0f - fz)
                     * ((c & 1) ? fw : 1.0f - fw);
}

void RadialIRPosition::blend (const RadialIRSet& set, float* response) const noexcept
{
    std::fill (response, response + set.ns, 0.0f);
    for (int c = 0; c < 16; ++c)
    {
        std::int32_t r, a, zs, ws;
        corner (c, r, a, zs, ws);
        // Grids with one step on an axis name the same slot twice; the weights still sum to one.
        if (r >= set.nc || a >= set.na || zs >= set.nd || ws >= set.nr || weights[c] == 0.0f)
            continue;
        const float* slot = set.getSlot (r, a, zs, ws);
        // The missing weight is not spread over the other corners, so the blend loses that share.
        if (slot == nullptr)
            continue;
        const float g = weights[c];
        for (std::int32_t n = 0; n < set.ns; ++n)
            response[n] += g * slot[n];
    }
}
} // namespace Vantor

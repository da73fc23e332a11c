#pragma once

#include "simulation/cabinet/RadialIRSet.h"

#include <cstdint>

namespace Vantor
{
/** Where a microphone at (x, y) in the unit square, distance z and angle w (both 0..1) sits on a
    measured grid: the two rings, sectors, distance and angle steps around it and the 16 corner
    weights (products of the four axes' linear fractions). The centre ring serves every sector, and
    the angle wraps from the last sector to the first. Plain arithmetic: wait-free, no allocation. */
struct RadialIRPosition
{
    std::int32_t r0 = 0, r1 = 1, a0 = 0, a1 = 0, z0 = 0, z1 = 1, w0 = 0, w1 = 1;
    float rho = 0.0f, phi = 0.0f;
    float fr = 0.0f, fa = 0.0f, fz = 0.0f, fw = 0.0f;
    float weights[16] = {};

    void locate (const RadialIRSet& set, float x, float y, float z, float w) noexcept;

    /** Corner c: bit 3 picks r1, bit 2 a1, bit 1 z1, bit 0 w1. */
    void corner (int c, std::int32_t& r, std::int32_t& a, std::int32_t& zStep, std::int32_t& wStep) const noexcept
    {
        r = (c & 8) ? r1 : r0;
        a = (c & 4) ? a1 : a0;
        zStep = (c & 2) ? z1 : z0;
        wStep = (c & 1) ? w1 : w0;
    }

    /** response[n] = the weighted sum of the corners' responses, n < set.ns. Empty slots add nothing. */
    void blend (const RadialIRSet& set, float* response) const noexcept;
};
} // namespace Vantor

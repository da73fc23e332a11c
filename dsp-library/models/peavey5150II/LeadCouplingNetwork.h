#pragma once

namespace VantorLib::LeadCouplingNetwork
{
// The second-order coupling of the later stages: source Rs, coupling C and R1 in series into the grid
// node, Rg to ground, Cgp to the plate of a linearised triode (rp, gm, unbypassed Rk, plate load RL).
// Writes scale times den {a0, a1, a2} and num {0, b1, b2}.
struct Values
{
    double c, r1, rg, cgp, rl, rk, scale;
};

inline void coefficients (const Values& v, double rs, double* den, double* num) noexcept
{
    constexpr double rp = 62500.0, gm = 0.0016, mu = gm * rp;
    const double x = rp + (1.0 + mu) * v.rk;
    const double q = x * (v.rl + v.rg) + (1.0 + mu) * v.rg * v.rl;
    den[0] = v.scale * (x + v.rl);
    den[1] = v.scale * (v.c * (rs + v.r1 + v.rg) * (x + v.rl) + v.cgp * q);
    den[2] = v.scale * (v.c * v.cgp * ((rs + v.r1) * q + v.rg * v.rl * x));
    num[0] = 0.0;
    num[1] = v.scale * (v.c * v.rg * (x + v.rl));
    num[2] = v.scale * (v.c * v.cgp * v.rg * v.rl * x);
}
} // namespace VantorLib::LeadCouplingNetwork

#pragma once

namespace VantorLib
{
// Nominal constants of one of the power stage's seven pentode types, and the per-half scaling:
// every constant of the push half is nominal x 1.025, of the pull half x 0.975.
struct PentodeType
{
    static constexpr int numTypes = 7;
    static constexpr double pushFactor = 1.025;
    static constexpr double pullFactor = 0.975;

    double mu, ex, kg1, kg2, kp, kvb, rp, cGK, cGP, cPK;

    // Nominal grid-law constants shared by every type: gG, cG, xi, i0.
    static constexpr double gridGG = 3.263e-4, gridCG = 11.99, gridXi = 1.156, gridI0 = 0.0;

    // index must be 0..6.
    static const PentodeType& get (int index) noexcept;

    // Every constant multiplied by factor in double precision.
    PentodeType scaled (double factor) const noexcept;
};
} // namespace VantorLib

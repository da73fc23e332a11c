#pragma once

namespace VantorLib
{
// Memoryless waveshaper: linear between two thresholds, beyond each a rational curve
//     c = slope * (u - ceiling * shift) / (u / ceiling + bias) + offset,   u = drive * x
// that approaches its ceiling, continuous in value and slope at threshold = knee * ceiling when
// shift = knee^2 and bias = 1 - 2 knee (the bass amp's 0.15, 0.0225, 0.7). Shared by the bass amp
// and the custom amp's boost.
// A plain record: processSample reads the stored fields only (setCeiling keeps the derived
// ones in step). Real time: wait-free, no state; the owner serialises writes and reads.
struct RationalSoftClipper
{
    double upperKneeFraction = 0.15;
    double lowerKneeFraction = 0.15;
    double offset = 0.0;
    double drive = 1.0;
    double upperCeiling = 4.0;
    double lowerCeiling = -4.0;
    double upperShiftFraction = 0.0225;
    double upperDenominatorBias = 0.7;
    double lowerShiftFraction = 0.0225;
    double lowerDenominatorBias = 0.7;
    double upperCeilingInverse = 0.25;
    double lowerCeilingInverse = -0.25;
    double upperThreshold = 0.6;
    double lowerThreshold = -0.6;
    double slope = 1.0;
    double mix = 1.0;

    // Symmetric ceiling n. At n = 0 both inverses are infinite, so every finite input gives 0.
    void setCeiling (double n) noexcept
    {
        upperCeiling = n;
        lowerCeiling = -n;
        upperCeilingInverse = 1.0 / n;
        lowerCeilingInverse = -1.0 / n;
        upperThreshold = n * upperKneeFraction;
        lowerThreshold = -n * lowerKneeFraction;
    }

    // A threshold itself, and NaN, take the linear branch.
    double processSample (double x) const noexcept
    {
        const double u = drive * x;
        double c;
        if (lowerThreshold > u)
            c = slope * (u - lowerCeiling * lowerShiftFraction) / (u * lowerCeilingInverse + lowerDenominatorBias) +
                offset;
        else if (u > upperThreshold)
            c = slope * (u - upperCeiling * upperShiftFraction) / (u * upperCeilingInverse + upperDenominatorBias) +
                offset;
        else
            c = slope * u + offset;
        return (1.0 - mix) * x + mix * c;
    }
};
} // namespace VantorLib

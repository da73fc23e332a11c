#pragma once

#include "dsp-library/devices/TriodePlateCurrentModel.h"

namespace VantorLib
{
// I = y / (y + vKnee) (k0 + k1 x) D^1.5 with D = k2 x^2 + mu x + c0 + y, zero where D <= 0.
// The combined operation also gives zeros where the current would be negative.
// Immutable; wait-free, any thread.
class VantorTriodePlateCurrentModel : public TriodePlateCurrentModel
{
public:
    // Block order: mu, k1, vKnee, k0, c0, k2.
    constexpr VantorTriodePlateCurrentModel (double mu, double k1, double vKnee, double k0, double c0, double k2)
        : parameters{mu, k1, vKnee, k0, c0, k2}
    {
    }

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vG, double vK, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp) const noexcept override;

private:
    double parameters[6];
};
} // namespace VantorLib

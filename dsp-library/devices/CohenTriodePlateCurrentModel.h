#pragma once

#include "dsp-library/devices/TriodePlateCurrentModel.h"

namespace VantorLib
{
// Koren's plate law with S = sqrt(kvb + kvb2 y + y^2) and a plain exponential. A negative
// radicand gives no current. Immutable; wait-free, any thread.
class CohenTriodePlateCurrentModel : public TriodePlateCurrentModel
{
public:
    // Block order: mu, ex, kg1, kp, kvb, vOffset, kvb2.
    constexpr CohenTriodePlateCurrentModel (double mu, double ex, double kg1, double kp, double kvb, double vOffset,
                                            double kvb2)
        : parameters{mu, ex, kg1, kp, kvb, vOffset, kvb2}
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
    double parameters[7];
};
} // namespace VantorLib

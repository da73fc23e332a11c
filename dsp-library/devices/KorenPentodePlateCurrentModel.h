#pragma once

#include "dsp-library/devices/PentodePlateCurrentModel.h"

namespace VantorLib
{
// Koren's pentode plate law: E1 = (yS / kp) ln(1 + exp(kp ((x + vOffset) / yS + 1/mu))),
// I = 2 E1^ex / kg1 atan(yP / kvb). Immutable; wait-free, any thread.
class KorenPentodePlateCurrentModel : public PentodePlateCurrentModel
{
public:
    // Block order: mu, ex, kg1, kg2 (carried, not used), kp, kvb, vOffset.
    constexpr KorenPentodePlateCurrentModel (double mu, double ex, double kg1, double kg2, double kp, double kvb,
                                             double vOffset)
        : parameters{mu, ex, kg1, kg2, kp, kvb, vOffset}
    {
    }

    PentodeLawParameters getParameters() const noexcept override { return {parameters[0]}; }
    const double* getParameterBlock() const noexcept { return parameters; }
    double current (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeScreen (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vS, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double vS, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp, double& dIdVs) const noexcept override;

private:
    double parameters[7];
};
} // namespace VantorLib

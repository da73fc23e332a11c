#pragma once

#include "dsp-library/devices/TriodePlateCurrentModel.h"

namespace VantorLib
{
// Koren's triode plate law: E1 = (y / kp) ln(1 + exp(kp ((x + vOffset) / sqrt(kvb + y^2) + 1/mu))),
// I = 2 E1^ex / kg1 (x = vG - vK, y = vP - vK). The combined operation guards its exponential
// so that it stays finite for any argument. Immutable; wait-free, any thread.
class KorenTriodePlateCurrentModel : public TriodePlateCurrentModel
{
public:
    // Block order: mu, ex, kg1, kp, kvb, vOffset.
    constexpr KorenTriodePlateCurrentModel (double mu, double ex, double kg1, double kp, double kvb, double vOffset)
        : parameters{mu, ex, kg1, kp, kvb, vOffset}, invMu (1.0 / mu), invKg1 (1.0 / kg1), invKp (1.0 / kp)
    {
    }

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vG, double vK, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp) const noexcept override;

    // exp(X) below 400 and above -400; beyond, a continuation that cannot overflow or vanish.
    static double guardedExp (double x) noexcept;

private:
    double parameters[6];
    double invMu, invKg1, invKp;
};
} // namespace VantorLib

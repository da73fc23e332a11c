#pragma once

#include "dsp-library/devices/PentodeScreenCurrentModel.h"

namespace VantorLib
{
// Koren's screen law: I = (x + yS / mu)^ex / kg2 where the base is positive, else 0.
// Immutable; wait-free, any thread.
class KorenPentodeScreenCurrentModel : public PentodeScreenCurrentModel
{
public:
    // Block order: mu, ex, kg2.
    constexpr KorenPentodeScreenCurrentModel (double mu, double ex, double kg2) : parameters{mu, ex, kg2} {}

    PentodeLawParameters getParameters() const noexcept override { return {}; }
    const double* getParameterBlock() const noexcept { return parameters; }
    double current (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeScreen (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vS, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVs, double& dIdVp) const noexcept override;

private:
    double parameters[3];
};
} // namespace VantorLib

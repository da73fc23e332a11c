#pragma once

#include "dsp-library/devices/PentodeGridCurrentModel.h"

namespace VantorLib
{
// I = gG (ln(1 + exp(cG x)) / cG)^xi + i0; independent of screen and plate.
// Immutable; wait-free, any thread.
class ZoelzerPentodeGridCurrentModel : public PentodeGridCurrentModel
{
public:
    // Block order: gG, cG, xi, i0 (unlike the triode law, the scale comes first).
    constexpr ZoelzerPentodeGridCurrentModel (double gG, double cG, double xi, double i0) : parameters{gG, cG, xi, i0}
    {
    }

    PentodeLawParameters getParameters() const noexcept override { return {}; }
    const double* getParameterBlock() const noexcept { return parameters; }
    double current (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeScreen (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vS, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vS, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVs, double& dIdVp) const noexcept override;

private:
    double parameters[4];
};
} // namespace VantorLib

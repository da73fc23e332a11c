#pragma once

#include "dsp-library/devices/TriodeGridCurrentModel.h"

namespace VantorLib
{
// I = max(0, ln(1 + exp(cG (x - vGamma)))^xi (1/gG + 1/(1 + alpha y))). Its grid-voltage solve
// uses a fixed quadratic approximation. Immutable; wait-free, any thread.
class CohenTriodeGridCurrentModel : public TriodeGridCurrentModel
{
public:
    // Block order: cG, alpha, gG, xi, vGamma.
    constexpr CohenTriodeGridCurrentModel (double cG, double alpha, double gG, double xi, double vGamma)
        : parameters{cG, alpha, gG, xi, vGamma}
    {
    }

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vG, double vK, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp) const noexcept override;
    double solveGridVoltage (double& vSource, double vK, double rSource, double gSource) const noexcept override;

private:
    double parameters[5];
};
} // namespace VantorLib

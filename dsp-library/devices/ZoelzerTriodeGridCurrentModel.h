#pragma once

#include "dsp-library/devices/TriodeGridCurrentModel.h"

namespace VantorLib
{
// I = gG (ln(1 + exp(cG x)) / cG)^xi + i0. Its grid-voltage solve uses a fixed quadratic
// approximation of the grid current. Immutable; wait-free, any thread.
class ZoelzerTriodeGridCurrentModel : public TriodeGridCurrentModel
{
public:
    // Block order: xi, gG, cG, i0.
    constexpr ZoelzerTriodeGridCurrentModel (double xi, double gG, double cG, double i0) : parameters{xi, gG, cG, i0} {}

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vG, double vK, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp) const noexcept override;
    double solveGridVoltage (double& vSource, double vK, double rSource, double gSource) const noexcept override;

private:
    double parameters[4];
};
} // namespace VantorLib

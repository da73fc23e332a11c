#pragma once

#include "dsp-library/devices/TriodeGridCurrentModel.h"

namespace VantorLib
{
// Grid current i0 below u = vG - vK = 0, a2 u^2 + a1 u + i0 up to uKnee, then the tangent line
// beyond. Immutable; wait-free, any thread.
class QuadraticToLinearTriodeGridCurrentModel : public TriodeGridCurrentModel
{
public:
    // Block order: a2, a1, i0, uKnee.
    constexpr QuadraticToLinearTriodeGridCurrentModel (double a2, double a1, double i0, double uKnee)
        : parameters{a2, a1, i0, uKnee}, slope (2.0 * a2 * uKnee + a1), iKnee (a2 * uKnee * uKnee + a1 * uKnee + i0)
    {
    }

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vG, double vK, double vP) const noexcept override;
    double currentDerivativePlate (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeGrid (double vG, double vK, double vP) const noexcept override;
    double currentDerivativeCathode (double vG, double vK, double vP) const noexcept override;
    void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                double& dIdVp) const noexcept override;
    // The region is chosen from the unloaded u0 = vSource - vK, not from the solved voltage.
    double solveGridVoltage (double& vSource, double vK, double rSource, double gSource) const noexcept override;

    double getSlope() const noexcept { return slope; }
    double getKneeCurrent() const noexcept { return iKnee; }

private:
    double parameters[4];
    double slope, iKnee;
};
} // namespace VantorLib

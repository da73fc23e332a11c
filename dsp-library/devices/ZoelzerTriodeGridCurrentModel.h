#pragma once

#include "dsp-library/devices/TriodeGridCurrentModel.h"

#include <cmath>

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
    double solveGridVoltage (double& vSource, double vK, double rSource, double gSource) const noexcept override
    {
        return solveQuadraticGridVoltage (vSource, vK, rSource, gSource);
    }

    // The solve itself, for stages that keep their state in locals and call no law.
    static double solveQuadraticGridVoltage (double& vSource, double vK, double rSource, double gSource) noexcept
    {
        // Quadratic grid current 7.693e-6 u^2 + 3.88e-4 u, solved in scaled integers.
        if (vK > vSource)
            return 0.0;
        const double vIn = vSource;
        const double e =
            9409.0 * rSource * rSource + 4.85e7 * rSource + 1923250.0 * rSource * (vSource - vK) + 6.25e10;
        const double vG = vK + (std::sqrt (e) * 2000.0 - 194000.0 * rSource - 5e8) * gSource * 0.0001299883010529052;
        vSource = vG;
        return (vIn - vG) * gSource;
    }

private:
    double parameters[4];
};
} // namespace VantorLib

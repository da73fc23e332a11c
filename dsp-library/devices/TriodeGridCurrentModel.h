#pragma once

namespace VantorLib
{
// Grid current of a triode, with derivatives and a closed-form solve of the grid voltage
// behind a source resistance. Immutable constants shared by pointer; wait-free, any thread.
class TriodeGridCurrentModel
{
public:
    virtual ~TriodeGridCurrentModel() = default;

    virtual const double* getParameters() const noexcept = 0;
    virtual double current (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativePlate (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativeGrid (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativeCathode (double vG, double vK, double vP) const noexcept = 0;
    virtual void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                        double& dIdVp) const noexcept = 0;

    // vSource holds the open-circuit source voltage on entry and the solved grid voltage on
    // return; the result is the grid current (vSource_in - vG) * gSource.
    virtual double solveGridVoltage (double& vSource, double vK, double rSource, double gSource) const noexcept = 0;
};
} // namespace VantorLib

#pragma once

namespace VantorLib
{
// Plate current of a triode from its grid, cathode and plate voltages, with the analytic
// partial derivatives that the stages' Newton solves use. Implementations are immutable
// constants shared by pointer; every operation is wait-free and safe from any thread.
class TriodePlateCurrentModel
{
public:
    virtual ~TriodePlateCurrentModel() = default;

    // The law's constant block; the first value is the amplification factor mu.
    virtual const double* getParameters() const noexcept = 0;
    virtual double current (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativePlate (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativeGrid (double vG, double vK, double vP) const noexcept = 0;
    virtual double currentDerivativeCathode (double vG, double vK, double vP) const noexcept = 0;
    virtual void currentAndDerivatives (double vG, double vK, double vP, double& i, double& dIdVg, double& dIdVk,
                                        double& dIdVp) const noexcept = 0;
};
} // namespace VantorLib

#pragma once

namespace VantorLib
{
// Current from node B to node A of a diode network, with its derivatives (v = vB - vA).
// Immutable constants shared by pointer; wait-free, any thread.
class DiodeCurrentModel
{
public:
    virtual ~DiodeCurrentModel() = default;

    virtual const double* getParameters() const noexcept = 0;
    virtual double current (double vA, double vB) const noexcept = 0;
    virtual double currentDerivativeA (double vA, double vB) const noexcept = 0;
    virtual double currentDerivativeB (double vA, double vB) const noexcept = 0;
    virtual void currentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                        double& dIdVb) const noexcept = 0;
};
} // namespace VantorLib

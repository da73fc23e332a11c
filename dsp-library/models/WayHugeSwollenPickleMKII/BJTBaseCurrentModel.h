#pragma once

namespace VantorLib
{
// The base current of a bipolar transistor from its base, emitter and collector voltages (V), flowing
// into the base from the circuit (A). Immutable constants shared by pointer; wait-free, any thread.
class BJTBaseCurrentModel
{
public:
    virtual ~BJTBaseCurrentModel() = default;

    virtual const void* getParameters() const noexcept = 0;
    virtual double current (double vB, double vE, double vC) const noexcept = 0;
    virtual double currentDerivativeCollector (double vB, double vE, double vC) const noexcept = 0;
    virtual double currentDerivativeBase (double vB, double vE, double vC) const noexcept = 0;
    virtual double currentDerivativeEmitter (double vB, double vE, double vC) const noexcept = 0;
    // Current, then the derivatives with respect to vB, vE and vC.
    virtual void currentAndDerivatives (double vB, double vE, double vC, double& i, double& dIdVb, double& dIdVe,
                                        double& dIdVc) const noexcept = 0;
};
} // namespace VantorLib

#pragma once

namespace VantorLib
{
// A pair of antiparallel diodes between nodes A and B, as a symmetric or an asymmetric pair.
// Immutable constants shared by pointer; wait-free, any thread.
class AntiparallelDiodesCurrentModel
{
public:
    virtual ~AntiparallelDiodesCurrentModel() = default;

    virtual const double* getParameters() const noexcept = 0;
    virtual void symmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                                 double& dIdVb) const noexcept = 0;
    virtual void asymmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                                  double& dIdVb) const noexcept = 0;
};
} // namespace VantorLib

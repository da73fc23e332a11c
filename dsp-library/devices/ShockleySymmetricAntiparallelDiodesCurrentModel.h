#pragma once

#include "dsp-library/devices/DiodeCurrentModel.h"

namespace VantorLib
{
// Two equal Shockley diodes antiparallel with a leakage conductance:
// I = 2 (iS sinh(k v) + g v). Immutable; wait-free, any thread.
class ShockleySymmetricAntiparallelDiodesCurrentModel : public DiodeCurrentModel
{
public:
    // Block order: iS (A), k (1/V), g (S).
    constexpr ShockleySymmetricAntiparallelDiodesCurrentModel (double iS, double k, double g) : parameters{iS, k, g} {}

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vA, double vB) const noexcept override;
    double currentDerivativeA (double vA, double vB) const noexcept override;
    double currentDerivativeB (double vA, double vB) const noexcept override;
    void currentAndDerivatives (double vA, double vB, double& i, double& dIdVa, double& dIdVb) const noexcept override;

private:
    double parameters[3];
};
} // namespace VantorLib

#pragma once

#include "dsp-library/devices/DiodeCurrentModel.h"

namespace VantorLib
{
// Antiparallel pair whose reverse direction conducts with half the exponent:
// I = iS (exp(k v) - exp(-k v / 2)) + 1.5 g v. Immutable; wait-free, any thread.
class ShockleyAsymmetricAntiparallelDiodesCurrentModel : public DiodeCurrentModel
{
public:
    // Block order: iS (A), k (1/V), g (S).
    constexpr ShockleyAsymmetricAntiparallelDiodesCurrentModel (double iS, double k, double g)
        : parameters{iS, k, g}, halfK (k / 2.0), conductance (1.5 * g)
    {
    }

    const double* getParameters() const noexcept override { return parameters; }
    double current (double vA, double vB) const noexcept override;
    double currentDerivativeA (double vA, double vB) const noexcept override;
    double currentDerivativeB (double vA, double vB) const noexcept override;
    void currentAndDerivatives (double vA, double vB, double& i, double& dIdVa, double& dIdVb) const noexcept override;

private:
    double parameters[3];
    double halfK, conductance;
};
} // namespace VantorLib

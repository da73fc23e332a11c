/*
 * Offers two diode-pair laws behind one interface, the caller choosing by method rather than by a
 * stored mode. Each call passes straight to one of two laws held by value, so no outside law has
 * to outlive this object and no call affects another.
 */
#pragma once

#include "dsp-library/devices/AntiparallelDiodesCurrentModel.h"
#include "dsp-library/devices/ShockleyAsymmetricAntiparallelDiodesCurrentModel.h"
#include "dsp-library/devices/ShockleySymmetricAntiparallelDiodesCurrentModel.h"

namespace VantorLib
{
// A symmetric and an asymmetric Shockley pair from the same constants, selectable per call.
// Immutable; wait-free, any thread.
class ShockleyAntiparallelDiodesCurrentModel : public AntiparallelDiodesCurrentModel
{
public:
    constexpr ShockleyAntiparallelDiodesCurrentModel (double iS, double k, double g)
        : symmetric (iS, k, g), asymmetric (iS, k, g)
    {
    }

    // The symmetric law answers for both, as both were built from the same three constants.
    const double* getParameters() const noexcept override { return symmetric.getParameters(); }
    void symmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                         double& dIdVb) const noexcept override
    {
        symmetric.currentAndDerivatives (vA, vB, i, dIdVa, dIdVb);
    }
    void asymmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                          double& dIdVb) const noexcept override
    {
        asymmetric.currentAndDerivatives (vA, vB, i, dIdVa, dIdVb);
    }

    // These references point into this object and are valid only while it lives.
    const ShockleySymmetricAntiparallelDiodesCurrentModel& getSymmetric() const noexcept { return symmetric; }
    const ShockleyAsymmetricAntiparallelDiodesCurrentModel& getAsymmetric() const noexcept { return asymmetric; }

private:
    ShockleySymmetricAntiparallelDiodesCurrentModel symmetric;
    ShockleyAsymmetricAntiparallelDiodesCurrentModel asymmetric;
};
} // namespace VantorLib

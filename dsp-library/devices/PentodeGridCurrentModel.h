/*
 * Defines the interface through which a tube model reads its grid law: the current, its four
 * partial derivatives, or all five results in one call. The arguments are node voltages, not
 * differences.
 */
#pragma once

#include "dsp-library/devices/PentodeLawParameters.h"

namespace VantorLib
{
// Grid current of a pentode. Immutable constants shared by pointer; wait-free, any thread.
class PentodeGridCurrentModel
{
public:
    virtual ~PentodeGridCurrentModel() = default;

    virtual PentodeLawParameters getParameters() const noexcept = 0;
    virtual double current (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeScreen (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeCathode (double vG, double vK, double vS, double vP) const noexcept = 0;
    // Screen comes before plate here, in voltages and derivatives alike, while the combined call
    // of PentodePlateCurrentModel has plate first. All are double, so a swapped pair still
    // compiles.
    virtual void currentAndDerivatives (double vG, double vK, double vS, double vP, double& i, double& dIdVg,
                                        double& dIdVk, double& dIdVs, double& dIdVp) const noexcept = 0;
};
} // namespace VantorLib

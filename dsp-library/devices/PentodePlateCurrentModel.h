#pragma once

#include "dsp-library/devices/PentodeLawParameters.h"

namespace VantorLib
{
// Plate current of a pentode. The combined operation takes the plate voltage before the
// screen voltage and returns the plate derivative before the screen derivative.
// Immutable constants shared by pointer; wait-free, any thread.
class PentodePlateCurrentModel
{
public:
    virtual ~PentodePlateCurrentModel() = default;

    virtual PentodeLawParameters getParameters() const noexcept = 0;
    virtual double current (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativePlate (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeScreen (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeGrid (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual double currentDerivativeCathode (double vG, double vK, double vS, double vP) const noexcept = 0;
    virtual void currentAndDerivatives (double vG, double vK, double vP, double vS, double& i, double& dIdVg,
                                        double& dIdVk, double& dIdVp, double& dIdVs) const noexcept = 0;
};
} // namespace VantorLib

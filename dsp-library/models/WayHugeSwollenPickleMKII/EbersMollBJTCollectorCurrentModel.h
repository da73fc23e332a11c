#pragma once

#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTCollectorCurrentModel.h"

#include <cmath>

namespace VantorLib
{
// Ebers-Moll collector current in transport form with the Early effect on vBC:
// I = iS (f (e1 - e2) - (e2 - 1) / betaR), f = 1 - vBC / vA, e1 = exp(k vBE), e2 = exp(k vBC).
// betaF is carried in the block but unused. Exponentials unguarded, as the base law.
// Immutable; wait-free, any thread.
class EbersMollBJTCollectorCurrentModel final : public BJTCollectorCurrentModel
{
public:
    // Block order: iS (A), k (1/V), vA (V), betaF, betaR.
    constexpr EbersMollBJTCollectorCurrentModel (double iS, double k, double vA, double betaF, double betaR)
        : parameters{iS, k, vA, betaF, betaR}
    {
    }

    const void* getParameters() const noexcept override { return this; }
    const double* getBlock() const noexcept { return parameters; }

    double current (double vB, double vE, double vC) const noexcept override { return evaluate (vB, vE, vC).i; }
    double currentDerivativeCollector (double vB, double vE, double vC) const noexcept override
    {
        return evaluate (vB, vE, vC).dC;
    }
    double currentDerivativeBase (double vB, double vE, double vC) const noexcept override
    {
        return evaluate (vB, vE, vC).dB;
    }
    double currentDerivativeEmitter (double vB, double vE, double vC) const noexcept override
    {
        return evaluate (vB, vE, vC).dE;
    }
    void currentAndDerivatives (double vB, double vE, double vC, double& i, double& dIdVb, double& dIdVe,
                                double& dIdVc) const noexcept override
    {
        const Result r = evaluate (vB, vE, vC);
        i = r.i;
        dIdVb = r.dB;
        dIdVe = r.dE;
        dIdVc = r.dC;
    }

    struct Result
    {
        double i, dB, dE, dC;
    };

    Result evaluate (double vB, double vE, double vC) const noexcept
    {
        const double iS = parameters[0], k = parameters[1], vA = parameters[2], betaR = parameters[4];
        const double vBC = vB - vC;
        const double e1 = std::exp (k * (vB - vE));
        const double e2 = std::exp (k * vBC);
        const double f = 1.0 - vBC / vA;
        Result r;
        r.i = iS * (f * (e1 - e2) - (e2 - 1.0) / betaR);
        r.dB = iS * (k * (e1 - e2) * f - (e1 - e2) / vA - k * e2 / betaR);
        r.dE = -iS * k * f * e1;
        r.dC = iS * (k * f * e2 + (e1 - e2) / vA + k * e2 / betaR);
        return r;
    }

private:
    double parameters[5];
};
} // namespace VantorLib

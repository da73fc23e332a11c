#pragma once

#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTBaseCurrentModel.h"

#include <cmath>

namespace VantorLib
{
// Ebers-Moll base current: I = iS ((e1 - 1) / betaF + (e2 - 1) / betaR), e1 = exp(k vBE),
// e2 = exp(k vBC). The exponentials are not guarded: a large forward bias gives infinities, which the
// caller treats as a failed step. Immutable; wait-free, any thread.
class EbersMollBJTBaseCurrentModel final : public BJTBaseCurrentModel
{
public:
    // Block order: iS (A), k (1/V), betaF, betaR.
    constexpr EbersMollBJTBaseCurrentModel (double iS, double k, double betaF, double betaR)
        : parameters{iS, k, betaF, betaR}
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

    // One evaluation shared by every operation, so the combined call equals the single ones exactly.
    Result evaluate (double vB, double vE, double vC) const noexcept
    {
        const double iS = parameters[0], k = parameters[1], betaF = parameters[2], betaR = parameters[3];
        const double e1 = std::exp (k * (vB - vE));
        const double e2 = std::exp (k * (vB - vC));
        Result r;
        r.i = iS * ((e1 - 1.0) / betaF + (e2 - 1.0) / betaR);
        r.dB = iS * k * (e1 / betaF + e2 / betaR);
        r.dE = -iS * k * e1 / betaF;
        r.dC = -iS * k * e2 / betaR;
        return r;
    }

private:
    double parameters[4];
};
} // namespace VantorLib

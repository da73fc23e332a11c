#include "dsp-library/devices/DiodeClipperStage.h"

#include <cmath>

namespace VantorLib
{
DiodeClipperStage::DiodeClipperStage (const AntiparallelDiodesCurrentModel* d, double resistance1, double resistance2,
                                      double capacitance1, double capacitance2, double rate) noexcept
    : diodes (d), r1 (resistance1), invR1 (1.0 / resistance1), r2 (resistance2), invR2 (1.0 / resistance2),
      c1 (capacitance1), c2 (capacitance2), sampleRate (rate)
{
    computeDerivedTerms();
}

void DiodeClipperStage::computeDerivedTerms() noexcept
{
    k1 = 2.0 * sampleRate * c1;
    k2 = 2.0 * sampleRate * c2;
    g1 = 1.0 / (k1 + invR2);
}

void DiodeClipperStage::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    computeDerivedTerms();
}

void DiodeClipperStage::setResistance1 (double r) noexcept
{
    r1 = r;
    invR1 = 1.0 / r;
    computeDerivedTerms();
}

void DiodeClipperStage::setCapacitance1 (double c) noexcept
{
    c1 = c;
    computeDerivedTerms();
}

void DiodeClipperStage::setCapacitance2 (double c) noexcept
{
    c2 = c;
    computeDerivedTerms();
}

void DiodeClipperStage::setSolverVariant (int v) noexcept
{
    if (v == symmetricPair || v == asymmetricPair)
        variant = v;
}

void DiodeClipperStage::reset() noexcept
{
    vNodePrev = xPrev = vPrev = iC2 = iC1 = vPrev2 = 0.0;
}

double DiodeClipperStage::processSample (double x) noexcept
{
    const double vNode = (k1 * vNodePrev + x * invR2 + iC1) * g1;
    const double groundLeg = (x - vNode) * invR2;
    double v = 2.0 * vPrev - vPrev2;
    for (int step = 0; step < maxIterations; ++step)
    {
        double i, dIdVa, dIdVb;
        if (variant == asymmetricPair)
            diodes->asymmetricCurrentAndDerivatives (x, v, i, dIdVa, dIdVb);
        else
            diodes->symmetricCurrentAndDerivatives (x, v, i, dIdVa, dIdVb);
        const double f = (v - x) * invR1 + k2 * (v - vPrev - x + xPrev) - iC2 + i - groundLeg;
        const double delta = f / (k2 + dIdVb + invR1);
        v -= delta;
        if (!(std::abs (delta) > tolerance))
            break;
    }
    if (!std::isfinite (v))
    {
        reset();
        return 0.0;
    }
    iC2 = k2 * (v - vPrev - x + xPrev) - iC2;
    iC1 = k1 * (vNode - vNodePrev) - iC1;
    vPrev2 = vPrev;
    vNodePrev = vNode;
    xPrev = x;
    vPrev = v;
    return v;
}

void DiodeClipperStage::processBlock (const double* in, double* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = processSample (in[i]);
}
} // namespace VantorLib

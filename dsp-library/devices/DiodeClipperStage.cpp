#include "dsp-library/devices/DiodeClipperStage.h"

#include "dsp-library/devices/ShockleyAntiparallelDiodesCurrentModel.h"

#include <cmath>
#include <typeinfo>

namespace VantorLib
{
DiodeClipperStage::DiodeClipperStage (const AntiparallelDiodesCurrentModel* d, double resistance1, double resistance2,
                                      double capacitance1, double capacitance2, double rate) noexcept
    : diodes (d),
      // Only that exact type: a subclass may have changed the law.
      shockley (d != nullptr && typeid (*d) == typeid (ShockleyAntiparallelDiodesCurrentModel) ? d->getParameters()
                                                                                               : nullptr),
      r1 (resistance1), invR1 (1.0 / resistance1), r2 (resistance2), invR2 (1.0 / resistance2), c1 (capacitance1),
      c2 (capacitance2), sampleRate (rate)
{
    computeDerivedTerms();
}

void DiodeClipperStage::computeDerivedTerms() noexcept
{
    k1 = 2.0 * sampleRate * c1;
    k2 = 2.0 * sampleRate * c2;
    g1 = 1.0 / (k1 + invR2);
    if (shockley != nullptr)
    {
        inlineIS = shockley[0];
        inlineK = shockley[1];
        inlineJ = k2 + invR1 + 2.0 * shockley[2];
        inlineISk = inlineIS * inlineK;
    }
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
    state = State{};
}

// One Newton step through the pair's own call: the correction to subtract from v.
double DiodeClipperStage::lawStep (double x, double v, double groundLeg, double previousV, double previousX,
                                   double currentIC2) const noexcept
{
    double i, dIdVa, dIdVb;
    if (variant == asymmetricPair)
        diodes->asymmetricCurrentAndDerivatives (x, v, i, dIdVa, dIdVb);
    else
        diodes->symmetricCurrentAndDerivatives (x, v, i, dIdVa, dIdVb);
    const double f = (v - x) * invR1 + k2 * (v - previousV - x + previousX) - currentIC2 + i - groundLeg;
    return f / (k2 + dIdVb + invR1);
}

// The sample's solve, inline in both entries so a block runs without a call per sample; one loop per
// law, so the inline law's loop holds no call but the rare one beyond its argument limit.
template<bool inlinePair>
[[gnu::always_inline]] inline double DiodeClipperStage::solve (State& st, double x) const noexcept
{
    const double vNode = (k1 * st.vNodePrev + x * invR2 + st.iC1) * g1;
    const double groundLeg = (x - vNode) * invR2;
    double v = 2.0 * st.vPrev - st.vPrev2;
    // With s = v - x, e = exp (k s) and j = k2 + 1/r1 + 2 g: F = j s - h + iS (e - 1/e) and
    // J = j + iS k (e + 1/e), where h gathers the histories and the ground leg; F / J is
    // (F e) / (J e) = ((j s - h) e + iS (e^2 - 1)) / (j e + iS k (e^2 + 1)).
    const double historyTerm = k2 * (st.vPrev - st.xPrev) + st.iC2 + groundLeg;
    for (int step = 0; step < maxIterations; ++step)
    {
        double delta;
        if constexpr (inlinePair)
        {
            const double s = v - x, ks = inlineK * s;
            if (std::abs (ks) <= inlineArgumentLimit) [[likely]]
            {
                const double e = std::exp (ks), e2 = e * e;
                delta =
                    ((inlineJ * s - historyTerm) * e + inlineIS * (e2 - 1.0)) / (inlineJ * e + inlineISk * (e2 + 1.0));
            }
            else
                delta = lawStep (x, v, groundLeg, st.vPrev, st.xPrev, st.iC2);
        }
        else
            delta = lawStep (x, v, groundLeg, st.vPrev, st.xPrev, st.iC2);
        v -= delta;
        if (!(std::abs (delta) > tolerance))
            break;
    }
    if (!std::isfinite (v)) [[unlikely]]
    {
        st = State{};
        return 0.0;
    }
    st.iC2 = k2 * (v - st.vPrev - x + st.xPrev) - st.iC2;
    st.iC1 = k1 * (vNode - st.vNodePrev) - st.iC1;
    st.vPrev2 = st.vPrev;
    st.vNodePrev = vNode;
    st.xPrev = x;
    st.vPrev = v;
    return v;
}

double DiodeClipperStage::processSample (double x) noexcept
{
    State st = state;
    const double v = inlineLaw() ? solve<true> (st, x) : solve<false> (st, x);
    state = st;
    return v;
}

void DiodeClipperStage::processBlock (const double* in, double* out, int n) noexcept
{
    State st = state;
    if (inlineLaw())
        for (int i = 0; i < n; ++i)
            out[i] = solve<true> (st, in[i]);
    else
        for (int i = 0; i < n; ++i)
            out[i] = solve<false> (st, in[i]);
    state = st;
}
} // namespace VantorLib

/*
 * Forms an order-3 transfer function from a series coupling branch, a grid resistor and the load
 * of the following triode, then refreshes the digital coefficients.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage23Lead.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"

namespace VantorLib
{
Peavey5150IIInterstage23Lead::Peavey5150IIInterstage23Lead (double rs, float rate)
    : IIRFilter<double, 3, TDFII, 0> (rate), sourceResistance (rs)
{
    using namespace LeadNetworkMath;
    constexpr double c1 = 22e-9, r1 = 470000.0, rg = 1e6;
    // The third triode: 39 kohm unbypassed, 100 kohm || 330 kohm plate load with 1 nF.
    constexpr FollowingTriode triode{39000.0, 0.0, 3300000.0 / 43.0, 1e-9};
    const auto q = triode.q();
    const auto m = triode.m();
    const auto num = sTimes (c1 * rg) * q;
    // The numerator reappears as a term here. It and the M term carry a factor s, so D0 is the
    // constant term of q, while N0 is zero.
    const auto den = num + linear (1.0, c1 * (rs + r1)) * (q + (FollowingTriode::cgp * rg) * (sTimes (1.0) * m));
    copyInto<4> (den, analogDenominator);
    copyInto<4> (num, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

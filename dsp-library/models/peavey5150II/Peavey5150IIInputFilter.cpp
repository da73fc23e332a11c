/*
 * Multiplies small polynomials in s into an order-4 transfer function for a network loaded by the
 * triode after it, then refreshes the digital coefficients.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInputFilter.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"

namespace VantorLib
{
Peavey5150IIInputFilter::Peavey5150IIInputFilter (double rs, float rate)
    : IIRFilter<double, 4, TDFII, 0> (rate), sourceResistance (rs)
{
    using namespace LeadNetworkMath;
    constexpr double cx = 39e-12, cin = 1e-6, rg = 1e6, rb = 68000.0;
    // The first triode: 1820 ohm || 1 uF, its 210 kohm plate resistor || its 500 kohm load.
    constexpr FollowingTriode triode{1820.0, 1e-6, 10500000.0 / 71.0, 0.0};
    const double rt = rs + 10000.0;
    const auto q = triode.q();
    const auto m = triode.m();
    const auto cinRg = sTimes (cin * rg);
    const auto num = cinRg * q;
    // The first product carries a factor s, so D0 comes from the second alone and equals the
    // constant term of q. The numerator carries the same factor s and vanishes at DC.
    const auto den = cinRg * linear (1.0, rt * cx) * (q + (FollowingTriode::cgp * rb) * (sTimes (1.0) * m)) +
                     linear (1.0, rt * (cx + cin)) * (q + (FollowingTriode::cgp * (rb + rg)) * (sTimes (1.0) * m));
    copyInto<5> (den, analogDenominator);
    copyInto<5> (num, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Forms an order-4 transfer function from a coupling capacitor, a shunt RC pair and a series grid
 * resistor loaded by the following triode, then refreshes the digital coefficients.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage34Lead.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"

namespace VantorLib
{
Peavey5150IIInterstage34Lead::Peavey5150IIInterstage34Lead (double rs, float rate)
    : IIRFilter<double, 4, TDFII, 0> (rate), sourceResistance (rs)
{
    using namespace LeadNetworkMath;
    constexpr double c1 = 22e-9, ra = 330000.0, ca = 1e-9, r2 = 220000.0;
    // The fourth triode: 1820 ohm || 1 uF, 220 kohm || 1.1 Mohm plate load.
    constexpr FollowingTriode triode{1820.0, 1e-6, 275000.0 / 3.0, 0.0};
    const auto q = triode.q();
    const auto m = triode.m();
    // Shared by both parts of the denominator. It reduces to 1 when rs is 0.
    const auto sourceSide = linear (1.0, c1 * rs);
    const auto num = sTimes (c1 * ra) * q;
    // At s = 0 only q times the constant 1 of the two linear factors remains, so D0 is the
    // constant term of q.
    const auto den = (q + (FollowingTriode::cgp * r2) * (sTimes (1.0) * m)) *
                         (sTimes (c1 * ra) + sourceSide * linear (1.0, ca * ra)) +
                     (FollowingTriode::cgp * ra) * (sTimes (1.0) * sourceSide * m);
    copyInto<5> (den, analogDenominator);
    copyInto<5> (num, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Evaluates an order-5 transfer function from precomputed tables and two knobs. Each recomputation
 * turns the knobs into two resistances, forms their products with the source resistance, and sums
 * each table row against them to get the coefficient of one power of s. The numerator does not
 * depend on the source resistance, so it uses a shorter product list. The digital coefficients are
 * refreshed after both analogue arrays are complete.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IILinearizedPowerAmpLead.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"

namespace VantorLib
{
namespace
{
// Columns: 1, Rs, Rp, Rr, Rp Rs, Rr Rs, Rp Rr, Rp Rr Rs.
constexpr double denominatorTerms[6][8] = {
    {2.50926724142905e29, 8.33908467822955e22, 0, 4.28098634560525e24, 0, 1.89693566652795e18, 0, 0},
    {8.72280186462724e25, 5.72068626576344e19, 3.33732543110064e22, 3.937308377012e21, 1.10909826220453e16,
     1.99908220769142e15, 5.69371183965499e17, 252292443648.217},
    {9.77276079886645e20, 6.22342959749346e15, 2.56093787520165e17, 6.1818972478202e17, 1505418334414.48,
     548381284769.968, 232778811438990, 109399199.926974},
    {3.53843045717333e15, 38468874235.716, 856100516199.709, 6736200029297.41, 9264137.81731711, 43305634.1615485,
     1761070261.83964, 10449.1774937921},
    {0, 0, 8293.05024237215, 24061327.1087787, 0.0901598351770747, 261.588344802869, 5821.69613770652,
     0.0629984487878764},
    {0, 0, 0, 0, 0, 0, 5.63927416481306e-5, 6.13086879204107e-10},
};

// Columns: 1, Rp, Rr, Rp Rr (no Rs term).
constexpr double numeratorTerms[6][4] = {
    {3.92884534408457e30, 0, 8.99425272286664e25, 0},
    {2.18373021399421e27, 5.22536430763248e23, 8.27036306329404e22, 1.19623561214126e19},
    {3.4639765641503e20, 8.84419323830156e16, 1.48582468296056e19, 3.55528760621491e15},
    {0, 884676711.412158, 2355504063622.21, 601427822.647621},
    {0, 0, 0, 6.01580163760266},
    {0, 0, 0, 0},
};
} // namespace

Peavey5150IILinearizedPowerAmpLead::Peavey5150IILinearizedPowerAmpLead (double rs, float rate)
    : ParametricIIRFilter<double, 5, 2, TDFII, 0> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void Peavey5150IILinearizedPowerAmpLead::computeCoefficients()
{
    const double t0 = LeadNetworkMath::clampKnob (LeadNetworkMath::taper (parameterValues[0]));
    const double t1 = LeadNetworkMath::clampKnob (LeadNetworkMath::taper (parameterValues[1]));
    // The two knobs work in opposite directions: a tapered value of 0.25 on both gives rp = 7.5
    // kohm and rr = 250 kohm.
    const double rp = (1.0 - t0) * 10000.0;
    const double rr = t1 * 1000000.0;
    const double rs = sourceResistance;
    // Both product lists must keep the column order of their tables, because the sums pair them by
    // index.
    const double d[8] = {1.0, rs, rp, rr, rp * rs, rr * rs, rp * rr, rp * rr * rs};
    const double n[4] = {1.0, rp, rr, rp * rr};
    for (int k = 0; k <= 5; ++k)
    {
        double a = 0.0, b = 0.0;
        for (int j = 0; j < 8; ++j)
            a += denominatorTerms[k][j] * d[j];
        for (int j = 0; j < 4; ++j)
            b += numeratorTerms[k][j] * n[j];
        // D5 has terms only in rp * rr, so a zero in either one lowers the order to 4. At DC with
        // rs = rr = 0 the gain is 3.929e30 / 2.509e29, about 15.7, whatever rp is.
        analogDenominator[k] = -a;
        analogNumerator[k] = -b;
    }
    // The last numerator row is all zeros, so the negation above leaves -0.0 here; this stores a
    // plain zero.
    analogNumerator[5] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Builds a fixed order-5 analogue transfer function whose denominator is linear in the source
 * resistance, then refreshes the digital coefficients from it.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIFXLoop.h"

namespace VantorLib
{
namespace
{
// D_k = P_k + Q_k Rs; the numerator does not depend on Rs.
constexpr double p[6] = {459470.41198501876,  63847.45630769664,     2358.9902814984216,
                         16.194120623938574,  7.122163629890037e-05, 5.212417054424158e-12};
constexpr double q[6] = {0.0,
                         0.1516252359550562,
                         0.016066027795023037,
                         0.0004134077576137753,
                         2.3946470530382473e-09,
                         8.638285131916436e-15};
// The three leading zeros block DC. The last entry equals p[5], so the gain at very high frequency
// is 1 for Rs = 0 and about 0.38 for Rs = 1 kohm (5.21e-12 / 13.85e-12).
constexpr double n[6] = {0.0, 0.0, 0.0, 16.167988441432588, 7.098836985906955e-05, 5.212417054424158e-12};
} // namespace

Peavey5150IIFXLoop::Peavey5150IIFXLoop (double rs, float rate)
    : IIRFilter<double, 5, TDFII, 0> (rate), sourceResistance (rs)
{
    for (int k = 0; k < 6; ++k)
    {
        analogDenominator[k] = p[k] + q[k] * rs;
        analogNumerator[k] = n[k];
    }
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Hands fixed component values and the source resistance to the shared coupling-network formula,
 * which supplies the order-2 coefficients, then refreshes the digital set.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage45Lead.h"

#include "dsp-library/models/peavey5150II/LeadCouplingNetwork.h"

namespace VantorLib
{
Peavey5150IIInterstage45Lead::Peavey5150IIInterstage45Lead (double rs, float rate)
    : IIRFilter<double, 2, TDFII, 0> (rate), sourceResistance (rs)
{
    // The fifth triode's plate: 220 kohm || its 2 Mohm load.
    constexpr LeadCouplingNetwork::Values values{22e-9, 1e6, 100000.0, 2.4e-12, 1.0 / (1.0 / 220000.0 + 1.0 / 2e6),
                                                 2200.0, 1.0};
    // The denominator array comes before the numerator. rs is passed apart from values because it
    // is known only at run time.
    LeadCouplingNetwork::coefficients (values, rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

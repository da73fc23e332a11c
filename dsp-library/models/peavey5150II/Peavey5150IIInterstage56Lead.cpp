#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage56Lead.h"

#include "dsp-library/models/peavey5150II/LeadCouplingNetwork.h"

namespace VantorLib
{
Peavey5150IIInterstage56Lead::Peavey5150IIInterstage56Lead (double rs, float rate)
    : IIRFilter<double, 2, TDFII, 0> (rate), sourceResistance (rs)
{
    // Grid: 1 Mohm || (500 kohm + 1 Mohm) of the sixth stage's feedback path; scale C x 2.5 Mohm.
    constexpr LeadCouplingNetwork::Values values{22e-9, 1e6, 600000.0, 1.2e-12, 100000.0, 2200.0, 0.055};
    LeadCouplingNetwork::coefficients (values, rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Turns the switch position in parameterValues[0] into a fourth-order transfer function whose
 * coefficients are polynomials in two capacitor values. Positions above 0 fill the analogue arrays
 * and then call updateDigitalCoefficients. Position 0 writes the analogue and digital arrays
 * itself and returns early.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110HiPassFilter.h"

#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Switches.h"

namespace VantorLib
{
namespace
{
// Entry 0 is a placeholder that keeps the index equal to the switch position; computeCoefficients
// returns before reading it.
constexpr double c1Values[6]{0.0, 150e-9, 80e-9, 47e-9, 26.7e-9, 15e-9};
constexpr double c2Values[6]{0.0, 3e-6, 1.8e-6, 1e-6, 570e-9, 330e-9};
} // namespace

FocusriteIsa110HiPassFilter::FocusriteIsa110HiPassFilter (float sampleRate) : ParametricIIRFilter (sampleRate)
{
    initialiseParameters();
}

void FocusriteIsa110HiPassFilter::computeCoefficients()
{
    const int i = FocusriteIsa110Switches::position (parameterValues[0]);
    // Zero capacitors would make n[3] and n[4] zero too and mute the signal, so this position
    // needs its own branch.
    if (i == 0)
    {
        // Off: a plain wire, written directly.
        for (int k = 0; k <= 4; ++k)
        {
            analogDenominator[k] = analogNumerator[k] = k == 0 ? 1.0 : 0.0;
            digitalNumerator[k] = k == 0 ? 1.0 : 0.0;
            digitalDenominator[k] = 0.0;
        }
        return;
    }
    const double c1 = FocusriteIsa110Switches::select (c1Values, i);
    const double c2 = FocusriteIsa110Switches::select (c2Values, i);
    const double c1c1 = c1 * c1;

    double* d = analogDenominator;
    double* n = analogNumerator;
    d[0] = 19806101010.6099;
    d[1] = 6000.030600003 + 240842727014912.0 * c1 + 28520959748755.9 * c2;
    d[2] = 72960535.2968528 * c1 + 8838157.8743157 * c2 + 1.96273912225051e19 * c1c1 + 3.36548038059313e17 * c1 * c2;
    d[3] = 5945892524236.63 * c1c1 + 104361786270.244 * c1 * c2 + 1.76647747713475e22 * c1c1 * c2;
    d[4] = 5.54761434583533e15 * c1c1 * c2;
    // Three zeros at s = 0 give the slope; at position 1, n[3] / d[3] is about -0.99, the inverted
    // passband.
    n[0] = 0.0;
    n[1] = 0.0;
    n[2] = 0.0;
    n[3] = -1.75689433768776e22 * c1c1 * c2;
    n[4] = -5.32230941438281e15 * c1c1 * c2;
    updateDigitalCoefficients();
}
} // namespace VantorLib

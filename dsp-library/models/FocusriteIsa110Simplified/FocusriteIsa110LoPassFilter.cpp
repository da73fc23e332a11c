/*
 * Turns the switch position into a third-order low-pass without finite zeros: the switch picks two
 * capacitors, these set d[1] to d[3], and updateDigitalCoefficients runs once both analogue arrays
 * are complete.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110LoPassFilter.h"

#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Switches.h"

namespace VantorLib
{
namespace
{
// The last pair is tiny but not zero: d[1] / d[0] drops to about 6e-9 s, far beyond the audio
// band, while d[3] stays nonzero.
constexpr double c1Values[6]{68e-9, 47e-9, 33e-9, 25e-9, 18.3e-9, 1e-12};
constexpr double c2Values[6]{3.3e-9, 2.2e-9, 1.47e-9, 1.042e-9, 0.8e-9, 1e-12};
} // namespace

FocusriteIsa110LoPassFilter::FocusriteIsa110LoPassFilter (float sampleRate) : ParametricIIRFilter (sampleRate)
{
    initialiseParameters();
}

void FocusriteIsa110LoPassFilter::computeCoefficients()
{
    const int i = FocusriteIsa110Switches::position (parameterValues[0]);
    const double c1 = FocusriteIsa110Switches::select (c1Values, i);
    const double c2 = FocusriteIsa110Switches::select (c2Values, i);

    double* d = analogDenominator;
    double* n = analogNumerator;
    d[0] = 2400.02;
    d[1] = 1440024.0001 * c1 + 12960165.0005 * c2;
    d[2] = 18576370802.4 * c1 * c2;
    d[3] = 5184142561440.01 * c1 * c1 * c2;
    // The constant numerator leaves the whole slope to the three poles.
    n[0] = -2400.01;
    n[1] = 0.0;
    n[2] = 0.0;
    n[3] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib

/*
 * Maps a six-position switch and a potentiometer onto a third-order shelf. computeCoefficients
 * picks a capacitor pair, splits the second knob into ra and rb, and evaluates the analogue
 * polynomials for those four values. updateDigitalCoefficients comes last, once both arrays are
 * filled.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110HiShelvFilter.h"

#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Switches.h"

namespace VantorLib
{
namespace
{
// Both capacitors shrink from one position to the next, which moves the shelf up in frequency.
constexpr double c1Values[6]{68e-9, 47e-9, 33e-9, 22e-9, 15e-9, 10e-9};
constexpr double c2Values[6]{150e-9, 100e-9, 68e-9, 47e-9, 33e-9, 25e-9};
} // namespace

FocusriteIsa110HiShelvFilter::FocusriteIsa110HiShelvFilter (float sampleRate) : ParametricIIRFilter (sampleRate)
{
    initialiseParameters();
}

void FocusriteIsa110HiShelvFilter::computeCoefficients()
{
    const int i = FocusriteIsa110Switches::position (parameterValues[0]);
    const double c1 = FocusriteIsa110Switches::select (c1Values, i);
    const double c2 = FocusriteIsa110Switches::select (c2Values, i);
    const auto [ra, rb] = FocusriteIsa110Switches::potentiometer (parameterValues[1]);

    double* d = analogDenominator;
    double* n = analogNumerator;
    d[0] = 188600746600.958 + 115000315.0002 * ra + 115000315.0002 * rb;
    d[1] = 414922.05744375 + 632306534992346.0 * c1 + 358178680982263.0 * c2 + 253.000946001133 * ra +
           253.000946001133 * rb + 552703221704.869 * c1 * ra + 312701741702.629 * c1 * rb + 218401368402.15 * c2 * ra +
           218401368402.15 * c2 * rb + 115000315.0002 * c1 * ra * rb;
    d[2] = 958112137.167042 * c1 + 787993886.154076 * c2 + 1.93774863409679e18 * c1 * c2 + 687944.519689616 * c1 * ra +
           687944.519689616 * c1 * rb + 480483.490967741 * c2 * ra + 480483.490967741 * c2 * rb +
           2.36310520852632e15 * c1 * c2 * ra + 179089340491131.0 * c1 * c2 * rb + 253.000946001133 * c1 * ra * rb +
           218401368402.15 * c1 * c2 * ra * rb;
    d[3] = 323077887320.114 * c1 * c2 + 393996943.077038 * c1 * c2 * ra + 393996943.077038 * c1 * c2 * rb +
           480483.490967741 * c1 * c2 * ra * rb;
    // n[0] is exactly -d[0], which holds the DC gain at -1 for any knob setting. The large terms
    // of n[1] and n[2] are those of d[1] and d[2] with ra and rb exchanged, so equal halves give a
    // nearly flat response.
    n[0] = -188600746600.958 - 115000315.0002 * ra - 115000315.0002 * rb;
    n[1] = -632306534992346.0 * c1 - 358178680982263.0 * c2 - 312701741702.629 * c1 * ra - 552703221704.869 * c1 * rb -
           218401368402.15 * c2 * ra - 218401368402.15 * c2 * rb - 115000315.0002 * c1 * ra * rb;
    // Sets the shelf height against d[2]: with ra = 0 and rb = 20e3 the c1 * c2 factors are about
    // 4.92e19 here and 5.52e18 there, a gain near 8.9 or 19 dB.
    n[2] = -1.93774863409679e18 * c1 * c2 - 179089340491131.0 * c1 * c2 * ra - 2.36310520852632e15 * c1 * c2 * rb -
           218401368402.15 * c1 * c2 * ra * rb;
    n[3] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib

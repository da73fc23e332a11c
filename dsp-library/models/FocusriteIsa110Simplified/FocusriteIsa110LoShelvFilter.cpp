/*
 * Turns the low shelf's two knob values into the numerator and denominator of a fifth-order
 * analogue transfer function, then hands over to the inherited digital update. The shared switch
 * and potentiometer laws give one capacitance and two resistances, and the polynomials are sums of
 * products of those three values. Both analogue arrays must be complete before the digital update
 * runs, so that call stays last.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110LoShelvFilter.h"

#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Switches.h"

namespace VantorLib
{
namespace
{
// Capacitances by switch position, so their order is part of the knob law: knob 0 at 0.5 gives
// trunc(3.0) = 3 and selects 150e-9.
constexpr double c1Values[6]{1.47e-6, 680e-9, 330e-9, 150e-9, 68e-9, 30e-9};
} // namespace

FocusriteIsa110LoShelvFilter::FocusriteIsa110LoShelvFilter (float sampleRate) : ParametricIIRFilter (sampleRate)
{
    initialiseParameters();
}

void FocusriteIsa110LoShelvFilter::computeCoefficients()
{
    const int i = FocusriteIsa110Switches::position (parameterValues[0]);
    const double c1 = FocusriteIsa110Switches::select (c1Values, i);
    const double cc = c1 * c1;
    // At 0.5 both resistances are 10000; at 1.0 the clamp leaves ra near 100 and rb near 19900.
    const auto [ra, rb] = FocusriteIsa110Switches::potentiometer (parameterValues[1]);

    double* d = analogDenominator;
    double* n = analogNumerator;
    d[0] = 34000206800040.3 + 10000002000.0001 * ra;
    d[1] = 1019600663.13458 + 3.16402803285551e17 * c1 + 639882.851976551 * ra + 347482.113496412 * rb +
           96000319200060.9 * c1 * ra + 2.20000044000002 * ra * rb;
    d[2] = 743.642306758516 + 3342408769466.29 * c1 + 10.4147236702922 * ra + 10.4147236702922 * rb +
           2.06403445296083e20 * cc + 4235285128.72204 * c1 * ra + 4235285128.72204 * c1 * rb +
           0.000213929072385808 * ra * rb + 4.30005386011064e16 * cc * ra + 4.30005386011064e16 * cc * rb +
           315720.831144157 * c1 * ra * rb;
    d[3] = 1049856.65974508 * c1 + 7.43642306758516e-6 * ra + 7.43642306758516e-6 * rb + 1.85132217816788e15 * cc +
           33797.1966978612 * c1 * ra + 33797.1966978612 * c1 * rb + 4.37434077892786e-9 * ra * rb +
           2825955266683.07 * cc * ra + 2825955266683.07 * cc * rb + 21.553799528825 * c1 * ra * rb +
           313523943.912239 * cc * ra * rb;
    d[4] = 370540714.263388 * cc + 0.0104985665974508 * c1 * ra + 0.0104985665974508 * c1 * rb +
           18667613.102658 * cc * ra + 18667613.102658 * cc * rb + 7.46218006396506e-6 * c1 * ra * rb +
           15113.5414616116 * cc * ra * rb;
    d[5] = 3.70540714263388 * cc * ra + 3.70540714263388 * cc * rb + 0.00308782641958482 * cc * ra * rb;
    // Every numerator term is negative, so the stage inverts. With ra near 100 and rb near 19900,
    // n[0] / d[0] is about -2.33e14 / 3.5e13 = -6.66, a boost of about 16.5 dB at DC.
    n[0] = -34000206800040.3 - 10000002000.0001 * rb;
    n[1] = -994168358.847242 - 3.16402803285551e17 * c1 - 340002.068000403 * ra - 632402.806480542 * rb -
           96000319200060.9 * c1 * rb;
    n[2] = -3087785716923.65 * c1 - 9.94168358847242 * ra - 9.94168358847242 * rb - 2.06403445296083e20 * cc -
           4158196391.70276 * c1 * ra - 4158196391.70275 * c1 * rb - 4.30005386011064e16 * cc * ra -
           4.30005386011064e16 * cc * rb - 292400.738480139 * c1 * ra * rb;
    n[3] = -1.68425913133318e15 * cc - 30877.8571692365 * c1 * ra - 30877.8571692365 * c1 * rb -
           2765806166967.51 * cc * ra - 2765806166967.51 * cc * rb - 19.8833671769448 * c1 * ra * rb -
           292403662.487524 * cc * ra * rb;
    n[4] = -16842591.3133318 * cc * ra - 16842591.3133318 * cc * rb - 14035.4342801336 * cc * ra * rb;
    // Degree 4 over degree 5, so the gain falls towards zero at very high frequencies.
    n[5] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib

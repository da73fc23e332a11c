/*
 * Turns resistor and capacitor values into the s-domain polynomials of the amplifier's filters,
 * then has the filter base derive the digital coefficients from them. The three fixed networks do
 * this once in their constructors, from the source resistance alone. The knob-driven ones do it in
 * computeCoefficients, which reads parameterValues, applies a taper and splits each pot into its
 * resistances. Both kinds hand over through analogDenominator and analogNumerator, so these arrays
 * have to be filled completely before updateDigitalCoefficients is called. The two power amplifier
 * filters share one evaluation routine and differ only in the table they pass to it.
 */
#include "dsp-library/models/uberschall/UberschallFilters.h"

#include "dsp-library/models/common/HighGainKnobs.h"
#include "dsp-library/models/uberschall/UberschallCoefficients.h"

#include <algorithm>

namespace VantorLib
{
// At knob 0.5 the audio taper gives 0.5 / (5.5 - 2.25), about 0.154, where the linear taper gives
// 0.5.
float uberschallAudioTaper (float knob) noexcept { return HighGainKnobs::audioTaper (knob); }
float uberschallLinearTaper (float knob) noexcept { return HighGainKnobs::linearTaper (knob); }

//==================================================================================================
UberschallInputFilter::UberschallInputFilter (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    // Fill the analogue arrays first: updateDigitalCoefficients takes no arguments and works from
    // what they hold.
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// Clearing the fractions of the network leaves coefficients that are at most linear in rs. Being
// static and writing only through den and num, it can be evaluated without a filter object; both
// arrays need room for four values.
void UberschallInputFilter::analogCoefficients (double rs, double* den, double* num) noexcept
{
    // At DC the gain is num[0] / den[0] = 1 / (1 + rs / 1000000), so rs = 5000 gives about 0.995.
    den[0] = 376652941176.4706 + 376652.9411764706 * rs;
    den[1] = 1671829770.207059 + 2003.96127844 * rs;
    den[2] = 190224.2694705882 + 2.96252894594 * rs;
    // Both cubic terms are zero, so the response is second order although it is carried in an
    // order 3 filter. They are still written, because the arrays have a slot for every power up to
    // the filter's order.
    den[3] = 0.0;
    num[0] = 376652941176.4706;
    num[1] = 1649244827.647059;
    num[2] = 1707.551470588236;
    num[3] = 0.0;
}

UberschallInterstage23Lead::UberschallInterstage23Lead (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// Needs room for five values in each array. The source resistance enters only the denominator, so
// a larger rs lowers the response without moving the numerator's zeros.
void UberschallInterstage23Lead::analogCoefficients (double rs, double* den, double* num) noexcept
{
    den[0] = 2.8852855e17;
    den[1] = 2569483404748000.0 + 6982390910.0 * rs;
    den[2] = 4377853363947.651 + 15795930.803 * rs;
    den[3] = 297597010.4085925 + 1156.4607495 * rs;
    // The constant part keeps this term above zero even for rs = 0, so the denominator stays
    // fourth order.
    den[4] = 98.66836155369603 + 0.000508927719168 * rs;
    // A zero constant term blocks DC, and the zero s^4 term below makes the gain fall away at the
    // top of the spectrum.
    num[0] = 0.0;
    num[1] = 958379495700000.0;
    num[2] = 2157667481251.128;
    num[3] = 124880259.6230112;
    num[4] = 0.0;
}

UberschallInterstage34Lead::UberschallInterstage34Lead (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// Needs room for four values in each array. As in the other lead coupling network, num[0] = 0
// blocks DC.
void UberschallInterstage34Lead::analogCoefficients (double rs, double* den, double* num) noexcept
{
    den[0] = 244329.900990099;
    den[1] = 2549.293549642772 + 0.00561958772277 * rs;
    den[2] = 0.1186871982828357 + 3.05358576456e-6 * rs;
    // This term is proportional to rs, so an ideal source (rs = 0) would leave only a second-order
    // denominator.
    den[3] = 1.18687198283e-10 * rs;
    num[0] = 0.0;
    num[1] = 2526.371176237624;
    num[2] = 0.0003570555564356436;
    num[3] = 0.0;
}

//==================================================================================================
UberschallInterstage12Clean::UberschallInterstage12Clean (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    // Called from the constructor body because sourceResistance is set by then and virtual calls
    // reach this class's computeCoefficients. Neither holds while the base constructor is still
    // running.
    initialiseParameters();
}

void UberschallInterstage12Clean::computeCoefficients()
{
    // Widening the float taper before multiplying keeps the resistance in double. A knob at 0.5
    // gives about 30769 ohms.
    const double bass = (double)uberschallAudioTaper (parameterValues[0]) * 200000.0;
    const double gain = uberschallAudioTaper (parameterValues[1]);
    // The gain pot is passed as its upper and lower parts, which add up to 1 megohm at every
    // setting. At knob 0.5 they are about 846154 and 153846 ohms.
    UberschallCoefficients::interstage12Clean (sourceResistance, bass, (1.0 - gain) * 1000000.0, gain * 1000000.0,
                                               analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

UberschallInterstage12Lead::UberschallInterstage12Lead (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void UberschallInterstage12Lead::computeCoefficients()
{
    // Stored as double so that 1.0 - gain is also formed in double. At knob 0.5 the two parts
    // below are about 423077 and 76923 ohms.
    const double gain = uberschallAudioTaper (parameterValues[0]);
    UberschallCoefficients::interstage12Lead (sourceResistance, (1.0 - gain) * 500000.0, gain * 500000.0,
                                              analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

using HighGainKnobs::parallel;

UberschallTonestackClean::UberschallTonestackClean (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void UberschallTonestackClean::computeCoefficients()
{
    const double mids = (double)uberschallLinearTaper (parameterValues[0]) * 25000.0;
    const double treble = uberschallAudioTaper (parameterValues[1]);
    // The fixed 22000 ohms is in series with the pot and sets a floor under it. Knob 0.5 gives
    // about 33846 + 22000 = 55846 ohms.
    const double presence = (double)uberschallAudioTaper (parameterValues[2]) * 220000.0 + 22000.0;
    const double volume = uberschallAudioTaper (parameterValues[3]);
    // The volume pot's lower part is combined with its 1 megohm load before the call, so the
    // formula sees one resistor. At knob 0.5 that is 153846 in parallel with 1000000, about 133333
    // ohms.
    UberschallCoefficients::tonestackClean (sourceResistance, mids, (1.0 - treble) * 220000.0, treble * 220000.0,
                                            presence, (1.0 - volume) * 1000000.0,
                                            parallel (volume * 1000000.0, 1000000.0), analogDenominator,
                                            analogNumerator);
    updateDigitalCoefficients();
}

UberschallTonestackLead::UberschallTonestackLead (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void UberschallTonestackLead::computeCoefficients()
{
    const double bass = uberschallAudioTaper (parameterValues[0]);
    const double mids = uberschallLinearTaper (parameterValues[1]);
    const double treble = uberschallAudioTaper (parameterValues[2]);
    const double volume = uberschallAudioTaper (parameterValues[3]);
    const double shape = uberschallLinearTaper (parameterValues[4]);
    // Argument order matters, since the values passed are all plain doubles. With the knobs at
    // 0.5, bass plus the mid pot's upper part is 153846 + 12500 = 166346 ohms, the loaded treble
    // part is about 59867 ohms, the loaded volume part about 71429 ohms, and the shape capacitance
    // 270 + 405 = 675 pF.
    UberschallCoefficients::tonestackLead (sourceResistance, (1.0 - mids) * 25000.0 + bass * 1000000.0,
                                           mids * 25000.0, (1.0 - treble) * 500000.0,
                                           parallel (treble * 500000.0, 270000.0), (1.0 - volume) * 500000.0,
                                           parallel (volume * 500000.0, 1000000.0), 2.7e-10 + shape * 8.1e-10,
                                           analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

//==================================================================================================
double uberschallPresenceResistance (float knob) noexcept
{
    // Turning the knob up lowers the result: 0.5 gives 1250 in parallel with 4700, about 987 ohms.
    // The taper's upper limit of 0.995 keeps it above zero, which matters because the s^7
    // denominator term is proportional to it.
    return parallel ((1.0 - (double)uberschallLinearTaper (knob)) * 2500.0, 4700.0);
}

double uberschallPowerAmpFeedbackResistance (float knob) noexcept
{
    // Knob 0.5 gives about 33846 ohms. The taper's lower limit of 0.005 keeps it at 1100 ohms or
    // more; at zero the whole numerator would vanish, as every term in it carries this factor.
    return (double)uberschallAudioTaper (knob) * 220000.0;
}

namespace
{
// Constants of a response whose variables are the source resistance r, presence resistance h and
// feedback resistance f. Entry k of a, b, P, Q, R and S belongs to s^k. The tables below are
// filled by position, so reordering these fields would reassign numbers without a compile error
// where sizes match.
struct PowerAmpTable
{
    double a[7], b[7];
    double P[6], Q[6], R[6], S[6];
    double top6[4]; // s^6: r h, r f, h f, r h f
    double top7;    // s^7: r h f
    double sign;    // the lead table is stored with the denominator's overall minus sign
};

constexpr PowerAmpTable cleanTable{
    {-2.145872302133083e30, -7.161014826365213e25, -2.716700584386664e24, -9.065844670949006e19, -33232355896662.2,
     1256243.708585082, 0.0},
    {-1.834805586487016e24, -6.909773778712331e24, -2.173286521269959e20, -5.978293433251654e17, -221981847966.9378,
     8459.043291739521, 2.944321191996285e-6},
    {7.964762922698407e28, 3.456537709053699e24, 1.008625404077556e23, 4.376020046559344e18, 36260526894476.51,
     54826532.06296196},
    {3.519272273448526e24, 2.566286016761802e23, 1.50088488268901e19, 22476330897646690.0, 232867564744.9502,
     369115.6012638347},
    {4.551037526105012e22, 7.252245453628188e18, 57810506352340330.0, 9181497884746.857, 246074131.7182448,
     196.407814208831},
    {7.14096228892e16, 1.465594942775645e17, 23112808612529.98, 13280046442.11307, 1602801.37416186,
     1.289235257879439},
    {1.256243708585081e-4, 1.285686920505045e-4, 1.256243708585081e-4, 8.656420531903464e-7},
    2.944321191996286e-16,
    1.0};

// Here a[0] is positive and the stored P is too, so the sign of -1 is what makes the denominator
// negative at DC. The clean table reaches the same inversion with a negative a[0] and a sign of
// +1.
constexpr PowerAmpTable leadTable{
    {2.63816036902903e35, 8.803834924457852e30, 3.339943299106155e29, 1.114565489236992e25, 4.085624489812031e18,
     -154444062796.132, 0.0},
    {2.641924121125124e31, 8.503688700572278e29, 5.98801128638261e25, 7.460336207623507e22, 27660109751076970.0,
     -1055346741.118761, -0.3619782721784335},
    {9.791972183287735e33, 4.249507665957262e29, 1.240015804103647e28, 5.379929947105233e23, 4.457911354651825e18,
     6740437626042.642},
    {4.577891735699408e30, 3.171541336936512e28, 7.094017651402232e24, 2.972403117664474e21, 29835861015270670.0,
     46048461785.66184},
    {5.595098472262002e27, 8.915994918809614e23, 7.107290896137709e21, 1.128784029869117e18, 30252639986870.95,
     24146605.1404032},
    {5.941804735580315e23, 1.811548863380431e22, 3.585304842090598e18, 1755841744119709.0, 200432045589.733,
     162643.2714044002},
    {15.44440627961318, 15.80638455179162, 15.44440627961318, 0.1079916288342458},
    3.619782721784334e-11,
    -1.0};

// Evaluates one table for given r, h and f into eight coefficients per array, in ascending powers
// of s.
void powerAmpCoefficients (const PowerAmpTable& t, double r, double h, double f, double* den, double* num) noexcept
{
    for (int k = 0; k < 7; ++k)
        num[k] = t.a[k] * f + t.b[k] * h * f;
    // With no s^7 term above and a nonzero one below, the gain tends to zero at high frequency.
    num[7] = 0.0;
    // Each coefficient is (P + Q h)(r + f) + (R + S h) r f. Dividing by r + f shows the circuit
    // behind it: the numerator carries the divider f / (r + f), the denominator the parallel value
    // of r and f.
    for (int k = 0; k < 6; ++k)
        den[k] = t.sign * (t.P[k] * (r + f) + t.Q[k] * h * (r + f) + t.R[k] * r * f + t.S[k] * r * h * f);
    // The s^6 term has no part free of h paired with r + f, so its products are listed one by one
    // instead of using the pattern above.
    den[6] = t.sign * (t.top6[0] * r * h + t.top6[1] * r * f + t.top6[2] * h * f + t.top6[3] * r * h * f);
    den[7] = t.sign * t.top7 * r * h * f;
}
} // namespace

UberschallLinearizedPowerAmpClean::UberschallLinearizedPowerAmpClean (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void UberschallLinearizedPowerAmpClean::analogCoefficients (double r, double h, double f, double* den,
                                                            double* num) noexcept
{
    powerAmpCoefficients (cleanTable, r, h, f, den, num);
}

void UberschallLinearizedPowerAmpClean::computeCoefficients()
{
    // The order r, h, f has to match analogCoefficients; swapping two resistances would still
    // compile.
    analogCoefficients (sourceResistance, uberschallPresenceResistance (parameterValues[0]),
                        uberschallPowerAmpFeedbackResistance (parameterValues[1]), analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

UberschallLinearizedPowerAmpLead::UberschallLinearizedPowerAmpLead (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void UberschallLinearizedPowerAmpLead::analogCoefficients (double r, double h, double f, double* den,
                                                           double* num) noexcept
{
    powerAmpCoefficients (leadTable, r, h, f, den, num);
}

void UberschallLinearizedPowerAmpLead::computeCoefficients()
{
    analogCoefficients (sourceResistance, uberschallPresenceResistance (parameterValues[0]),
                        uberschallPowerAmpFeedbackResistance (parameterValues[1]), analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

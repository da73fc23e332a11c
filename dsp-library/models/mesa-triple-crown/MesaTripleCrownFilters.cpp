/*
 * Turns the source resistance and knob positions of the amplifier's linear stages into analog
 * denominator and numerator coefficients, then into a digital filter. Filters without knobs do
 * this once, in their constructors; knob-driven ones do it in computeCoefficients() from
 * parameterValues, after tapers and switch thresholds have turned the knobs into circuit values.
 * The analog arrays must be filled before updateDigitalCoefficients() runs, and the denominator
 * array comes before the numerator in the calls here.
 */
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownFilters.h"

#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownCoefficients.h"
#include "dsp-library/models/uberschall/UberschallFilters.h"

#include <algorithm>

namespace VantorLib
{
// The threshold is inclusive: 0.5 gives 1 and 0.49 gives 0. A NaN fails the comparison and also
// gives 0.
int mesaTripleCrownSwitch (float knob) noexcept
{
    return knob >= 0.5f ? 1 : 0;
}

//==================================================================================================
MesaTripleCrownInputFilter::MesaTripleCrownInputFilter (double rs, float rate) : IIRFilter (rate), sourceResistance (rs)
{
    MesaTripleCrownCoefficients::inputFilter (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

//==================================================================================================
namespace
{
// The bright switch never removes its capacitors completely: 0.005 of their value when off.
double brightScale (float knob) noexcept
{
    // The upper bound matters too: switched on, the scale is 0.995 and not 1.
    return (double)std::clamp ((float)mesaTripleCrownSwitch (knob), 0.005f, 0.995f);
}
} // namespace

MesaTripleCrownInterstage12Orange::MesaTripleCrownInterstage12Orange (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    // computeCoefficients() reads sourceResistance, so the initialiser list stores it before the
    // parameters are set up.
    initialiseParameters();
}

void MesaTripleCrownInterstage12Orange::computeCoefficients()
{
    // Value 0 is the gain knob and goes through the audio taper; value 1 is the bright switch,
    // which reaches the circuit as a capacitor scale.
    MesaTripleCrownCoefficients::interstage12Orange (sourceResistance, uberschallAudioTaper (parameterValues[0]),
                                                     brightScale (parameterValues[1]), analogDenominator,
                                                     analogNumerator);
    updateDigitalCoefficients();
}

MesaTripleCrownInterstage12Red::MesaTripleCrownInterstage12Red (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void MesaTripleCrownInterstage12Red::computeCoefficients()
{
    MesaTripleCrownCoefficients::interstage12Red (sourceResistance, uberschallAudioTaper (parameterValues[0]),
                                                  brightScale (parameterValues[1]), analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

//==================================================================================================
MesaTripleCrownInterstage23OrangeRed::MesaTripleCrownInterstage23OrangeRed (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// The source resistance a enters linearly and only in the denominator. With a = 100000, den[1] is
// 120236.4 + 8156.5 = 128392.9. Both arrays need room for four entries.
void MesaTripleCrownInterstage23OrangeRed::analogCoefficients (double a, double* den, double* num) noexcept
{
    den[0] = 4078244.186;
    den[1] = 120236.4143 + 0.08156488372 * a;
    den[2] = 9.316046192 + 6.720705433e-06 * a;
    den[3] = 6.927992372e-06 + 1.47404093e-11 * a;
    num[0] = 0.0;
    num[1] = 81564.88372;
    num[2] = 6.156577619;
    num[3] = 0.0;
}

MesaTripleCrownInterstage34OrangeRed::MesaTripleCrownInterstage34OrangeRed (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// Needs five entries in each array. den[4] is purely proportional to a, so a source resistance of
// zero removes the highest denominator term.
void MesaTripleCrownInterstage34OrangeRed::analogCoefficients (double a, double* den, double* num) noexcept
{
    den[0] = 459564.1879;
    den[1] = 3562.246889 + 0.009650847945 * a;
    den[2] = 3.429153176 + 1.414471188e-05 * a;
    den[3] = 0.0001371533911 + 4.466450377e-09 * a;
    den[4] = 1.371533911e-13 * a;
    num[0] = 0.0;
    num[1] = 3033.12364;
    num[2] = 3.300671562;
    num[3] = 3.836007828e-07;
    num[4] = 0.0;
}

//==================================================================================================
namespace
{
// The two values in which the channels' part calculations differ: the capacitance in farads that
// remains at high gain, and the presence control's range in ohms.
struct TonestackParts
{
    double gainCapBase, presenceSpan;
};

// Reads seven knobs in the order gain, bass, mids, treble, presence, volume, presence switch, and
// writes eight values to p. The order of p is the argument order of the tonestack coefficient
// functions, so both must change together.
void tonestackParts (const float* knobs, const TonestackParts& kind, double* p) noexcept
{
    const double gain = uberschallLinearTaper (knobs[0]);
    const double bass = uberschallAudioTaper (knobs[1]);
    const double mids = uberschallLinearTaper (knobs[2]);
    const double treble = uberschallLinearTaper (knobs[3]);
    const double presence = uberschallLinearTaper (knobs[4]);
    const double volume = uberschallAudioTaper (knobs[5]);
    const double open = 1.0 - (double)mesaTripleCrownSwitch (knobs[6]);
    // Below half of the tapered gain, up to 220 nF is added, falling to zero at 0.5 so that the
    // value has no jump there. A tapered gain of 0.25 adds 110 nF, giving 120 nF with the orange
    // base of 10 nF.
    p[0] = kind.gainCapBase + (gain < 0.5 ? (1.0 - 2.0 * gain) * 220e-9 : 0.0);
    // The upper part of the mids control is in series with the bass control. Tapered mids and bass
    // of 0.5 give 12500 + 500000 = 512500 ohms.
    p[1] = (1.0 - mids) * 25000.0 + bass * 1000000.0;
    p[2] = mids * 25000.0;
    p[3] = (1.0 - treble) * 220000.0;
    p[4] = treble * 220000.0;
    // With the switch off, 100 megohms in series all but disconnect the presence branch. With it
    // on, full presence gives 122 kilohms for orange and 47 kilohms for red.
    p[5] = 22000.0 + presence * kind.presenceSpan + open * 100000000.0;
    p[6] = (1.0 - volume) * 1000000.0;
    p[7] = volume * 1000000.0;
}
} // namespace

MesaTripleCrownTonestackOrange::MesaTripleCrownTonestackOrange (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void MesaTripleCrownTonestackOrange::computeCoefficients()
{
    double p[8];
    tonestackParts (parameterValues, {10e-9, 100000.0}, p);
    MesaTripleCrownCoefficients::tonestackOrange (sourceResistance, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                                  analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

MesaTripleCrownTonestackRed::MesaTripleCrownTonestackRed (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void MesaTripleCrownTonestackRed::computeCoefficients()
{
    double p[8];
    tonestackParts (parameterValues, {20e-9, 25000.0}, p);
    MesaTripleCrownCoefficients::tonestackRed (sourceResistance, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                               analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

//==================================================================================================
MesaTripleCrownLinearizedPowerAmp::MesaTripleCrownLinearizedPowerAmp (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

// At half of the tapered presence the result is 12500 ohms with the switch on and 5012500 with it
// off. At a taper of 1 it is zero in either position, so the switch then has no effect.
double MesaTripleCrownLinearizedPowerAmp::presenceResistance (float presence, float presenceSwitch) noexcept
{
    const double t = uberschallLinearTaper (presence);
    const double h = (1.0 - (double)mesaTripleCrownSwitch (presenceSwitch)) * 10000000.0 + 25000.0;
    return (1.0 - t) * h;
}

// Each coefficient is a constant plus a multiple of the presence resistance l. The shared negative
// sign cancels in the ratio, so signs or scale may only be changed in both arrays together. At l =
// 0, den[5] and num[4] become zero.
void MesaTripleCrownLinearizedPowerAmp::analogCoefficients (double l, double* den, double* num) noexcept
{
    den[0] = -2.861706105e+29;
    den[1] = -8.519741701e+25 - 2.861706105e+22 * l;
    den[2] = -1.773026683e+21 - 5.174819062e+17 * l;
    den[3] = -8.849112896e+15 - 2.357972973e+12 * l;
    den[4] = -1122579656.0 - 343729.2739 * l;
    den[5] = -0.002655766367 * l;
    num[0] = -4.35237557e+30;
    num[1] = -1.88282804e+27 - 4.35237557e+23 * l;
    num[2] = -1.304898063e+22 - 3.071536929e+18 * l;
    num[3] = -2.56156453e+13 - 4.165151998e+10 * l;
    num[4] = -61.4760733 * l;
    num[5] = 0.0;
}

void MesaTripleCrownLinearizedPowerAmp::computeCoefficients()
{
    // Values 1 and 2 are the presence knob and its switch.
    analogCoefficients (presenceResistance (parameterValues[1], parameterValues[2]), analogDenominator,
                        analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownFilters.h"

#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownCoefficients.h"
#include "dsp-library/models/uberschall/UberschallFilters.h"

namespace VantorLib
{
int mesaTripleCrownSwitch (float knob) noexcept
{
    return knob >= 0.5f ? 1 : 0;
}

//==================================================================================================
MesaTripleCrownInputFilter::MesaTripleCrownInputFilter (double rs, float rate) : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

void MesaTripleCrownInputFilter::analogCoefficients (double* den, double* num) noexcept
{
    den[0] = 425138521276.59576;
    den[1] = 439919370.1974383;
    den[2] = 6180.604531276597;
    num[0] = 423023404255.31915;
    num[1] = 434306916.7659574;
    num[2] = 48.255319148936174;
}

//==================================================================================================
namespace
{
// Per power of s: c0, c1, c2 of c0 + c1 t + c2 t^2 in the gain pot position t.
struct QuadraticTable
{
    double den[7][3], num[7][3];
};

constexpr QuadraticTable orangeBrightOff{{{2.196548726e+12, 0, 0},
                                          {9197832687, 187662948, -31730635.25},
                                          {6532087.126, 924650.3223, -206063.7746},
                                          {500.2963013, 991.9463025, -242.7133934},
                                          {0.001981462962, 0.002942068494, -0.004740911658},
                                          {5.640024645e-11, 8.071764946e-10, -8.617492641e-10},
                                          {3.78709927e-19, 8.379964342e-18, -8.758674269e-18}},
                                         {{0, 0, 0},
                                          {0, 1635583975, 0},
                                          {0, 1370866.123, -8177.91969},
                                          {0, 8.776520279, -6.813440863},
                                          {0, 9.980945111e-06, -9.81539686e-06},
                                          {0, 8.277412331e-13, -8.277412331e-13},
                                          {0, 0, 0}}};

constexpr QuadraticTable orangeBrightOn{{{2.196548726e+12, 0, 0},
                                         {1.13275593e+10, -1317817763, -366281904.4},
                                         {14601403.89, -4195247.082, -2415523.172},
                                         {6084.150159, -1322.103378, -3054.347168},
                                         {0.4247348881, 0.9763265649, -1.367390012},
                                         {1.392527058e-06, 3.07193991e-05, -3.211156249e-05},
                                         {1.499729263e-14, 3.318549859e-13, -3.468522785e-13}},
                                        {{0, 0, 0},
                                         {0, 1635583975, 0},
                                         {0, 3428257.401, -1627406.062},
                                         {0, 2158.27333, -1791.84709},
                                         {0, 0.3646270546, -0.3645941105},
                                         {0, 3.277938235e-08, -3.277938235e-08},
                                         {0, 0, 0}}};

constexpr QuadraticTable redBrightOff{{{1.256913993e+12, 0, 0},
                                       {2.492453737e+10, 108830501, -31730635.25},
                                       {21025376.11, 2322318.166, -1475836.971},
                                       {1663.716901, 3336.255219, -2181.208775},
                                       {0.008443616913, 0.02039241076, -0.02266129602},
                                       {1.364438416e-09, 2.839467865e-08, -2.969271964e-08},
                                       {1.375960741e-17, 3.044679087e-16, -3.182275161e-16}},
                                      {{0, 0, 0},
                                       {0, 1.486894522e+10, 0},
                                       {0, 12522704.2, -74344.72445},
                                       {0, 130.2328219, -62.24179596},
                                       {0, 0.0003459699603, -0.0003399551221},
                                       {0, 3.007419028e-11, -3.007419028e-11},
                                       {0, 0, 0}}};

constexpr QuadraticTable redBrightOn{{{1.256913993e+12, 0, 0},
                                      {2.699212815e+10, -466411820.1, -366281904.4},
                                      {49206331.88, 8083357.117, -17288872.68},
                                      {25613.58529, 26737.66394, -34386.43139},
                                      {2.402025326, 17.67123571, -18.85035851},
                                      {5.045369364e-05, 0.001115930366, -0.001166370847},
                                      {5.448942427e-13, 1.205723431e-11, -1.260212855e-11}},
                                     {{0, 0, 0},
                                      {0, 1.486894522e+10, 0},
                                      {0, 43162671.4, -14794600.57},
                                      {0, 41536.20355, -28226.23061},
                                      {0, 13.24462009, -13.24342314},
                                      {0, 1.190968074e-06, -1.190968074e-06},
                                      {0, 0, 0}}};

void evaluateQuadratic (const QuadraticTable& table, double t, double* den, double* num) noexcept
{
    for (int k = 0; k <= 6; ++k)
    {
        den[k] = table.den[k][0] + t * (table.den[k][1] + t * table.den[k][2]);
        num[k] = table.num[k][0] + t * (table.num[k][1] + t * table.num[k][2]);
    }
}
} // namespace

MesaTripleCrownInterstage12Orange::MesaTripleCrownInterstage12Orange (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void MesaTripleCrownInterstage12Orange::computeCoefficients()
{
    const double t = uberschallAudioTaper (parameterValues[0]);
    const bool bright = mesaTripleCrownSwitch (parameterValues[1]) == 1;
    evaluateQuadratic (bright ? orangeBrightOn : orangeBrightOff, t, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

MesaTripleCrownInterstage12Red::MesaTripleCrownInterstage12Red (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void MesaTripleCrownInterstage12Red::computeCoefficients()
{
    const double t = uberschallAudioTaper (parameterValues[0]);
    const bool bright = mesaTripleCrownSwitch (parameterValues[1]) == 1;
    evaluateQuadratic (bright ? redBrightOn : redBrightOff, t, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

//==================================================================================================
MesaTripleCrownInterstage23OrangeRed::MesaTripleCrownInterstage23OrangeRed (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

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
struct TonestackParts
{
    double gainCapBase, presenceSpan;
};

void tonestackParts (const float* knobs, const TonestackParts& kind, double* p) noexcept
{
    const double gain = uberschallLinearTaper (knobs[0]);
    const double bass = uberschallAudioTaper (knobs[1]);
    const double mids = uberschallLinearTaper (knobs[2]);
    const double treble = uberschallLinearTaper (knobs[3]);
    const double presence = uberschallLinearTaper (knobs[4]);
    const double volume = uberschallAudioTaper (knobs[5]);
    const double open = 1.0 - (double)mesaTripleCrownSwitch (knobs[6]);
    p[0] = kind.gainCapBase + (gain < 0.5 ? (1.0 - 2.0 * gain) * 220e-9 : 0.0);
    p[1] = (1.0 - mids) * 25000.0 + bass * 1000000.0;
    p[2] = mids * 25000.0;
    p[3] = (1.0 - treble) * 220000.0;
    p[4] = treble * 220000.0;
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

double MesaTripleCrownLinearizedPowerAmp::presenceResistance (float presence, float presenceSwitch) noexcept
{
    const double t = uberschallLinearTaper (presence);
    const double h = (1.0 - (double)mesaTripleCrownSwitch (presenceSwitch)) * 10000000.0 + 25000.0;
    return (1.0 - t) * h;
}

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
    analogCoefficients (presenceResistance (parameterValues[1], parameterValues[2]), analogDenominator,
                        analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

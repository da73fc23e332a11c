/*
 * Maps source resistances and knob positions to the polynomials of the amplifier's linear networks
 * and has the base classes turn them into digital coefficients. The static coefficient functions
 * only write through the two array pointers, constant term first, so they can be called without a
 * filter object. Fixed filters fill their arrays once, during construction; knobbed ones refill
 * them in computeCoefficients from the stored knob values. Either way the analogue arrays are
 * written before updateDigitalCoefficients is called.
 */
#include "dsp-library/models/diezel/DiezelVH4Filters.h"

#include "dsp-library/models/common/HighGainKnobs.h"
#include "dsp-library/models/diezel/DiezelVH4Coefficients.h"

namespace VantorLib
{
using namespace HighGainKnobs;

DiezelVH4InputFilter::DiezelVH4InputFilter (double rs, float rate) : IIRFilter (rate), sourceResistance (rs)
{
    analogCoefficients (rs, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

// The source enters the denominator only: den = num + Rs x (num / 1 MΩ-like terms of the load).
void DiezelVH4InputFilter::analogCoefficients (double rs, double* den, double* num) noexcept
{
    // At 5000 Ω den[0] comes to 3.8338e11 against 3.8147e11 in num[0], a DC gain of 0.995. At 0 Ω
    // the two polynomials are equal and the ratio is 1 at every frequency.
    num[0] = 3.814741935e+11;
    num[1] = 1.646901774e+10;
    num[2] = 1500.967742;
    num[3] = 0.0;
    den[0] = num[0] + 381474.2 * rs;
    den[1] = num[1] + 16531.306 * rs;
    den[2] = num[2] + 4.089476614 * rs;
    den[3] = 1.500967742e-7 * rs;
}

//==================================================================================================
DiezelVH4Interstage12Channel2::DiezelVH4Interstage12Channel2 (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void DiezelVH4Interstage12Channel2::analogCoefficients (double e, double* den, double* num) noexcept
{
    // Each numerator term is zero or proportional to e, so e = 0 silences the path, while the
    // constant parts keep the denominator from vanishing. num[0] = 0 blocks DC at any setting. At
    // e = 500000 den[0] is 5.648e11.
    den[0] = 4.456637429e+11 + 238322.8571 * e;
    den[1] = 1.280739320e+9 + 819.3201699 * e;
    den[2] = 545718.9457 + 0.5531957276 * e;
    den[3] = 18.56227986 + 1.250027082e-4 * e;
    den[4] = 3.975166428e-5 + 1.328165352e-9 * e;
    num[0] = 0.0;
    num[1] = 524.3102857 * e;
    num[2] = 0.3126875387 * e;
    num[3] = 2.850712641e-5 * e;
    num[4] = 2.697608571e-12 * e;
}

void DiezelVH4Interstage12Channel2::computeCoefficients()
{
    analogCoefficients ((double)taper (parameterValues[0], 12.0f) * 500000.0, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

DiezelVH4Interstage23Channel2::DiezelVH4Interstage23Channel2 (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void DiezelVH4Interstage23Channel2::analogCoefficients (bool on, double* den, double* num) noexcept
{
    static constexpr double off[2][5] = {{249757.0751, 13390.29364, 72.21299652, 0.06644849767, 4.830606202e-6},
                                         {0.0, 5869.291265, 35.24901834, 0.03133112436, 3.077060165e-9}};
    static constexpr double bright[2][5] = {{249757.0751, 12216.43539, 15.05505549, 0.002587872215, 6.76486684e-8},
                                            {0.0, 5869.291265, 7.663349391, 0.001407056494, 1.381297304e-10}};
    // Row 0 is the denominator, row 1 the numerator. Both sets share den[0] and num[1], so they
    // agree towards DC and part higher up: the ratio of the s^3 terms is 0.47 off and 0.54 on.
    const auto& c = on ? bright : off;
    for (int k = 0; k <= 4; ++k)
    {
        den[k] = c[0][k];
        num[k] = c[1][k];
    }
}

void DiezelVH4Interstage23Channel2::computeCoefficients()
{
    analogCoefficients (switchOn (parameterValues[0]), analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

DiezelVH4Interstage12Channel3::DiezelVH4Interstage12Channel3 (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void DiezelVH4Interstage12Channel3::analogCoefficients (double e, double* den, double* num) noexcept
{
    den[0] = 2.304050507e+14 + 68839274.19 * e;
    den[1] = 4.828999826e+11 + 605701.6745 * e;
    den[2] = 191861505.5 + 835.0448876 * e;
    den[3] = 1317.455125 + 0.03271491269 * e;
    num[0] = 0.0;
    num[1] = 454339.2097 * e;
    num[2] = 714.9279562 * e;
    num[3] = 6.51483871e-5 * e;
}

void DiezelVH4Interstage12Channel3::computeCoefficients()
{
    analogCoefficients ((double)taper (parameterValues[0], 12.0f) * 250000.0, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

DiezelVH4Interstage23Channel3::DiezelVH4Interstage23Channel3 (double rs, float rate)
    : IIRFilter (rate), sourceResistance (rs)
{
    // No resistance is passed on: rs is stored but does not alter the coefficients, so another
    // source resistance needs new constants below.
    analogCoefficients (analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}

void DiezelVH4Interstage23Channel3::analogCoefficients (double* den, double* num) noexcept
{
    den[0] = 249757.0751;
    den[1] = 934.2846904;
    den[2] = 0.7685049327;
    den[3] = 5.590692817e-05;
    num[0] = 0.0;
    num[1] = 586.9291265;
    num[2] = 0.6366822951;
    num[3] = 6.253043478e-08;
}

//==================================================================================================
template<int midPot, int treblePot>
DiezelVH4Tonestack<midPot, treblePot>::DiezelVH4Tonestack (double rs, float rate)
    : ParametricIIRFilter<double, 6, 4, TDFII> (rate), sourceResistance (rs)
{
    this->initialiseParameters();
}

template<int midPot, int treblePot>
void DiezelVH4Tonestack<midPot, treblePot>::analogCoefficients (double rs, const float* knobs, double* den,
                                                                double* num) noexcept
{
    // Each divider is split into an upper leg of (1 - t) and a lower leg of t that add up to the
    // pot: midPot 22000 with mids at 0.25 gives 16500 above and 5500 below. The bass resistance is
    // in series with the upper mid leg, hence their sum in one argument.
    const double bass = (double)audioTaper (knobs[0]) * 1000000.0;
    const double mids = linearTaper (knobs[1]);
    const double treble = linearTaper (knobs[2]);
    const double volume = audioTaper (knobs[3]);
    DiezelVH4Coefficients::tonestack (rs, bass + (1.0 - mids) * midPot, mids * midPot, (1.0 - treble) * treblePot,
                                      treble * treblePot, (1.0 - volume) * 470000.0, volume * 470000.0, den, num);
}

template<int midPot, int treblePot>
void DiezelVH4Tonestack<midPot, treblePot>::computeCoefficients()
{
    // The source resistance is read here, so the constructor has to set it in its initialiser
    // list, ahead of initialiseParameters.
    analogCoefficients (sourceResistance, this->parameterValues, this->analogDenominator, this->analogNumerator);
    this->updateDigitalCoefficients();
}

// The members are defined in this source file, so only the pot pairs instantiated here link
// elsewhere; a third pair needs its own line.
template class DiezelVH4Tonestack<22000, 220000>;
template class DiezelVH4Tonestack<25000, 250000>;

DiezelVH4LinearizedPowerAmp::DiezelVH4LinearizedPowerAmp (double rs, float rate)
    : ParametricIIRFilter (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void DiezelVH4LinearizedPowerAmp::analogCoefficients (double rs, const float* knobs, double* den,
                                                      double* num) noexcept
{
    // Master moves 1 MΩ between two legs, from 1120000 and 0 Ω to 120000 and 1000000 Ω. Deep and
    // presence run backwards: a taper output of 0 gives 22000 and 22680 Ω, an output of 1 gives 0
    // and 680 Ω.
    const double master = audioTaper (knobs[0]);
    const double deep = (1.0 - (double)audioTaper (knobs[1])) * 22000.0;
    const double presence = (1.0 - (double)linearTaper (knobs[2])) * 22000.0 + 680.0;
    DiezelVH4Coefficients::powerAmp (rs, (1.0 - master) * 1000000.0 + 120000.0, master * 1000000.0, deep, presence,
                                     den, num);
}

void DiezelVH4LinearizedPowerAmp::computeCoefficients()
{
    analogCoefficients (sourceResistance, parameterValues, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib

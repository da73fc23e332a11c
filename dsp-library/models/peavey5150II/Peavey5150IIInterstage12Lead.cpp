/*
 * Evaluates an order-8 transfer function that is already expanded into tables of constants. Each
 * recomputation turns the knob into two pot legs, forms their products with the source resistance,
 * and sums every table row against those products. Row k holds the coefficient of s^k. The digital
 * coefficients are refreshed last, once both analogue arrays are complete.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage12Lead.h"

#include "dsp-library/models/peavey5150II/LeadNetworkMath.h"

namespace VantorLib
{
namespace
{
// Columns: 1, R, d, e, R d, R e, d e, R d e.
constexpr double denominatorTerms[9][8] = {
    {3.399505732e17, 0, 6.799011465e11, 3.399505732e11, 0, 0, 3.399505732e5, 0},
    {9.933457037e15, 7.478912611e9, 2.036664142e10, 1.011652103e10, 1.495782522e4, 7.478912611e3, 1.047975882e4,
     7.478912611e-3},
    {3.818335155e13, 5.399997737e7, 9.089378986e7, 4.347880172e7, 1.189939563e2, 5.802738511e1, 5.430808818e1,
     6.601861654e-5},
    {3.918196923e10, 9.134555873e4, 1.341517602e5, 6.000635389e4, 2.604189924e-1, 1.192424920e-1, 1.070297815e-1,
     1.816797027e-7},
    {1.299873073e7, 5.504384447e1, 8.322665593e1, 3.556419799e1, 2.368481504e-4, 9.967168553e-5, 1.015740277e-4,
     2.299733915e-10},
    {9.140699954e2, 1.092947403e-2, 2.081074336e-2, 8.472525909e-3, 9.467079267e-8, 3.540167507e-8, 4.769257350e-8,
     1.454888697e-13},
    {1.191495200e-2, 6.114366928e-7, 1.358613766e-6, 4.579466654e-7, 1.452752245e-11, 4.116634537e-12,
     9.680550061e-12, 4.286854344e-17},
    {0, 5.482892909e-12, 1.739784491e-11, 5.482892909e-12, 7.139990425e-16, 1.087299478e-16, 4.750800493e-16,
     4.431646708e-21},
    {0, 0, 0, 0, 5.482892909e-21, 0, 5.482892909e-21, 1.087299478e-25},
};

// Columns: e, d e; N0 = N1 = 0.
constexpr double numeratorTerms[9][2] = {
    {0, 0},
    {0, 0},
    {3.515088927e6, 3.515088927e0},
    {1.588153070e4, 1.939661963e-2},
    {1.662081604e1, 3.250234674e-5},
    {4.945146744e-3, 2.156596279e-8},
    {8.007139737e-8, 5.025218142e-12},
    {7.162127201e-15, 8.007855950e-17},
    {0, 7.162127201e-24},
};
} // namespace

Peavey5150IIInterstage12Lead::Peavey5150IIInterstage12Lead (double rs, float rate)
    : ParametricIIRFilter<double, 8, 1, TDFII, 0> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void Peavey5150IIInterstage12Lead::computeCoefficients()
{
    // The clamp acts on the tapered value, so its limits hold for x itself and not for the knob
    // position.
    const double x = LeadNetworkMath::clampKnob (LeadNetworkMath::taper (parameterValues[0]));
    // The legs sum to 1 Mohm: x = 0.25 gives d = 750 kohm and e = 250 kohm.
    const double d = (1.0 - x) * 1000000.0;
    const double e = x * 1000000.0;
    const double r = sourceResistance;
    // The order must match the columns of denominatorTerms, because the sum pairs the two by index
    // j.
    const double products[8] = {1.0, r, d, e, r * d, r * e, d * e, r * d * e};
    for (int k = 0; k <= 8; ++k)
    {
        double sum = 0.0;
        for (int j = 0; j < 8; ++j)
            sum += denominatorTerms[k][j] * products[j];
        analogDenominator[k] = sum;
        // Both terms contain e, so a zero lower leg would silence the output. For k = 8 this value
        // and the denominator's both vanish at d = 0, which lowers the order.
        analogNumerator[k] = numeratorTerms[k][0] * e + numeratorTerms[k][1] * d * e;
    }
    updateDigitalCoefficients();
}
} // namespace VantorLib

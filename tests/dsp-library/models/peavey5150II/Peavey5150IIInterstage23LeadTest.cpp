/*
 * Pins a third-order coupling network, first as a denominator linear in the source resistance and
 * then at one working resistance, from analog coefficients to digital ones and gains. The two
 * tests overlap on purpose of range: the table gives the parts that the second test's denominator
 * combines.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage23Lead.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

using namespace VantorLib;
using namespace VantorTest;

TEST (Peavey5150IIInterstage23Lead, CoefficientsAreLinearInTheSourceResistance)
{
    const double table[4][3] = {{4078244.18604651, 0, 0},
                                {132226.452248372, 0.0897213720930232, 89721.3720930233},
                                {10.2475771095628, 7.39277597581395e-6, 6.77223538046512},
                                {7.62079160930233e-6, 1.62144502325581e-11, 0}};
    const Peavey5150IIInterstage23Lead zero (0.0, 44100.0f), one (1.0e6, 44100.0f);
    for (int k = 0; k < 4; ++k)
    {
        expectDigits (zero.analogDenominator[k], table[k][0], 15, "constant");
        // Dividing the change over 1 Mohm by 1e6 leaves the slope per ohm.
        expectDigits ((one.analogDenominator[k] - zero.analogDenominator[k]) / 1.0e6, table[k][1], 12, "per ohm");
        expectDigits (zero.analogNumerator[k], table[k][2], 15, "numerator");
    }
}

TEST (Peavey5150IIInterstage23Lead, ReproducesTheModelsNetwork)
{
    // With Rs = 38461.54 the table gives den[1] = 132226.4522 + 0.0897213721 * 38461.54 =
    // 135677.274.
    const Peavey5150IIInterstage23Lead f (500000.0 / 13.0, 44100.0f);
    const double den[4] = {4078244.186, 135677.2743, 10.53191465, 8.244424311e-6};
    const double num[4] = {0, 89721.37209, 6.77223538, 0};
    const double digitalDen[4] = {1, -0.8730757219, -0.7725617041, 0.6459651345};
    const double digitalNum[4] = {0.6086538943, -0.4496824921, -0.6086538943, 0.4496824921};
    for (int k = 0; k < 4; ++k)
    {
        expectDigits (f.analogDenominator[k], den[k], 10, "den");
        // The numerator is listed to nine digits, so it is compared to nine.
        expectDigits (f.analogNumerator[k], num[k], 9, "num");
        expectDigits (f.digitalDenominator[k], digitalDen[k], 10, "digital den");
        // Zero end coefficients in num put zeros at DC and Nyquist, a factor 1 - z^-2, which is
        // why the last two values repeat the first two with opposite sign.
        expectDigits (f.digitalNumerator[k], digitalNum[k], 10, "digital num");
    }
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 3, 100.0), 0.6620, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 3, 1000.0), 0.6603, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 3, 10000.0), 0.6494, 4);
    expectFilterMatchesPrototype (Peavey5150IIInterstage23Lead (500000.0 / 13.0, 176400.0f));
}

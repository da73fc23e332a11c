/*
 * Pins the input filter's analog and digital coefficients for given source resistances. The first
 * test separates the constant and per-ohm parts of the denominator, the second checks one working
 * resistance through to the digital side, and the last compares the filter with its analog
 * prototype at 176.4 kHz. Arrays run in ascending powers, of s on the analog side and of the
 * one-sample delay on the digital side.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInputFilter.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

using namespace VantorLib;
using namespace VantorTest;

TEST (Peavey5150IIInputFilter, CoefficientsAreLinearInTheSourceResistance)
{
    // Constant part, per ohm of Rs, numerator.
    const double table[5][3] = {{394207.323943662, 0, 0},
                                {398571.460190872, 0.394222698029296, 394207.323943662},
                                {389.913221289840, 4.37299807012170e-4, 382.992355830986},
                                {5.34594872874583e-3, 8.50476954097944e-8, 4.03732394366197e-5},
                                {1.75323399211268e-9, 1.75323399211268e-13, 0}};
    // Two resistances are enough to split a straight line into offset and slope. At 1 Mohm the
    // slope terms are as large as the constants or larger, so the subtraction keeps its digits.
    const Peavey5150IIInputFilter zero (0.0, 44100.0f), one (1.0e6, 44100.0f);
    for (int k = 0; k < 5; ++k)
    {
        // Rs = 0 still has Rt = 10 kohm, so the table's constant part is at Rs = 0.
        expectDigits (zero.analogDenominator[k], table[k][0], 15, "constant");
        expectDigits ((one.analogDenominator[k] - zero.analogDenominator[k]) / 1.0e6, table[k][1], 12, "per ohm");
        expectDigits (zero.analogNumerator[k], table[k][2], 15, "numerator");
        // The source resistance may enter the denominator only, hence exact equality between the
        // two filters.
        EXPECT_EQ (one.analogNumerator[k], zero.analogNumerator[k]);
    }
    EXPECT_EQ (zero.sourceResistance, 0.0);
}

TEST (Peavey5150IIInputFilter, ReproducesTheModelsNetwork)
{
    const Peavey5150IIInputFilter f (5000.0, 44100.0f);
    const double den[5] = {394207.3239, 400542.5737, 392.0997203, 0.005771187206, 2.629850988e-9};
    const double num[5] = {0, 394207.3239, 382.9923558, 4.037323944e-5, 0};
    const double digitalDen[5] = {1, -1.177806243, -0.7142174839, 1.001084134, -0.1090595313};
    const double digitalNum[5] = {0.4222169706, 0.001962063261, -0.8270918956, -0.001962063261, 0.404874925};
    for (int k = 0; k < 5; ++k)
    {
        // The table above predicts these: for k = 1, 398571.4602 + 0.394222698 * 5000 =
        // 400542.5737.
        expectDigits (f.analogDenominator[k], den[k], 10, "den");
        expectDigits (f.analogNumerator[k], num[k], 10, "num");
        expectDigits (f.digitalDenominator[k], digitalDen[k], 10, "digital den");
        // Because num[0] and num[4] are zero, the digital numerator vanishes at DC and at Nyquist:
        // its plain sum and its alternating sum are both 0.
        expectDigits (f.digitalNumerator[k], digitalNum[k], 10, "digital num");
    }
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 100.0), 0.9869, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 1000.0), 0.9876, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 10000.0), 0.7336, 4);
}

TEST (Peavey5150IIInputFilter, FollowsItsPrototypeAtTheOversampledRate)
{
    expectFilterMatchesPrototype (Peavey5150IIInputFilter (5000.0, 176400.0f));
}

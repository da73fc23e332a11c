/*
 * Pins a network that is fourth order with a source resistance and third order without one. The
 * first two tests check the split into constant and per-ohm parts and one working resistance. The
 * last covers Rs = 0, where the leading coefficients vanish, and then runs samples through the
 * filter to show that DC is blocked.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage34Lead.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

#include <vector>

using namespace VantorLib;
using namespace VantorTest;

TEST (Peavey5150IIInterstage34Lead, CoefficientsAreLinearInTheSourceResistance)
{
    const double table[5][3] = {{337986.666666667, 0, 0},
                                {2858.50246613333, 7.43570666666667e-3, 2453.7832},
                                {2.19054628846240, 8.90382385493333e-6, 2.037428422304},
                                {6.817317507e-5, 2.5670451098336e-9, 1.816815e-7},
                                {0, 6.520912398e-14, 0}};
    const Peavey5150IIInterstage34Lead zero (0.0, 44100.0f), one (1.0e6, 44100.0f);
    for (int k = 0; k < 5; ++k)
    {
        expectDigits (zero.analogDenominator[k], table[k][0], 15, "constant");
        expectDigits ((one.analogDenominator[k] - zero.analogDenominator[k]) / 1.0e6, table[k][1], 12, "per ohm");
        expectDigits (zero.analogNumerator[k], table[k][2], 15, "numerator");
    }
}

TEST (Peavey5150IIInterstage34Lead, ReproducesTheModelsNetwork)
{
    const Peavey5150IIInterstage34Lead f (97416.4345763728, 44100.0f);
    const double den[5] = {337986.6667, 3582.862498, 3.057925063, 3.182455571e-4, 6.35244036e-9};
    const double num[5] = {0, 2453.7832, 2.037428422, 1.816815e-7, 0};
    const double digitalDen[5] = {1, -3.148547615, 3.603491157, -1.757289503, 0.3023545876};
    const double digitalNum[5] = {0.02582705498, 2.927681803e-4, -0.05056594279, -2.927681803e-4, 0.02473888781};
    for (int k = 0; k < 5; ++k)
    {
        // The s^4 term comes from the source resistance alone, 6.520912398e-14 * 97416.43 =
        // 6.35244036e-9, and is listed to nine digits.
        expectDigits (f.analogDenominator[k], den[k], k == 4 ? 9 : 10, "den");
        expectDigits (f.analogNumerator[k], num[k], 10, "num");
        expectDigits (f.digitalDenominator[k], digitalDen[k], 10, "digital den");
        expectDigits (f.digitalNumerator[k], digitalNum[k], 10, "digital num");
    }
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 100.0), 0.7433, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 1000.0), 0.6601, 4);
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, 10000.0), 0.06859, 4);
    expectFilterMatchesPrototype (Peavey5150IIInterstage34Lead (97416.4345763728, 176400.0f));
}

TEST (Peavey5150IIInterstage34Lead, ZeroSourceResistanceDropsToThirdOrder)
{
    Peavey5150IIInterstage34Lead f (0.0, 44100.0f);
    // A fourth-order bilinear transform of a third-order network leaves a common factor 1 + z^-1,
    // a pole on the unit circle at Nyquist. These values have no such pole: their alternating sum
    // is 5.84, not 0, and the unused last place must be 0.
    const double digitalDen[5] = {1, -2.452275368, 1.920354607, -0.4680370354, 0};
    for (int k = 0; k < 5; ++k)
        expectDigits (f.digitalDenominator[k], digitalDen[k], 10, "digital den");
    EXPECT_EQ (f.digitalNumerator[4], 0.0);

    // Blocks DC: a constant input decays to nothing.
    double y = 1.0;
    // The slowest pole lies near 337986.67 / 2858.5 = 118 rad/s, about 8 ms, so 200000 samples, or
    // 4.5 s, leave rounding error and no real transient.
    for (int i = 0; i < 200000; ++i)
        y = f.processSample (1.0);
    EXPECT_LT (std::abs (y), 1e-9);
}

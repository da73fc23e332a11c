/*
 * Compares a sixth-order network with five knobs against independent references: a table of
 * coefficients, a numerical solution of its parts list, and the sections the wrapper plays.
 * quantitiesFor turns knobs and a source resistance into part values, and expandPolynomials turns
 * those into coefficients. circuitResponse solves the same part values without any polynomial, so
 * an algebra slip shows up as a difference in response. Direct tests set knobs with a third
 * argument of true and read at once, while the wrapped one has to process samples first.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IITonestackLead.h"

#include "dsp-library/filters/FilterFactorizerWrapper.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"
#include "tests/dsp-library/models/peavey5150II/NodalAnalysis.h"

#include <memory>

using namespace VantorLib;
using namespace VantorTest;

namespace
{
// Sets all five knobs to one position; rs is the resistance of the source that drives the network.
std::unique_ptr<Peavey5150IITonestackLead> tonestack (float knob, double rs)
{
    auto t = std::make_unique<Peavey5150IITonestackLead> (rs, 44100.0f);
    for (int k = 0; k < 5; ++k)
        t->setParameter (k, knob, true);
    return t;
}

// H(j w) of the parts list, solved numerically.
Complex circuitResponse (const Peavey5150IITonestackLead::Quantities& v, double w)
{
    // The names number the nodes 0 to 9, so their count must stay equal to the 10 given to
    // NodalCircuit. Ground is -1.
    enum
    {
        in,
        ttop,
        twiper,
        tbot,
        slope,
        mwiper,
        mtop,
        vwiper,
        out,
        rc
    };
    NodalCircuit c (10, Complex (0.0, w));
    c.resistance (in, -1, v.Ri);
    // The extra 0.01 has to match the values behind the polynomials: it is 2e-7 of 47 kΩ, far
    // coarser than the 1e-10 agreement asked for below.
    c.resistance (in, -1, 47000.01);
    c.resistance (in, rc, 33000.01);
    c.capacitance (rc, -1, 10e-9);
    c.capacitance (in, ttop, v.Cm);
    c.resistance (in, slope, 47000.01);
    c.capacitance (slope, tbot, 22e-9);
    c.capacitance (slope, mwiper, 22e-9);
    c.resistance (ttop, twiper, v.Rt1);
    c.resistance (twiper, tbot, v.Rt2);
    c.resistance (tbot, mtop, v.Rb);
    c.resistance (mtop, mwiper, v.Rm1);
    c.resistance (mwiper, -1, v.Rm2);
    c.resistance (mtop, -1, 47000.01);
    c.resistance (twiper, -1, 1000000.01);
    c.resistance (twiper, vwiper, v.Rv1);
    c.resistance (vwiper, -1, v.Rv2);
    c.capacitance (vwiper, out, 22e-9);
    c.resistance (out, -1, 39012573.232306);
    c.capacitance (out, -1, 2.4e-12);
    // A unit voltage behind Ri equals a current of 1 / Ri into the input node with Ri to ground,
    // which is why Ri is entered as a resistor to ground above. This form needs Ri to be nonzero.
    return c.voltageTransfer (in, 1.0 / v.Ri, out);
}
} // namespace

TEST (Peavey5150IITonestackLead, ReproducesTheReferenceTable)
{
    struct Column
    {
        float knob;
        double rs;
        // All ratios are over a0: entries 0 to 5 are a1 to a6, and entries 6 to 9 are b2 to b5.
        // Hence the offsets k - 1 and k + 4 below; b2 is read from entry 6.
        double a0, ratios[11];
    };
    const Column columns[] = {
        {0.0f,
         0.0,
         1.40196216e+28,
         {0.863875288, 0.004636443583, 3.628861615e-06, 7.955040668e-10, 3.653627755e-14, 4.350464308e-22,
          2.3958595e-07, 1.003005518e-10, 7.174931244e-15, 5.499942431e-20}},
        {0.5f,
         0.0,
         2.10509749e+28,
         {0.8696519317, 0.007325849086, 1.219813089e-05, 6.138992487e-09, 8.280862619e-13, 2.455361349e-19,
          3.147369018e-05, 3.280110622e-08, 1.364722374e-11, 2.062613598e-15}},
        {1.0f,
         0.0,
         3.743856782e+28,
         {0.8797745022, 0.01263409592, 3.132919212e-05, 1.954240979e-08, 3.181122925e-12, 1.504054373e-19,
          0.0004722797246, 6.509182038e-07, 4.445717958e-10, 9.279603362e-14}},
        {0.5f,
         50000.0,
         2.308685251e+28,
         {0.8696726322, 0.007343733217, 1.224781979e-05, 6.171626581e-09, 8.330056597e-13, 2.469956878e-19,
          2.869823254e-05, 2.99085925e-08, 1.244376488e-11, 1.880725277e-15}},
    };
    for (const auto& c : columns)
    {
        SCOPED_TRACE (c.knob);
        const auto t = tonestack (c.knob, c.rs);
        const double a0 = t->analogDenominator[0];
        // Printed to 9 or 10 digits; the printed text fixes how many.
        expectRelative (a0, c.a0, 5e-9, "a0");
        for (int k = 1; k <= 6; ++k)
            expectRelative (t->analogDenominator[k] / a0, c.ratios[k - 1], 6e-9, "a_k / a0");
        // The bound is wider here because one entry has fewer digits: 2.3958595e-07 is rounded by
        // up to 5e-15, about 2e-8 of its value.
        for (int k = 2; k <= 5; ++k)
            expectRelative (t->analogNumerator[k] / a0, c.ratios[k + 4], 6e-8, "b_k / a0");
        // These three are exact zeros at every knob position: with b0 and b1 gone the response
        // vanishes as s^2 towards DC, and without b6 it falls off at the top.
        EXPECT_EQ (t->analogNumerator[0], 0.0);
        EXPECT_EQ (t->analogNumerator[1], 0.0);
        EXPECT_EQ (t->analogNumerator[6], 0.0);
    }
}

TEST (Peavey5150IITonestackLead, PolynomialsAreTheCircuitsNodalSolution)
{
    // Mixed positions give each knob its own value in some row, so two knobs exchanged in the
    // algebra cannot pass unnoticed.
    const float settings[][5] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.3f, 0.9f, 0.1f},
                                 {1.0f, 0.0f, 1.0f, 0.0f, 1.0f}, {0.7f, 0.2f, 0.0f, 0.6f, 0.8f}};
    for (const auto& knobs : settings)
    {
        const auto v = Peavey5150IITonestackLead::quantitiesFor (knobs, 12975.6);
        double den[7], num[7];
        Peavey5150IITonestackLead::expandPolynomials (v, den, num);

        // a0 in closed form gives the common factor K0 prod(R).
        const double k0 = 263501.04600016, r1 = 47000.01, r2 = 1000000.01;
        const double p = v.Rb + v.Rt2, q = v.Rm1 + v.Rm2, vv = v.Rv1 + v.Rv2;
        const double a0 = k0 * (v.Ri + r1) *
                          (r1 * r2 * (p + q + vv) + r2 * p * q + r1 * p * vv + (r1 + r2) * q * vv + p * q * vv);
        // The scale is checked on its own because the response below is a quotient, where a wrong
        // factor common to both polynomials would cancel.
        expectRelative (den[0], a0, 1e-13, "a0 closed form");

        for (double hz : {20.0, 150.0, 1000.0, 6000.0, 20000.0})
        {
            const double w = 2.0 * 3.141592653589793 * hz;
            const Complex expected = circuitResponse (v, w);
            const Complex h = analogResponse (den, num, 6, w);
            EXPECT_LT (std::abs (h - expected), 1e-10 * std::abs (expected)) << hz << " Hz";
        }
    }
}

TEST (Peavey5150IITonestackLead, KnobQuantities)
{
    const float half[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const auto v = Peavey5150IITonestackLead::quantitiesFor (half, 0.0);
    // Both values come from the fraction 2/13 at mid travel: 2/13 of 1 MΩ is 153846, and the other
    // 11/13 is 846154.
    expectDigits (v.Rb, 153846.0, 6, "Rb");
    expectDigits (v.Rv1, 846154.0, 6, "Rv1");

    const float low[5] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // Both arrays hold the last knob at 1, so the difference in Cm between them is due to the
    // first four.
    const float high[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    expectDigits (Peavey5150IITonestackLead::quantitiesFor (low, 0.0).Cm, 242.05e-12, 5, "Cm at 0");
    const auto top = Peavey5150IITonestackLead::quantitiesFor (high, 0.0);
    expectDigits (top.Cm, 1.63795e-9, 6, "Cm at 1");
    // 5000 is 0.005 of 1 MΩ: at full travel the pot stops short of its end, so this resistance
    // does not reach zero.
    expectDigits (top.Rv1, 5000.0, 6, "Rv1 at 1");
    expectDigits (top.Rv2, 685.13e3, 5, "Rv2 at 1");

    // Every setting keeps all coefficients positive and the order at 6.
    auto t = tonestack (0.5f, 12975.6);
    for (float k : {0.0f, 0.3f, 1.0f})
    {
        for (int i = 0; i < 5; ++i)
            t->setParameter (i, k, true);
        for (int i = 0; i <= 6; ++i)
            EXPECT_GT (t->analogDenominator[i], 0.0);
        for (int i = 2; i <= 5; ++i)
            EXPECT_GT (t->analogNumerator[i], 0.0);
    }
}

TEST (Peavey5150IITonestackLead, WrappedSectionsFollowThePrototype)
{
    using Wrapper = FilterFactorizerWrapper<double, Peavey5150IITonestackLead, 6>;
    Wrapper w (std::make_unique<Peavey5150IITonestackLead> (12975.6, 176400.0f), 1, 0, 0, 1, 1000.0, false);
    for (float knob : {0.0f, 0.5f, 1.0f})
    {
        // Even-numbered knobs get the value and odd-numbered ones its complement, so the outer
        // passes test opposite ends together.
        for (int i = 0; i < 5; ++i)
            w.setParameter (i, i % 2 == 0 ? knob : 1.0f - knob);
        // The first call lets the pending changes in and starts the fade; the sections are
        // compared only after it has ended.
        w.processSample (0.0);
        while (w.isFading())
            w.processSample (0.0);
        expectSectionsMatchPrototype (w);
    }
}

/*
 * Checks an order-8 network whose coefficients depend on a knob as well as on the source
 * resistance. The tests set the knob with setParameter and read the effect back from the
 * coefficients, first as a pot leg, then as gains at three frequencies. The last test runs the
 * filter inside FilterFactorizerWrapper and compares the factored sections with the prototype once
 * the fade after a knob change has ended.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage12Lead.h"

#include "dsp-library/filters/FilterFactorizerWrapper.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

#include <limits>
#include <memory>

using namespace VantorLib;
using namespace VantorTest;

namespace
{
// e, the pot's growing leg, recovered from N2 = 3.515088927 e (1e6 + d) with d = 1e6 - e.
double legOf (const Peavey5150IIInterstage12Lead& f)
{
    // At knob 0.5, n2 = 2.840237e11, the square root below is 846153.84 and e = 153846.16. The
    // other root would exceed 1e6, more than the whole pot.
    const double n2 = f.analogNumerator[2] / 3.515088927;
    // n2 = e (2e6 - e): the smaller root.
    return 1e6 - std::sqrt (1e12 - n2);
}
} // namespace

TEST (Peavey5150IIInterstage12Lead, KnobTaperAndClamp)
{
    Peavey5150IIInterstage12Lead f (40000.0, 44100.0f);
    // The end values are single-precision 0.005 and 0.995 times 1e6. The figures fit a taper x /
    // (5.5 - 4.5 x): 0.5 gives 0.15385, 1.1 gives 2 and clamps high, while 1.3 lies past the pole,
    // turns negative and clamps low. NaN must still give a finite leg, here the upper limit.
    struct
    {
        float knob;
        double e;
    } cases[] = {{0.5f, 153846.1596},
                 {0.0f, 4999.999888},
                 {1.0f, 995000.0048},
                 {1.1f, 995000.0048},
                 {1.3f, 4999.999888},
                 {-0.5f, 4999.999888},
                 {std::numeric_limits<float>::quiet_NaN(), 995000.0048}};
    for (const auto& c : cases)
    {
        f.setParameter (0, c.knob, true);
        expectRelative (legOf (f), c.e, 1e-8, "leg e");
    }
    // D0 and N2 factor exactly: 339950.5732 (1e12 + 2e6 d + 1e6 e + d e) and 3.515088927 e (1e6 + d).
    f.setParameter (0, 0.5f, true);
    const double e = 153846.15957736969, d = 1e6 - e;
    expectRelative (f.analogDenominator[0], 339950.5732 * (1e12 + 2e6 * d + 1e6 * e + d * e), 1e-9, "D0");
    expectRelative (f.analogNumerator[2], 3.515088927 * e * (1e6 + d), 1e-9, "N2");

    // Without recompute only the knob is stored.
    const double before = f.analogDenominator[0];
    f.setParameter (0, 0.25f, false);
    EXPECT_EQ (f.parameterValues[0], 0.25f);
    EXPECT_EQ (f.analogDenominator[0], before);
}

TEST (Peavey5150IIInterstage12Lead, ReproducesTheTablesFigures)
{
    // No knob is set here, so this also pins the starting position: D0 and N2 are the values that
    // knob 0.5 gives.
    const Peavey5150IIInterstage12Lead f (1500.0, 44100.0f);
    expectDigits (f.analogDenominator[0], 1.011806e18, 7, "D0");
    expectDigits (f.analogDenominator[8], 7.419397e-10, 7, "D8");
    expectDigits (f.analogNumerator[2], 9.983685e11, 7, "N2");
    expectDigits (f.analogNumerator[8], 9.323479e-13, 7, "N8");
    // Two missing low-order terms make a double zero at DC, so the response starts out rising with
    // the square of frequency.
    EXPECT_EQ (f.analogNumerator[0], 0.0);
    EXPECT_EQ (f.analogNumerator[1], 0.0);

    Peavey5150IIInterstage12Lead g (40000.0, 44100.0f);
    const struct
    {
        float knob;
        double at100, at1k, at10k;
    } rows[] = {{0.0f, 0.0008803, 0.008282, 0.01200}, {0.5f, 0.02525, 0.2063, 0.1139}, {1.0f, 0.1306, 0.5449, 0.1364}};
    for (const auto& r : rows)
    {
        g.setParameter (0, r.knob, true);
        for (int k = 0; k <= 8; ++k)
        {
            // A stable denominator needs coefficients of one sign, so a zero or negative value at
            // either end of the knob would be an error. Positive signs alone do not prove
            // stability.
            EXPECT_GT (g.analogDenominator[k], 0.0);
            if (k >= 2)
            {
                EXPECT_GT (g.analogNumerator[k], 0.0);
            }
        }
        expectDigits (analogMagnitude (g.analogDenominator, g.analogNumerator, 8, 100.0), r.at100, 4, "100 Hz");
        expectDigits (analogMagnitude (g.analogDenominator, g.analogNumerator, 8, 1000.0), r.at1k, 4, "1 kHz");
        expectDigits (analogMagnitude (g.analogDenominator, g.analogNumerator, 8, 10000.0), r.at10k, 4, "10 kHz");
    }
}

TEST (Peavey5150IIInterstage12Lead, WrappedSectionsFollowThePrototypeAtEveryKnob)
{
    using Wrapper = FilterFactorizerWrapper<double, Peavey5150IIInterstage12Lead, 8>;
    Wrapper w (std::make_unique<Peavey5150IIInterstage12Lead> (48165.1, 176400.0f), 1, 0, 0, 1, 1000.0, false);
    for (float knob : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
    {
        SCOPED_TRACE (knob);
        w.setParameter (0, knob);
        // One sample is processed before isFading is polled, so a fade that begins during
        // processing is not missed. Silence then runs until the fade ends, because sections
        // compared earlier might not yet be those of the new knob.
        w.processSample (0.0);
        while (w.isFading())
            w.processSample (0.0);
        // The sections, not the order-8 direct form (which double precision cannot hold at this rate).
        expectSectionsMatchPrototype (w);
    }
}

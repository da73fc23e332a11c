/*
 * Checks one fifth-order network class through its stored arrays: analogue and digital
 * coefficients against reference digits, then levels in decibels as parameters 0 and 1 move. Most
 * tests build the filter directly and pass true as the third setParameter argument, after which
 * the new coefficients can be read at once. The last test puts the same class inside
 * FilterFactorizerWrapper, where a knob change arrives through processed samples, so it runs the
 * fade out before comparing sections.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IILinearizedPowerAmpLead.h"

#include "dsp-library/filters/FilterFactorizerWrapper.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

#include <memory>

using namespace VantorLib;
using namespace VantorTest;

namespace
{
double decibelsAt (const Peavey5150IILinearizedPowerAmpLead& f, double hz)
{
    // The denominator is passed before the numerator, and order 5 means six coefficients in each
    // array. Taking the magnitude drops the common sign.
    return 20.0 * std::log10 (analogMagnitude (f.analogDenominator, f.analogNumerator, 5, hz));
}
} // namespace

TEST (Peavey5150IILinearizedPowerAmpLead, ReproducesTheReferenceSetting)
{
    const Peavey5150IILinearizedPowerAmpLead f (40000.0, 44100.0f);
    const double a[6] = {9.245491e29, 1.748031e27, 4.111057e23, 4.154908e18, 1.617055e13, 1.053347e5};
    const double b[6] = {1.776616e31, 3.490113e28, 6.915164e24, 1.145317e18, 7.831221e9, 0};
    const double digitalDen[6] = {1, -0.295711, -1.36673, 0.133350, 0.370038, 0.163168};
    const double digitalNum[6] = {8.02951, 8.67742, -14.3149, -15.5915, 6.32497, 6.95362};
    for (int k = 0; k < 6; ++k)
    {
        // Stored with the common factor -1.
        expectDigits (-f.analogDenominator[k], a[k], 7, "a");
        expectDigits (-f.analogNumerator[k], b[k], 7, "b");
        expectDigits (f.digitalDenominator[k], digitalDen[k], 6, "digital den");
        expectDigits (f.digitalNumerator[k], digitalNum[k], 6, "digital num");
    }
    EXPECT_EQ (f.analogNumerator[5], 0.0);
}

TEST (Peavey5150IILinearizedPowerAmpLead, KnobsShapeTheResponseAsTheCircuitDoes)
{
    Peavey5150IILinearizedPowerAmpLead f (0.0, 44100.0f);
    const struct
    {
        float resonance;
        double dcGain;
    } rows[] = {{0.0f, 16.08}, {0.5f, 19.53}, {1.0f, 20.71}};
    for (const auto& r : rows)
    {
        f.setParameter (1, r.resonance, true);
        for (float presence : {0.0f, 1.0f})
        {
            f.setParameter (0, presence, true);
            // At s = 0 only the constant terms are left, so their quotient is the DC gain. Both
            // presence ends must give the same row value.
            expectDigits (f.analogNumerator[0] / f.analogDenominator[0], r.dcGain, 4, "DC gain");
        }
    }

    // Presence lifts 2 to 3 dB from 1 to 10 kHz, most near 3.7 kHz, and leaves the bass alone.
    Peavey5150IILinearizedPowerAmpLead off (40000.0, 44100.0f), on (40000.0, 44100.0f);
    off.setParameter (0, 0.0f, true);
    on.setParameter (0, 1.0f, true);
    double most = 0.0, mostAt = 0.0;
    // Steps of 1 % give about 230 points over the decade, so the peak is located to about 1 %,
    // well inside the 300 Hz allowed below.
    for (double hz = 1000.0; hz <= 10000.0; hz *= 1.01)
    {
        const double lift = decibelsAt (on, hz) - decibelsAt (off, hz);
        EXPECT_GT (lift, 1.9) << hz;
        if (lift > most)
        {
            most = lift;
            mostAt = hz;
        }
    }
    expectDigits (most, 3.0, 2, "largest lift");
    EXPECT_NEAR (mostAt, 3700.0, 300.0);
    // The two levels there as the circuit's description rounds them (within a hundredth of a dB).
    EXPECT_NEAR (decibelsAt (off, mostAt), 24.76, 0.01);
    EXPECT_NEAR (decibelsAt (on, mostAt), 27.76, 0.01);
    for (double hz = 10.0; hz < 200.0; hz *= 1.1)
        EXPECT_LT (std::abs (decibelsAt (on, hz) - decibelsAt (off, hz)), 0.2) << hz;

    Peavey5150IILinearizedPowerAmpLead g (40000.0, 44100.0f);
    g.setParameter (1, 0.0f, true);
    // 24.02 dB is a gain of about 15.9, just under the DC gain of 16.08 in the first row.
    expectDigits (decibelsAt (g, 10.0), 24.02, 4, "resonance 0 at 10 Hz");
    g.setParameter (1, 1.0f, true);
    expectDigits (decibelsAt (g, 10.0), 26.18, 4, "resonance 1 at 10 Hz");
}

TEST (Peavey5150IILinearizedPowerAmpLead, WrappedSectionsFollowThePrototype)
{
    using Wrapper = FilterFactorizerWrapper<double, Peavey5150IILinearizedPowerAmpLead, 5>;
    Wrapper w (std::make_unique<Peavey5150IILinearizedPowerAmpLead> (57591.8, 176400.0f), 1, 0, 0, 1, 1000.0, false);
    for (float knob : {0.0f, 0.5f, 1.0f})
    {
        w.setParameter (0, knob);
        w.setParameter (1, 1.0f - knob);
        // One sample has to run first: a wrapped change is only pending until then, and the loop
        // below would find no fade to wait for.
        w.processSample (0.0);
        while (w.isFading())
            w.processSample (0.0);
        expectSectionsMatchPrototype (w);
    }
}

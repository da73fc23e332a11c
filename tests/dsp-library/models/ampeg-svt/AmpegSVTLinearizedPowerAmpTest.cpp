/*
 * Checks a second-order power-amp filter at three levels: its raw analogue coefficients, the
 * poles, zero and gain they imply, and the digital coefficients that go with them. Coefficient
 * arrays run from the lowest power up, and quadraticRoots turns an analogue denominator into its
 * poles. Setting parameter 0 redesigns both coefficient sets at once, so the tests read them
 * straight after the call. No audio is processed here.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTLinearizedPowerAmp.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
// Roots of d0 + d1 s + d2 s^2, the larger magnitude last.
void quadraticRoots (const double* d, std::complex<double>& r1, std::complex<double>& r2)
{
    // The complex square root lets a negative discriminant give a conjugate pair instead of NaN.
    // d[2] must be non-zero, as both roots divide by it.
    const std::complex<double> disc = std::sqrt (std::complex<double> (d[1] * d[1] - 4.0 * d[0] * d[2]));
    r1 = (-d[1] + disc) / (2.0 * d[2]);
    r2 = (-d[1] - disc) / (2.0 * d[2]);
    if (std::abs (r1) > std::abs (r2))
        std::swap (r1, r2);
}
} // namespace

TEST (AmpegSVTLinearizedPowerAmp, ReproducesTheMiddleKnob)
{
    AmpegSVTLinearizedPowerAmp f (44100.0f);
    // The knob is tapered as x / (5.5 - 4.5x): 0.5 gives 0.5 / 3.25 = 0.1538, and 15000 times that
    // is 2307.69.
    EXPECT_EQ (AmpegSVTLinearizedPowerAmp::legResistance (0.5f), 2307.6923936605453);
    const double a[3] = {-2.087964834859205e34, -9.577269269033e28, -7.273061955814839e21};
    const double b[3] = {4.962719612318716e37, 1.3200579922678816e30, 0.0};
    expectArrays<2> (f.analogDenominator, a, 1e-14, "a");
    expectArrays<2> (f.analogNumerator, b, 1e-14, "b");
    expectRelative (b[0] / a[0], -2376.821453, 1e-9, "DC gain");

    std::complex<double> p1, p2;
    quadraticRoots (f.analogDenominator, p1, p2);
    expectRelative (p1.real(), -221746.677, 1e-8, "pole");
    expectRelative (p2.real(), -12946392.58, 1e-9, "pole");
    expectRelative (-f.analogNumerator[0] / f.analogNumerator[1], -37594709.03, 1e-9, "zero");

    // The gain is negative, so the phase starts at 180 degrees; at 10 kHz the slower pole takes
    // off atan(62832 / 221747) = 15.8 degrees and the faster one about 0.3, which leaves about
    // 164.
    const auto h = VantorTest::analogResponse (f.analogDenominator, f.analogNumerator, 2, twoPi * 10000.0);
    EXPECT_NEAR (std::abs (h), 2286.77, 0.005);
    EXPECT_NEAR (std::arg (h) * 180.0 / 3.141592653589793, 164.0, 0.05);

    const double da[3] = {1, 1.41733662691, 0.425038790093};
    const double db[3] = {-1692.91713118, -3377.90943411, -1684.99230293};
    expectArrays<2> (f.digitalDenominator, da, 1e-11, "digital a");
    expectArrays<2> (f.digitalNumerator, db, 1e-11, "digital b");
    // At DC z is 1, so the gain is the sum of the numerator over that of the denominator: -6755.82
    // / 2.84238 = -2376.82.
    const double digitalDc = (db[0] + db[1] + db[2]) / (da[0] + da[1] + da[2]);
    expectRelative ((f.digitalNumerator[0] + f.digitalNumerator[1] + f.digitalNumerator[2]) /
                        (f.digitalDenominator[0] + f.digitalDenominator[1] + f.digitalDenominator[2]),
                    digitalDc, 1e-9, "digital DC");
    expectRelative (digitalDc, b[0] / a[0], 1e-9, "digital DC equals analogue DC");
}

TEST (AmpegSVTLinearizedPowerAmp, ReproducesTheTopOfTheKnob)
{
    AmpegSVTLinearizedPowerAmp f (44100.0f);
    f.setParameter (0, 1.0f, true);
    // The taper reaches 1 at the top of the knob, but the result stops at 0.995 of 15000, hence
    // 14925.
    EXPECT_EQ (AmpegSVTLinearizedPowerAmp::legResistance (1.0f), 14925.000071525574);
    expectRelative (f.analogNumerator[0] / f.analogDenominator[0], -625.0174941, 1e-9, "DC gain");
    std::complex<double> p1, p2;
    quadraticRoots (f.analogDenominator, p1, p2);
    EXPECT_NEAR (std::abs (p1) / twoPi, 12470.0, 5.0);
    EXPECT_NEAR (std::abs (p2) / twoPi, 5.383e6, 500.0);
}

TEST (AmpegSVTLinearizedPowerAmp, LowBalanceIsHeldWherePolesStayDamped)
{
    // Below knob 0.2714 d1 turns positive and the poles cross into the right half plane.
    const double heldResistance = AmpegSVTLinearizedPowerAmp::legResistance (0.28f);
    // Past 5.5 / 4.5 = 1.22 the taper's divisor turns negative, so 1.3 and 4.0 check that such
    // knobs still do not fall below the held resistance.
    for (float knob : {0.0f, 0.1f, 0.2714f, -5.0f, 1.3f, 4.0f})
    {
        AmpegSVTLinearizedPowerAmp f (176400.0f);
        f.setParameter (0, knob, true);
        EXPECT_GE (AmpegSVTLinearizedPowerAmp::legResistance (knob), heldResistance) << knob;
        std::complex<double> p1, p2;
        quadraticRoots (f.analogDenominator, p1, p2);
        // Demands a damping ratio above 0.1, not just a negative real part; a real negative pole
        // passes, since its real part is minus its magnitude.
        EXPECT_LT (p1.real(), -0.1 * std::abs (p1)) << knob;
        EXPECT_LT (p2.real(), -0.1 * std::abs (p2)) << knob;
        // Digital poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2.
        EXPECT_LT (std::fabs (f.digitalDenominator[2]), 1.0) << knob;
        EXPECT_LT (std::fabs (f.digitalDenominator[1]), 1.0 + f.digitalDenominator[2]) << knob;
    }
    // Above the hold the knob acts as given.
    EXPECT_EQ (AmpegSVTLinearizedPowerAmp::legResistance (0.3f), 15000.0 * (double)(0.3f / (-4.5f * 0.3f + 5.5f)));
    EXPECT_EQ (AmpegSVTLinearizedPowerAmp::legResistance (std::nanf ("")), 14925.000071525574);
}

TEST (AmpegSVTLinearizedPowerAmp, DigitalResponseFollowsThePrototypeAtTheOversampledRate)
{
    for (float knob : {0.3f, 0.5f, 1.0f})
    {
        AmpegSVTLinearizedPowerAmp f (oversampledRate);
        f.setParameter (0, knob, true);
        expectMatchesPrototype (
            f.analogDenominator, f.analogNumerator, 2, oversampledRate,
            [&] (double w) { return VantorTest::digitalResponse (f.digitalDenominator, f.digitalNumerator, 2, w); });
    }
}

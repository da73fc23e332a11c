/*
 * Holds a fourth-order mid-control filter to reference coefficients, to the peaks and dips they
 * produce, and to the digital cascade built from them. Parameter 0 sets the level and parameter 1
 * picks one of three switch positions; both redesign the analogue arrays at once, and the tests
 * set them in either order. The arrays run from the lowest power of s up, so index 0 governs DC
 * and index 4 the highest frequencies.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTMidControlChannel1.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
struct MidCase
{
    float mids, range;
    double a[5], b[5];
};

// The last case puts the range outside its switch positions: the two highest coefficients vanish
// in both arrays, so the filter drops to second order.
const MidCase midCases[] = {
    {0.5f,
     0.5f,
     {4.56161760906550e31, 1.70942046514056e31, 3.66441215175521e29, 5.73745652628796e26, 1.36943963116851e22},
     {4.50422555554906e31, 1.69126870788772e31, 3.56956320509434e29, 5.74893233131385e26, 1.32472582213246e22}},
    {0.0f,
     0.0f,
     {4.56161760906550e31, 2.54647733515233e31, 6.94075765464828e29, 1.60166151635745e27, 2.43455934429957e23},
     {4.50422555554906e31, 2.51779413559172e31, 6.86625780368638e29, 2.40692181181992e26, 2.35506812823549e23}},
    {1.0f,
     1.0f,
     {4.56161760906550e31, 1.58238739225769e31, 3.17537726384624e29, 6.54218402161915e24, 1.00425572952357e21},
     {4.50422555554906e31, 1.56583390332590e31, 3.07733708278987e29, 5.93905271724314e25, 9.71465602897139e20}},
    {0.5f,
     1.5f,
     {4.56161760906550e31, 1.54178101116497e31, 3.04319918037446e29, 0, 0},
     {4.50422555554906e31, 1.52573841196496e31, 2.94383516029436e29, 0, 0}},
};

// The extremum of |H| over a fine logarithmic sweep near a frequency.
double extremumNear (const AmpegSVTMidControlChannel1& f, double centre, bool maximum, double& where)
{
    // Starts beyond any real level, so the first finite sample sets both best and where; where is
    // left untouched if no sample compares better.
    double best = maximum ? -1e9 : 1e9;
    double lo = centre * 0.8, hi = centre * 1.25, ratio = 1.0001;
    // Each later pass searches one step either side of the best point so far, with steps a hundred
    // times finer: 1e-4, then 1e-6, then 1e-8 relative. The final grid is far finer than the 0.005
    // Hz tolerance the results are held to.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (double hz = lo; hz < hi; hz *= ratio)
        {
            const double db = decibels (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, hz));
            if (maximum ? db > best : db < best)
            {
                best = db;
                where = hz;
            }
        }
        // The new window needs the step size just used, so ratio may shrink only after lo and hi
        // are set.
        lo = where / ratio;
        hi = where * ratio;
        ratio = 1.0 + (ratio - 1.0) / 100.0;
    }
    return best;
}
} // namespace

TEST (AmpegSVTMidControlChannel1, ReproducesTheReferenceArrays)
{
    for (const auto& c : midCases)
    {
        AmpegSVTMidControlChannel1 f (44100.0f);
        f.setParameter (0, c.mids, true);
        f.setParameter (1, c.range, true);
        expectArrays<4> (f.analogDenominator, c.a, 1e-13, "a");
        expectArrays<4> (f.analogNumerator, c.b, 1e-13, "b");
    }
}

TEST (AmpegSVTMidControlChannel1, EachPositionIsAffineInTheLevelPolynomials)
{
    // a1 per position: constant + x t (no t^2 term); b4 / a4 fixed per position.
    const double a1[3][2] = {{2.5453369307755583e+31, 2.28080880453275e+30},
                             {1.69231439910656e+31, 3.4212132067991255e+29},
                             {1.5748983565121212e+31, 7.526669054958076e+28}};
    const double a4[3] = {2.434559344299568e+23, 1.3694396311685074e+22, 1.0042557295235722e+21};
    const double b3[3][3] = {{1.7561443487105724e+26, 1.3072986702621522e+28, -1.148743015965105e+28},
                             {2.519786142168487e+25, 1.960948005393229e+27, -1.7231145239476578e+27},
                             {5.442830777580985e+24, 4.314085611865104e+26, -3.7908519526848476e+26}};
    const float ranges[3] = {0.0f, 0.5f, 1.0f};
    for (int p = 0; p < 3; ++p)
        for (float mids : {0.0f, 0.3f, 1.0f})
        {
            AmpegSVTMidControlChannel1 f (44100.0f);
            f.setParameter (1, ranges[p], true);
            f.setParameter (0, mids, true);
            // The level is held to 0.005..0.995, so the end stops are not exactly 0 and 1. At
            // level 0 in position 0, a1 is 2.54534e31 + 0.005 * 2.28081e30 = 2.54648e31, as in
            // midCases.
            const double t = std::fmax (std::fmin (mids, 0.995f), 0.005f);
            expectRelative (f.analogDenominator[1], a1[p][0] + a1[p][1] * t, 1e-13, "a1");
            expectRelative (f.analogDenominator[4], a4[p], 1e-13, "a4");
            expectRelative (f.analogNumerator[3], b3[p][0] + b3[p][1] * t + b3[p][2] * t * t, 1e-12, "b3");
            expectRelative (f.analogNumerator[0] / f.analogDenominator[0], 0.987418486503, 1e-11, "DC");
            expectRelative (f.analogNumerator[4] / f.analogDenominator[4], 0.967348827931, 1e-11, "HF");
        }
}

TEST (AmpegSVTMidControlChannel1, CutsAndBoostsAtThePrintedFrequencies)
{
    const struct
    {
        float range;
        double minDb, minHz, maxDb, maxHz;
    } cases[] = {{0.0f, -16.73, 270.34, 19.11, 269.40},
                 {0.5f, -16.83, 820.22, 19.21, 819.53},
                 {1.0f, -16.85, 2829.29, 19.22, 2828.73}};
    for (const auto& c : cases)
    {
        AmpegSVTMidControlChannel1 f (44100.0f);
        f.setParameter (1, c.range, true);
        double where = 0.0;
        f.setParameter (0, 0.0f, true);
        EXPECT_NEAR (extremumNear (f, c.minHz, false, where), c.minDb, 0.005);
        EXPECT_NEAR (where, c.minHz, 0.005);
        f.setParameter (0, 1.0f, true);
        EXPECT_NEAR (extremumNear (f, c.maxHz, true, where), c.maxDb, 0.005);
        EXPECT_NEAR (where, c.maxHz, 0.005);
        f.setParameter (0, 0.5f, true);
        EXPECT_NEAR (decibels (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, c.maxHz)), 0.02, 0.005);
        for (double hz = 20.0; hz <= 20000.0; hz *= 1.1)
        {
            const double db = decibels (analogMagnitude (f.analogDenominator, f.analogNumerator, 4, hz));
            EXPECT_LT (db, 0.025);
            // The floor follows from the ends of the response: 0.9874 at DC is -0.11 dB and 0.9673
            // at high frequencies is -0.288 dB, just above this limit.
            EXPECT_GT (db, -0.295);
        }
    }
}

TEST (AmpegSVTMidControlChannel1, SwitchPositionsFromSinglePrecisionProducts)
{
    // The float nearest 1/3 triples to exactly 1.0f: position 1; 0.3333333f stays in position 0.
    const struct
    {
        float value;
        double a4;
    } cases[] = {{1.0f / 3.0f, 1.3694396311685074e+22},
                 {0.3333333f, 2.434559344299568e+23},
                 {2.0f / 3.0f, 1.0042557295235722e+21},
                 {1.0f, 1.0042557295235722e+21},
                 {-0.2f, 2.434559344299568e+23},
                 {4.0f / 3.0f, 0.0},
                 {-1.0f / 3.0f, 0.0},
                 {std::nanf (""), 0.0}};
    // The expected values fit truncating value * 3 toward zero: -0.2 gives -0.6 and position 0,
    // while 4/3 gives 4 and -1/3 gives -1, which select no position and leave a4 at zero. Full
    // scale gives 3 but shares position 2.
    for (const auto& c : cases)
    {
        AmpegSVTMidControlChannel1 f (44100.0f);
        f.setParameter (1, c.value, true);
        // A relative error against zero is undefined, so the cases without a position ask for an
        // exact zero.
        if (c.a4 == 0.0)
            EXPECT_EQ (f.analogDenominator[4], 0.0) << c.value;
        else
            expectRelative (f.analogDenominator[4], c.a4, 1e-13, "a4");
    }
}

TEST (AmpegSVTMidControlChannel1, DigitalCascadeFollowsThePrototype)
{
    for (float range : {0.0f, 0.5f, 1.0f})
        for (float mids : {0.0f, 0.5f, 1.0f})
        {
            auto stage = std::make_unique<AmpegSVTMidControlChannel1> (oversampledRate);
            stage->setParameter (0, mids, true);
            stage->setParameter (1, range, true);
            // The raw pointer is taken before the move empties stage; reading through it later
            // relies on the wrapper keeping the object alive.
            const auto* f = stage.get();
            FilterFactorizerWrapper<double, AmpegSVTMidControlChannel1, 4> wrapper (std::move (stage), 1, 0, 0, 1,
                                                                                    1000.0);
            expectMatchesPrototype (f->analogDenominator, f->analogNumerator, 4, oversampledRate,
                                    [&] (double w) { return cascadeResponse (wrapper, w); });
        }
}

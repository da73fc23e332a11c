/*
 * Checks the nonlinear device laws against independent arithmetic: central differences, closed
 * formulas written out in the tests, and scalar laws used as references for the four-lane ones.
 * The diode tests go through both the generic calls and the pair's combined calls, so the two
 * routes must agree. The vectorized tests put a different operating region in each lane of one
 * call and then compare lane by lane.
 */
#include "dsp-library/devices/DeviceConstants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorLib;

namespace
{
double numericDerivativeB (const DiodeCurrentModel& law, double vA, double vB)
{
    // With a central difference of this width the truncation error is about k * k * h * h / 6, a
    // relative 4e-13 for k near 16. Rounding dominates and stays well under the 1e-6 the caller
    // allows.
    const double h = 1e-7;
    return (law.current (vA, vB + h) - law.current (vA, vB - h)) / (2.0 * h);
}
} // namespace

TEST (DiodeLaws, DerivativesMatchFiniteDifferencesOverTheClipperRange)
{
    const DiodeCurrentModel* laws[] = {&shockleyDiodePair.getSymmetric(), &shockleyDiodePair.getAsymmetric()};
    // The clipper's feedback sees from silence up to a volt or so across the pair.
    for (const auto* law : laws)
        for (double v : {-1.2, -0.6, -0.1, 0.0, 0.05, 0.3, 0.7, 1.0})
        {
            const double vA = 0.25, vB = vA + v;
            double i, dA, dB;
            law->currentAndDerivatives (vA, vB, i, dA, dB);
            EXPECT_NEAR (i, law->current (vA, vB), 1e-12 * std::abs (i) + 1e-30) << v;
            const double numeric = numericDerivativeB (*law, vA, vB);
            EXPECT_NEAR (dB, numeric, 1e-6 * std::abs (numeric) + 1e-12) << v;
            EXPECT_NEAR (dB, law->currentDerivativeB (vA, vB), 1e-12 * std::abs (dB));
            EXPECT_EQ (dA, -dB);
            EXPECT_EQ (law->currentDerivativeA (vA, vB), -law->currentDerivativeB (vA, vB));
        }
}

TEST (DiodeLaws, SymmetricPairIsOdd)
{
    const auto& law = shockleyDiodePair.getSymmetric();
    const double iS = 2.6562499999999995e-16, k = 16.099709607359866, g = 1.92e-7;
    EXPECT_EQ (law.current (0.3, 0.3), 0.0);
    for (double v : {0.2, 0.6, 0.9})
        EXPECT_DOUBLE_EQ (law.current (0.0, -v), -law.current (0.0, v));
    // Each of the two diodes adds iS * k + g at zero volts. iS * k is about 4.3e-15 and g is
    // 1.92e-7, so the sum is close to 3.84e-7 and almost wholly the linear term.
    EXPECT_DOUBLE_EQ (law.currentDerivativeB (0.0, 0.0), 2.0 * (iS * k + g));
    double i, dA, dB;
    shockleyDiodePair.symmetricCurrentAndDerivatives (0.0, 0.0, i, dA, dB);
    EXPECT_DOUBLE_EQ (dB, 2.0 * (iS * k + g));
    EXPECT_EQ (shockleyDiodePair.getParameters()[0], iS);
}

TEST (DiodeLaws, AsymmetricPairNeedsTwiceTheReverseVoltage)
{
    const double iS = 2.6562499999999995e-16, k = 16.099709607359866, g = 1.92e-7;
    double i, dA, dB;
    shockleyDiodePair.asymmetricCurrentAndDerivatives (0.0, 1.5, i, dA, dB);
    // At 1.5 V the exponential part is about 8.2e-6 and the linear part 4.3e-7. The closed form
    // leaves out the blocked direction and the saturation offset, which are near 1e-16 and vanish
    // in the tolerance.
    EXPECT_NEAR (i, iS * std::exp (k * 1.5) + 1.5 * g * 1.5, 1e-6 * i);
    shockleyDiodePair.asymmetricCurrentAndDerivatives (0.0, -3.0, i, dA, dB);
    EXPECT_NEAR (i, -iS * std::exp (k * 1.5) - 1.5 * g * 3.0, 1e-6 * std::abs (i));
}

TEST (VectorizedTriodeLaws, PlateLanesMatchTheScalarLawWithoutItsQuadraticTerm)
{
    const VantorTriodePlateCurrentModel scalar{79.334984, 2.202666576e-7, 0.42, 1.6743249e-6, 14.645, 0.0};
    // Lane 1 is cut off (mu x + c0 + y <= 0); lane 3 has a slightly negative plate, which the
    // four-lane law does not clamp.
    const double vG[4] = {-1.0, -5.0, 0.5, 0.0};
    const double vK[4] = {0.5, 0.0, 0.2, 0.0};
    const double vP[4] = {150.0, 100.0, 40.0, -0.1};
    double i[4], g[4], k[4], p[4];
    vectorizedVantorTriodePlate.currentAndDerivatives (vG, vK, vP, i, g, k, p);

    EXPECT_EQ (i[1], 0.0);
    EXPECT_EQ (g[1], 0.0);
    EXPECT_EQ (k[1], 0.0);
    EXPECT_EQ (p[1], 0.0);
    EXPECT_LT (i[3], 0.0);
    for (int lane : {0, 2, 3})
    {
        SCOPED_TRACE (lane);
        EXPECT_NEAR (i[lane], scalar.current (vG[lane], vK[lane], vP[lane]), 1e-14 * std::abs (i[lane]));
        EXPECT_NEAR (g[lane], scalar.currentDerivativeGrid (vG[lane], vK[lane], vP[lane]), 1e-12 * std::abs (g[lane]));
        EXPECT_NEAR (p[lane], scalar.currentDerivativePlate (vG[lane], vK[lane], vP[lane]), 1e-12 * std::abs (p[lane]));
        // The current depends on vG - vK and vP - vK, so raising the three voltages together
        // changes nothing and the three derivatives sum to zero.
        EXPECT_DOUBLE_EQ (k[lane], -(g[lane] + p[lane]));
    }
    // And the derivatives are those of the four-lane current.
    const double h = 1e-6;
    double up[4], down[4], gridUp[4] = {vG[0] + h, vG[1], vG[2] + h, vG[3]},
                           gridDown[4] = {vG[0] - h, vG[1], vG[2] - h, vG[3]}, dummy[4];
    vectorizedVantorTriodePlate.currentAndDerivatives (gridUp, vK, vP, up, dummy, dummy, dummy);
    vectorizedVantorTriodePlate.currentAndDerivatives (gridDown, vK, vP, down, dummy, dummy, dummy);
    for (int lane : {0, 2})
        EXPECT_NEAR (g[lane], (up[lane] - down[lane]) / (2.0 * h), 1e-5 * g[lane]);
    EXPECT_EQ (vectorizedVantorTriodePlate.getParameters (2)[0], 79.334984);
}

TEST (VectorizedTriodeLaws, GridLanesFollowTheirRegions)
{
    const auto& scalar = quadraticToLinearTriodeGrid;
    const double a2 = 0.0002152147111422227;
    // With the cathodes below, vG - vK is -1, 0, 2 and 8: below the cathode, on the boundary, in
    // the quadratic region and in the linear one.
    const double vG[4] = {-1.0, 0.0, 2.5, 9.0};
    const double vK[4] = {0.0, 0.0, 0.5, 1.0};
    const double vP[4] = {100.0, 100.0, 100.0, 100.0};
    double i[4], g[4], k[4], p[4];
    vectorizedQuadraticToLinearTriodeGrid.currentAndDerivatives (vG, vK, vP, i, g, k, p);
    // Below the cathode: i0 and the quadratic branch's slope a1 (here both 0).
    EXPECT_EQ (i[0], 0.0);
    EXPECT_EQ (g[0], 0.0);
    for (int lane = 1; lane < 4; ++lane)
    {
        EXPECT_DOUBLE_EQ (i[lane], scalar.current (vG[lane], vK[lane], 0.0));
        EXPECT_DOUBLE_EQ (g[lane], scalar.currentDerivativeGrid (vG[lane], vK[lane], 0.0));
        EXPECT_EQ (k[lane], -g[lane]);
        EXPECT_EQ (p[lane], 0.0);
    }
    // At u = 8 the slope is still the one reached at u = 5, 2 * a2 * 5 = 0.00215, where the
    // quadratic would give 0.00344.
    EXPECT_DOUBLE_EQ (g[3], 2.0 * a2 * 5.0);
    EXPECT_EQ (vectorizedTriodeTubeVantor.rp[3], 62500.0);

    // A lane with a nonzero a1 shows the a1 slope at and below u = 0.
    const double blocks[4][4] = {
        {1e-4, 2e-5, 1e-9, 5.0}, {1e-4, 2e-5, 1e-9, 5.0}, {1e-4, 2e-5, 1e-9, 5.0}, {1e-4, 2e-5, 1e-9, 5.0}};
    const VectorizedQuadraticToLinearTriodeGridCurrentModel law{blocks};
    law.currentAndDerivatives (vG, vK, vP, i, g, k, p);
    // Lane 0 has u = -1 and its current is held at 1e-9; following the slope 2e-5 down would give
    // about -2e-5. The reported slope is 2e-5 all the same.
    EXPECT_EQ (i[0], 1e-9);
    EXPECT_EQ (g[0], 2e-5);
}

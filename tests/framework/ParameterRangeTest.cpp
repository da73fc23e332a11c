#include "framework/ParameterRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vantor::ParameterRange;

namespace
{
struct TaperCase
{
    int curve;
    float shape;
    float shape2;
    float x;
    float expected;
};

} // namespace

TEST (ParameterRange, ConstructionSetsCurveConstantsByKind)
{
    const struct
    {
        int curve;
        float shape, shape2;
    } cases[] = {{0, 0.0f, 0.0f}, {1, 9.0f, 0.0f}, {2, 9.0f, 0.0f}, {3, 9.0f, 0.0f}, {4, 9.0f, 0.0f},
                 {5, 0.5f, 0.1f}, {6, 0.5f, 0.1f}, {7, 0.0f, 0.0f}, {8, 0.0f, 0.0f}, {-1, 0.0f, 0.0f}};

    for (const auto& c : cases)
    {
        const ParameterRange range (-3.0f, 4.0f, c.curve, true, false);
        EXPECT_EQ (range.shape, c.shape) << c.curve;
        EXPECT_EQ (range.shape2, c.shape2) << c.curve;
        EXPECT_EQ (range.min, -3.0f);
        EXPECT_EQ (range.max, 4.0f);
        EXPECT_TRUE (range.minimumIncluded);
        EXPECT_FALSE (range.maximumIncluded);
    }
}

TEST (ParameterRange, TaperValues)
{
    const TaperCase cases[] = {
        {0, 0.0f, 0.0f, 0.3f, 0.3f},
        {1, 9.0f, 0.0f, 0.5f, 0.1f},
        {1, 9.0f, 0.0f, 0.25f, 0.0357f},
        {1, 9.0f, 0.0f, 0.0f, 0.0f},
        {1, 9.0f, 0.0f, 1.0f, 1.0f},
        {2, 9.0f, 0.0f, 0.5f, 0.9f},
        {2, 9.0f, 0.0f, 0.25f, 0.75f},
        {2, 9.0f, 0.0f, 0.0f, 0.0f},
        {2, 9.0f, 0.0f, 1.0f, 1.0f},
        {3, 9.0f, 0.0f, 0.25f, 0.05f},
        {3, 9.0f, 0.0f, 0.5f, 0.5f},
        {3, 9.0f, 0.0f, 0.75f, 0.95f},
        {4, 9.0f, 0.0f, 0.25f, 0.45f},
        {4, 9.0f, 0.0f, 0.75f, 0.55f},
        {5, 0.5f, 0.1f, 0.25f, 0.05f},
        {5, 0.5f, 0.1f, 0.5f, 0.1f},
        {5, 0.5f, 0.1f, 0.75f, 0.55f},
        {5, 0.5f, 0.1f, 1.0f, 1.0f},
        {6, 0.5f, 0.1f, 0.05f, 0.25f},
        {6, 0.5f, 0.1f, 0.1f, 0.5f},
        {6, 0.5f, 0.1f, 0.55f, 0.75f},
        // a knee abscissa of 1 or more is taken as 0.5
        {5, 1.0f, 0.1f, 0.25f, 0.05f},
        {5, 3.0f, 0.1f, 0.75f, 0.55f},
        {6, 2.0f, 0.1f, 0.1f, 0.5f},
        // shape 0, or shape2 0 or 1: identity
        {5, 0.0f, 0.1f, 0.3f, 0.3f},
        {5, 0.5f, 0.0f, 0.3f, 0.3f},
        {6, 0.5f, 1.0f, 0.3f, 0.3f},
        // stepped
        {7, 4.0f, 0.0f, 0.0f, 0.125f},
        {7, 4.0f, 0.0f, 0.3f, 0.375f},
        {7, 4.0f, 0.0f, 0.5f, 0.625f},
        {7, 4.0f, 0.0f, 1.0f, 0.875f},
        {7, 2.5f, 0.0f, 0.9f, 0.75f},
        {7, 2.5f, 0.0f, 0.1f, 0.25f},
        {7, 3.5f, 0.0f, 0.0f, 0.125f},
        {7, 3.5f, 0.0f, 1.0f, 0.875f},
        {7, 0.0f, 0.0f, 0.7f, 0.5f},
        // unknown kinds are linear
        {8, 9.0f, 0.1f, 0.3f, 0.3f},
        {-1, 9.0f, 0.1f, 0.3f, 0.3f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ParameterRange::applyTaper (c.x, c.curve, c.shape, c.shape2), c.expected, 1e-4f)
            << "curve " << c.curve << " shape " << c.shape << " x " << c.x;
}

TEST (ParameterRange, InverseTaperUndoesTaper)
{
    const float xs[] = {0.0f, 0.05f, 0.25f, 0.4f, 0.5f, 0.6f, 0.9f, 1.0f};

    for (int curve = 0; curve <= 6; ++curve)
    {
        const ParameterRange range (-12.0f, 30.0f, curve, true, true);
        for (float x : xs)
            EXPECT_NEAR (range.convertTo0to1 (range.convertFrom0to1WithTaper (x), false), x, 1e-5f)
                << "curve " << curve << " x " << x;
    }

    ParameterRange stepped (0.0f, 10.0f, 7, true, true);
    stepped.shape = 4.0f;
    EXPECT_FLOAT_EQ (stepped.convertTo0to1 (3.0f, false), 0.3f);
    EXPECT_FLOAT_EQ (stepped.convertFrom0to1 (0.3f), 3.0f);
    EXPECT_FLOAT_EQ (stepped.convertFrom0to1WithTaper (0.3f), 3.75f);
}

TEST (ParameterRange, CurveFunctionsInvertEachOther)
{
    for (float x = 0.0f; x <= 1.0f; x += 0.125f)
    {
        EXPECT_NEAR (ParameterRange::taperInverseSCurve (ParameterRange::taperSCurve (x, 5.0f), 5.0f), x, 1e-5f);
        EXPECT_NEAR (ParameterRange::taperPiecewiseLinearInverse (ParameterRange::taperPiecewiseLinear (x, 0.3f, 0.7f),
                                                                  0.3f, 0.7f),
                     x, 1e-5f);
    }
}

TEST (ParameterRange, PlainConversions)
{
    const ParameterRange frequency (40.0f, 1200.0f, 1, true, true);
    EXPECT_NEAR (frequency.convertFrom0to1WithTaper (0.5f), 156.0f, 1e-3f);
    EXPECT_NEAR (frequency.convertFrom0to1 (0.5f), 1084.0f, 1e-3f);

    const ParameterRange gain (-12.0f, 12.0f, 0, true, true);
    const struct
    {
        float value;
        bool clamp;
        float expected;
    } cases[] = {{12.0f, true, 1.0f}, {20.0f, true, 1.0f},  {-12.0f, true, 0.0f},  {-30.0f, true, 0.0f},
                 {0.0f, true, 0.5f},  {24.0f, false, 1.5f}, {-24.0f, false, -0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (gain.convertTo0to1 (c.value, c.clamp), c.expected) << c.value;

    // clamped ends never pass through the curve
    const ParameterRange curved (0.0f, 10.0f, 2, true, true);
    EXPECT_EQ (curved.convertTo0to1 (10.0f, true), 1.0f);
    EXPECT_EQ (curved.convertTo0to1 (0.0f, true), 0.0f);
}

TEST (ParameterRange, UnknownCurveKindIsLinearEverywhere)
{
    for (int curve : {8, -1})
    {
        const ParameterRange range (0.0f, 100.0f, curve, true, true);
        EXPECT_FLOAT_EQ (range.convertFrom0to1WithTaper (0.25f), 25.0f);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.25f), 25.0f);
        EXPECT_FLOAT_EQ (range.convertTo0to1 (25.0f, false), 0.25f);
    }
}

TEST (ParameterRange, DegenerateRangesStayFinite)
{
    const ParameterRange empty (5.0f, 5.0f, 0, true, true);
    EXPECT_EQ (empty.convertTo0to1 (7.0f, false), 0.0f);
    EXPECT_EQ (empty.convertTo0to1 (5.0f, true), 1.0f);

    EXPECT_TRUE (std::isfinite (ParameterRange::applyTaper (std::numeric_limits<float>::quiet_NaN(), 7, 4.0f, 0.0f)));
    EXPECT_TRUE (std::isfinite (ParameterRange::applyTaper (0.5f, 7, std::numeric_limits<float>::quiet_NaN(), 0.0f)));
}

TEST (ParameterRange, EqualityComparesEveryField)
{
    const ParameterRange a (0.0f, 1.0f, 3, true, true);
    ParameterRange b = a;
    EXPECT_EQ (a, b);
    b.shape2 = 0.5f;
    EXPECT_NE (a, b);
    b = a;
    b.maximumIncluded = false;
    EXPECT_NE (a, b);

    ParameterRange withNaN (0.0f, 1.0f, 0, true, true);
    withNaN.shape = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE (withNaN, withNaN);
}

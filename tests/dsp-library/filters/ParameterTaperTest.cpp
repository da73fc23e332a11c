#include "dsp-library/filters/ParameterTaper.h"

#include <gtest/gtest.h>

#include <cmath>

using VantorLib::applyParameterTaper;

namespace
{
struct TaperCase
{
    int kind;
    float a, b, x, expected;
};

const TaperCase cases[]{
    {1, 9.0f, 0.0f, 0.5f, 0.1f},       {2, 9.0f, 0.0f, 0.5f, 0.9f},       {1, 9.0f, 0.0f, 0.0f, 0.0f},
    {1, 9.0f, 0.0f, 1.0f, 1.0f},       {3, 9.0f, 0.0f, 0.0f, 0.0f},       {3, 9.0f, 0.0f, 0.25f, 0.05f},
    {3, 9.0f, 0.0f, 0.5f, 0.5f},       {3, 9.0f, 0.0f, 0.75f, 0.95f},     {3, 9.0f, 0.0f, 1.0f, 1.0f},
    {4, 9.0f, 0.0f, 0.0f, 0.0f},       {4, 9.0f, 0.0f, 0.25f, 0.45f},     {4, 9.0f, 0.0f, 0.5f, 0.5f},
    {4, 9.0f, 0.0f, 0.75f, 0.55f},     {4, 9.0f, 0.0f, 1.0f, 1.0f},       {5, 0.25f, 0.75f, 0.25f, 0.75f},
    {5, 0.25f, 0.75f, 0.125f, 0.375f}, {5, 0.25f, 0.75f, 0.625f, 0.875f}, {6, 0.25f, 0.75f, 0.75f, 0.25f},
    {6, 0.25f, 0.75f, 0.375f, 0.125f}, {6, 0.25f, 0.75f, 0.875f, 0.625f}, {5, 2.0f, 0.75f, 0.5f, 0.75f},
    {5, 2.0f, 0.75f, 0.25f, 0.375f}, // knee at 0.5 for a >= 1
    {5, 0.25f, 0.0f, 0.3f, 0.3f},      {5, 0.25f, 1.0f, 0.3f, 0.3f},      {5, 0.0f, 0.75f, 0.3f, 0.3f},
    {6, 0.25f, 0.0f, 0.3f, 0.3f},      {6, 0.25f, 1.0f, 0.3f, 0.3f},      {6, 0.0f, 0.75f, 0.3f, 0.3f},
    {7, 4.0f, 0.0f, 0.0f, 0.125f},     {7, 4.0f, 0.0f, 0.3f, 0.375f},     {7, 4.0f, 0.0f, 1.0f, 0.875f},
    {7, 2.5f, 0.0f, 0.2f, 0.25f},                                     // 2.5 rounds to 2 steps
    {7, 2.5f, 0.0f, 0.9f, 0.75f},      {7, 3.5f, 0.0f, 1.0f, 0.875f}, // 3.5 rounds to 4 steps
    {0, 9.0f, 1.0f, 0.3f, 0.3f},       {8, 9.0f, 1.0f, 0.3f, 0.3f},       {-1, 9.0f, 1.0f, 0.3f, 0.3f},
};
} // namespace

TEST (ParameterTaper, KnownValues)
{
    for (const auto& c : cases)
        EXPECT_NEAR (applyParameterTaper (c.x, c.kind, c.a, c.b), c.expected, 2e-7f)
            << "kind " << c.kind << " a " << c.a << " b " << c.b << " x " << c.x;
}

TEST (ParameterTaper, InverseKindsUndoEachOther)
{
    for (float a : {0.3f, 2.0f, 9.0f})
        for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
        {
            EXPECT_NEAR (applyParameterTaper (applyParameterTaper (x, 1, a, 0.0f), 2, a, 0.0f), x, 1e-6f);
            EXPECT_NEAR (applyParameterTaper (applyParameterTaper (x, 3, a, 0.0f), 4, a, 0.0f), x, 1e-6f);
            EXPECT_NEAR (applyParameterTaper (applyParameterTaper (x, 5, 0.3f, 0.8f), 6, 0.3f, 0.8f), x, 1e-6f);
        }
}

TEST (ParameterTaper, QuantiserIsExactInSinglePrecision)
{
    // (1/n) * 0.5 + i * (1/n) in float, not (i + 0.5) / n.
    const float width = 1.0f / 3.0f;
    EXPECT_EQ (applyParameterTaper (0.5f, 7, 3.0f, 0.0f), width * 0.5f + 1.0f * width);
    // Beyond 1 the step is lowered only once.
    EXPECT_EQ (applyParameterTaper (1.5f, 7, 4.0f, 0.0f), 1.375f);
}

TEST (ParameterTaper, QuantiserConvertsOutOfRangeValuesWithoutWrapping)
{
    EXPECT_TRUE (std::isnan (applyParameterTaper (NAN, 7, 4.0f, 0.0f)));
    // Far beyond 1 the step index pins at the largest int instead of wrapping to the smallest.
    EXPECT_EQ (applyParameterTaper (1e10f, 7, 4.0f, 0.0f), 0.25f * 0.5f + 2147483647.0f * 0.25f);
    // A step count beyond int pins too: x = 1 still lands on the last step, just below 1.
    EXPECT_NEAR (applyParameterTaper (1.0f, 7, 1e10f, 0.0f), 1.0f, 1e-6f);
}

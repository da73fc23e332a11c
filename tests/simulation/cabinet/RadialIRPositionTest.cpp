/*
 * Checks how a microphone position becomes ring, sector and step indices with 16 corner weights,
 * and how those weights mix stored responses. Each test calls locate() first, because the weights
 * and blend() depend on the position it finds.
 */
#include "simulation/cabinet/RadialIRPosition.h"

#include <gtest/gtest.h>

#include <cmath>

using Vantor::RadialIRPosition;
using Vantor::RadialIRSet;

namespace
{
// The shipped grid's shape: 7 rings, 2 sectors, 3 distance and 3 angle steps.
const RadialIRSet grid (7, 2, 3, 3, 4, 44100.0f);

float weightOf (const RadialIRPosition& p, int ring, int sector, int z, int w)
{
    float sum = 0.0f;
    // Sixteen corners are the two neighbours on each of four axes (2 x 2 x 2 x 2). Matches are
    // summed, so corners that share a cell count together.
    for (int c = 0; c < 16; ++c)
    {
        int r, a, zs, ws;
        p.corner (c, r, a, zs, ws);
        if (r == ring && a == sector && zs == z && ws == w)
            sum += p.weights[c];
    }
    return sum;
}
} // namespace

TEST (RadialIRPosition, PlacesTheMicrophoneOnTheGrid)
{
    struct Case
    {
        const char* what;
        float x, y, z, w;
        int r0, r1;
        float fr;
        float rho;
        int a0;
        float fa;
    } cases[] = {
        {"right edge: ring 6, right side only", 1, 0, 0, 0, 5, 6, 1.0f, 1.0f, 0, 0.0f},
        {"centre: ring 0 whatever the angle", 0, 0, 0, 0, 0, 1, 0.0f, 0.0f, 0, 0.0f},
        {"top edge: both sides equally", 0, 1, 0, 0, 5, 6, 1.0f, 1.0f, 0, 0.5f},
        {"corner: the radius is clamped", 0.8f, 0.8f, 0, 0, 5, 6, 1.0f, 1.0f, 0, 0.25f},
        {"reference position: ring 2.4, left side", -0.4f, 0, 0, 0, 2, 3, 0.4f, 0.4f, 1, 0.0f},
    };
    // Radius 0.4 on seven rings gives 0.4 * 6 = 2.4: rings 2 and 3, fraction 0.4. Radius 1 gives
    // 6, expected as rings 5 and 6 with fraction 1, which keeps r1 on the grid.
    for (const auto& c : cases)
    {
        RadialIRPosition p;
        p.locate (grid, c.x, c.y, c.z, c.w);
        EXPECT_EQ (p.r0, c.r0) << c.what;
        EXPECT_EQ (p.r1, c.r1) << c.what;
        EXPECT_NEAR (p.fr, c.fr, 1e-5f) << c.what;
        EXPECT_NEAR (p.rho, c.rho, 1e-5f) << c.what;
        EXPECT_EQ (p.a0, c.a0) << c.what;
        EXPECT_NEAR (p.fa, c.fa, 1e-5f) << c.what;
        float total = 0.0f;
        for (float weight : p.weights)
            total += weight;
        EXPECT_NEAR (total, 1.0f, 1e-5f) << c.what;
    }

    RadialIRPosition top;
    top.locate (grid, 0, 1, 0, 0);
    EXPECT_NEAR (weightOf (top, 6, 0, 0, 0), 0.5f, 1e-5f);
    EXPECT_NEAR (weightOf (top, 6, 1, 0, 0), 0.5f, 1e-5f);

    RadialIRPosition far;
    far.locate (grid, 0.3f, 0, 1, 0);
    // The far end is likewise the last pair of steps with fraction 1, not an index past the end.
    EXPECT_EQ (far.z0, 1);
    EXPECT_EQ (far.z1, 2);
    EXPECT_NEAR (far.fz, 1.0f, 1e-6f);
}

TEST (RadialIRPosition, BlendsTheCornerResponses)
{
    RadialIRSet set (2, 2, 1, 1, 4, 44100.0f);
    const float centre[4] = {1, 0, 0, 0}, right[4] = {0, 1, 0, 0}, left[4] = {0, 0, 1, 0};
    // Ring 0 has a slot for each sector, so the centre response goes into both.
    for (int a = 0; a < 2; ++a)
        set.slots[set.slotIndex (0, a, 0, 0)] = centre;
    set.slots[set.slotIndex (1, 0, 0, 0)] = right;
    set.slots[set.slotIndex (1, 1, 0, 0)] = left;
    RadialIRPosition p;
    p.locate (set, 0.5f, 0.0f, 0.0f, 0.0f);
    float out[4];
    p.blend (set, out);
    // Radius 0.5 lies midway between the two rings, so 0.5 * centre + 0.5 * right gives 0.5, 0.5,
    // 0; the left response must not leak in.
    EXPECT_NEAR (out[0], 0.5f, 1e-6f);
    EXPECT_NEAR (out[1], 0.5f, 1e-6f);
    EXPECT_NEAR (out[2], 0.0f, 1e-6f);
}

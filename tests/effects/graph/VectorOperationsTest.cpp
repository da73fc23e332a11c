#include "effects/graph/VectorOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
namespace V = Vantor::VectorOperations;

std::vector<float> noise (int n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> d (-2.0f, 2.0f);
    std::vector<float> v ((std::size_t)n);
    for (auto& x : v)
        x = d (random);
    return v;
}

// Every length across the vector width and its remainders, separate and in place: the vector steps
// and the scalar loop give the same bits as the plain expression.
TEST (VectorOperations, ElementWiseResultsDoNotDependOnGroupingOrAliasing)
{
    for (int n : {0, 1, 3, 4, 15, 16, 17, 31, 33, 100})
    {
        const auto a = noise (n, 1), b = noise (n, 2);
        std::vector<float> sum ((std::size_t)n), inPlace (a), mixed ((std::size_t)n), mixedInPlace (b), scaled (a);
        V::addFloats (sum.data(), a.data(), b.data(), n);
        V::addFloats (inPlace.data(), inPlace.data(), b.data(), n);
        V::mixFloats (0.3f, 0.7f, a.data(), b.data(), mixed.data(), n);
        V::mixFloats (0.3f, 0.7f, a.data(), mixedInPlace.data(), mixedInPlace.data(), n);
        V::multiplyFloats (0.37f, scaled.data(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (sum[i], a[i] + b[i]) << n << " " << i;
            ASSERT_EQ (inPlace[i], a[i] + b[i]);
            ASSERT_EQ (mixed[i], 0.3f * a[i] + 0.7f * b[i]);
            ASSERT_EQ (mixedInPlace[i], 0.3f * a[i] + 0.7f * b[i]);
            ASSERT_EQ (scaled[i], 0.37f * a[i]);
        }

        std::vector<double> da ((std::size_t)n), db ((std::size_t)n), dsum ((std::size_t)n), acc ((std::size_t)n, 0.5);
        V::convertFloatsToDoubles (da.data(), a.data(), n);
        V::convertFloatsToDoubles (db.data(), b.data(), n);
        V::addDoubles (dsum.data(), da.data(), db.data(), n);
        V::multiplyAddDoubles (0.1, da.data(), acc.data(), n);
        std::vector<double> dscaled (da);
        V::multiplyDoubles (1.0 / 3.0, dscaled.data(), n);
        std::vector<float> back ((std::size_t)n);
        V::convertDoublesToFloats (back.data(), dscaled.data(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (da[i], (double)a[i]);
            ASSERT_EQ (dsum[i], (double)a[i] + (double)b[i]);
            ASSERT_EQ (acc[i], 0.5 + 0.1 * (double)a[i]);
            ASSERT_EQ (dscaled[i], (1.0 / 3.0) * (double)a[i]);
            ASSERT_EQ (back[i], (float)dscaled[i]);
        }
    }
}

TEST (VectorOperations, PartlyOverlappingBuffersFallBackToTheScalarOrder)
{
    // dst one element ahead of its source: the scalar loop's order makes a running sum.
    std::vector<float> v (40, 1.0f);
    V::addFloats (v.data() + 1, v.data(), v.data() + 1, 32);
    for (int i = 1; i <= 32; ++i)
        ASSERT_EQ (v[i], float (i + 1)) << i;
}

TEST (VectorOperations, SanitizeZeroesOnlyNonFiniteSamples)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> finite (37, 0.25f);
    EXPECT_FALSE (V::sanitizeFloats (finite.data(), 37));
    for (float bad : {nan, inf, -inf})
    {
        std::vector<float> v (37, 0.25f);
        v[21] = bad;
        EXPECT_TRUE (V::sanitizeFloats (v.data(), 37));
        for (int i = 0; i < 37; ++i)
            EXPECT_EQ (v[i], i == 21 ? 0.0f : 0.25f);
    }
    // Finite samples whose sum overflows: reported, nothing changed.
    std::vector<float> big (8, std::numeric_limits<float>::max());
    EXPECT_TRUE (V::sanitizeFloats (big.data(), 8));
    EXPECT_EQ (big[3], std::numeric_limits<float>::max());
    EXPECT_FALSE (V::sanitizeFloats (big.data(), 0));
}

TEST (VectorOperations, AlignedBlocksAreZeroedAndRoundedToSixteenBytes)
{
    float* f = V::allocateAlignedFloats (5);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (f) % 16, 0u);
    for (int i = 0; i < 8; ++i) // 32 bytes are ours
        EXPECT_EQ (f[i], 0.0f);
    V::releaseAligned (f);
    double* d = V::allocateAlignedDoubles (3);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (d) % 16, 0u);
    EXPECT_EQ (d[3], 0.0);
    V::releaseAligned (d);
    EXPECT_EQ (V::allocateAlignedFloats (0), nullptr);
    EXPECT_EQ (V::allocateAlignedDoubles (-4), nullptr);
}
} // namespace

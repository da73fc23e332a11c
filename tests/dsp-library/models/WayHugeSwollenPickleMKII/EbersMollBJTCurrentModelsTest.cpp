/*
 * Tests the base and collector current laws of the Ebers-Moll transistor model. checkLaw runs one
 * law over the bias table and compares its separate derivatives with a numerical slope and with
 * the combined call. The second test pins currents at chosen voltages and the link from
 * fuzzTransistor to both laws.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzDeviceConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace VantorLib;

namespace
{
// Bias points over the circuit's range: cut-off, rest, saturation, reverse, and strong forward bias.
struct Bias
{
    double vB, vE, vC;
};
constexpr Bias biasTable[]{
    {0.0, 0.0, 0.0},  {0.256, 0.038, 5.1}, {0.309, 0.061, 1.76}, {0.25, 0.0, 1.7}, {0.5, 0.1, 0.3},
    {0.7, 0.05, 0.2}, {-1.0, 0.0, 9.0},    {0.2, 0.5, -0.3},     {0.8, 0.0, 0.6},  {0.35, 0.06, 8.9},
};

// Central difference along coordinate k of (vB, vE, vC).
double difference (const std::function<double (double, double, double)>& f, const Bias& b, int k)
{
    // Truncation error grows with h squared and rounding error with 1/h, so a much larger or
    // smaller step eats into the tolerance in checkLaw.
    const double h = 1e-7;
    double p[3]{b.vB, b.vE, b.vC}, m[3]{b.vB, b.vE, b.vC};
    p[k] += h;
    m[k] -= h;
    return (f (p[0], p[1], p[2]) - f (m[0], m[1], m[2])) / (2.0 * h);
}

template<typename Law>
void checkLaw (const Law& law, const char* name)
{
    for (const Bias& b : biasTable)
    {
        SCOPED_TRACE (testing::Message() << name << " at " << b.vB << ", " << b.vE << ", " << b.vC);
        const auto f = [&] (double x, double y, double z) { return law.current (x, y, z); };
        const double single[3]{law.currentDerivativeBase (b.vB, b.vE, b.vC),
                               law.currentDerivativeEmitter (b.vB, b.vE, b.vC),
                               law.currentDerivativeCollector (b.vB, b.vE, b.vC)};
        double i, d[3];
        law.currentAndDerivatives (b.vB, b.vE, b.vC, i, d[0], d[1], d[2]);
        // Exact equality, here and for the derivatives: rearranging the arithmetic in just one of
        // the two paths can fail the test through rounding alone.
        EXPECT_EQ (i, law.current (b.vB, b.vE, b.vC));
        // Tolerances follow the summed magnitudes because an exponential law gives slopes many
        // decades apart; the added 1e-15 leaves room where all three are tiny.
        const double scale = std::abs (single[0]) + std::abs (single[1]) + std::abs (single[2]);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (d[k], single[k]) << k;
            EXPECT_NEAR (single[k], difference (f, b, k), 1e-6 * scale + 1e-15) << k;
        }
        // Both laws depend on voltage differences only.
        EXPECT_NEAR (single[0] + single[1] + single[2], 0.0, 1e-12 * scale);
    }
}
} // namespace

TEST (EbersMollBJTCurrentModels, DerivativesMatchFiniteDifferencesAndTheCombinedCall)
{
    checkLaw (ebersMollBJTBase, "base");
    checkLaw (ebersMollBJTCollector, "collector");
}

TEST (EbersMollBJTCurrentModels, CurrentsAtRestAndAtTheFuzzBias)
{
    // With all three nodes at 0.3 V both junction voltages are 0, so the current must vanish
    // exactly.
    EXPECT_EQ (ebersMollBJTBase.current (0.3, 0.3, 0.3), 0.0);
    EXPECT_EQ (ebersMollBJTCollector.current (0.3, 0.3, 0.3), 0.0);
    // vBE 0.25 V, vBC -1.45 V.
    EXPECT_NEAR (ebersMollBJTCollector.current (0.25, 0.0, 1.7), 0.63e-3, 0.01e-3);
    const double base = ebersMollBJTBase.current (0.25, 0.0, 1.7);
    EXPECT_GT (base, 0.0);
    EXPECT_LT (base, 1e-12);
    // Unguarded: a huge forward bias overflows and is passed on.
    EXPECT_FALSE (std::isfinite (ebersMollBJTCollector.current (100.0, 0.0, 0.0)));
    // These compare addresses, so an equal copy of a law would fail.
    EXPECT_EQ (fuzzTransistor.baseLaw, &ebersMollBJTBase);
    EXPECT_EQ (fuzzTransistor.collectorLaw, &ebersMollBJTCollector);
    EXPECT_EQ (ebersMollBJTBase.getParameters(), &ebersMollBJTBase);
}

/*
 * Compares curve tables compiled into the program with tables swept at run time from tube models
 * and circuit values. The tables must match bit for bit, and a stage loaded with a compiled table
 * must then give the same curve values as one that sweeps in its constructor. Changing a circuit
 * value or range here breaks the match unless the compiled tables change with it.
 */
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include "pentode-curves/customType1Pull.h"
#include "pentode-curves/customType1Push.h"
#include "pentode-curves/leadType0Pull.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace VantorLib;

namespace
{
void expectSameBits (const double* a, const double* b, int n, const char* what)
{
    ASSERT_EQ (std::memcmp (a, b, sizeof (double) * static_cast<size_t> (n)), 0) << what;
}

// The counts are asserted before the arrays, since a mismatch returns from here and memcmp then
// never reads past the shorter table. The generated tables must stay alive during the call, as g
// views their data.
void expectSameTables (const PentodeCurveTableView& compiled, const PentodeCurveTables& generated)
{
    const auto g = generated.view();
    ASSERT_EQ (compiled.count, g.count);
    ASSERT_EQ (compiled.gridCount, g.gridCount);
    expectSameBits (compiled.x, g.x, g.count, "x");
    expectSameBits (compiled.transfer, g.transfer, g.count, "transfer");
    expectSameBits (compiled.secondary, g.secondary, g.count, "secondary");
    expectSameBits (compiled.gridX, g.gridX, g.gridCount, "grid x");
    expectSameBits (compiled.gridCurrent, g.gridCurrent, g.gridCount, "grid current");
}

const double customCircuit[11] = {504, 502, 3300, 1000, 2500, 1, 1e50, 1e50, 0, 0, 0};
} // namespace

TEST (PentodeCurveGenerator, BuildTimeTablesEqualConstructionTimeTables)
{
    const PentodeTypeModels models (1);
    {
        PushPullPentodeStage stage (&models.getPush(), customCircuit, 44100.0, false);
        expectSameTables (PentodeCurveData::customType1Push, stage.generateCurveTables());
        EXPECT_EQ (PentodeCurveData::customType1Push.count, 4771);
        EXPECT_EQ (PentodeCurveData::customType1Push.gridCount, 1940);
    }
    {
        PushPullPentodeStage stage (&models.getPull(), customCircuit, 44100.0, false);
        expectSameTables (PentodeCurveData::customType1Pull, stage.generateCurveTables());
        EXPECT_EQ (PentodeCurveData::customType1Pull.count, 4801);
    }
    {
        const double lead[11] = {480, 485, 2000, 100, 2200, 1, 1e50, 1e50, 0, 0, 0};
        const PentodeTypeModels type0 (0);
        PushPullPentodeStage stage (&type0.getPull(), lead, 44100.0, false);
        // Sweeps a given range instead of finding one: 369 V in steps of 0.1 V makes the 3691
        // points checked below.
        expectSameTables (PentodeCurveData::leadType0Pull, stage.generateCurveTables (-244.0, 125.0));
        EXPECT_EQ (PentodeCurveData::leadType0Pull.count, 3691);
    }
}

TEST (PentodeCurveGenerator, CompiledTablesPlayLikeASweptStage)
{
    const PentodeTypeModels models (1);
    const PushPullPentodeStage swept (&models.getPush(), customCircuit, 44100.0, true);
    PushPullPentodeStage loaded (&models.getPush(), customCircuit, 44100.0, false);
    loaded.setCurveTables (PentodeCurveData::customType1Push);
    // A step of 0.73 V also lands between table points, so interpolation is compared along with
    // the stored values.
    for (double v = -300.0; v < 200.0; v += 0.73)
    {
        ASSERT_EQ (swept.getTransferCurve()->evaluate (v), loaded.getTransferCurve()->evaluate (v)) << v;
        ASSERT_EQ (swept.getSecondaryCurve()->evaluate (v), loaded.getSecondaryCurve()->evaluate (v)) << v;
    }
}

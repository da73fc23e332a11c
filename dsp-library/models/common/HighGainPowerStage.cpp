#include "dsp-library/models/common/HighGainPowerStage.h"

#include "dsp-library/devices/BaseUnbypassedCathodePentodeStage.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include <cmath>

namespace VantorLib::HighGainPowerStage
{
namespace
{
// The grid-current curve on its fixed grid (from low to the transfer grid's top, the same x
// values): the sweep's currents where it found any, 0 below, and 0 at and below 0 V drive.
void fixGridCurrentGrid (PentodeCurveTables& t, double low)
{
    const size_t first = (size_t)std::lround ((low - t.x.front()) / BaseUnbypassedCathodePentodeStage::sweepStep);
    const size_t offset = t.x.size() - t.gridX.size(); // where the sweep's own grid table starts
    std::vector<double> x (t.x.begin() + (long)first, t.x.end()), current (x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const size_t at = first + i;
        if (at >= offset && x[i] > 1e-9)
            current[i] = t.gridCurrent[at - offset];
    }
    t.gridX = std::move (x);
    t.gridCurrent = std::move (current);
}
} // namespace

TypeTables sweepType (int type, const double* halfCircuit, const TypeGrid& g)
{
    TypeTables t;
    const PentodeTypeModels models (type);
    PushPullPentodeStage push (&models.getPush(), halfCircuit, 48000.0, false);
    PushPullPentodeStage pull (&models.getPull(), halfCircuit, 48000.0, false);
    t.push = push.generateCurveTables (g.pushLow, g.pushHigh);
    t.pull = pull.generateCurveTables (g.pullLow, g.pullHigh);
    fixGridCurrentGrid (t.push, g.pushGridLow);
    fixGridCurrentGrid (t.pull, g.pullGridLow);
    return t;
}

void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const TypeTables& tables)
{
    auto* push = stage.getVariant (variant)->getPushStage();
    auto* pull = stage.getVariant (variant)->getPullStage();
    const auto& pt = tables.push;
    const auto& lt = tables.pull;
    push->setGridCurrentCurveTable (pt.gridX.data(), pt.gridCurrent.data(), (int)pt.gridX.size());
    pull->setGridCurrentCurveTable (lt.gridX.data(), lt.gridCurrent.data(), (int)lt.gridX.size());
    push->setSecondaryCurveTable (pt.x.data(), pt.secondary.data(), (int)pt.x.size());
    pull->setSecondaryCurveTable (lt.x.data(), lt.secondary.data(), (int)lt.x.size());
    push->setTransferCurveTable (pt.x.data(), pt.transfer.data(), (int)pt.x.size());
    pull->setTransferCurveTable (lt.x.data(), lt.transfer.data(), (int)lt.x.size());
}
} // namespace VantorLib::HighGainPowerStage

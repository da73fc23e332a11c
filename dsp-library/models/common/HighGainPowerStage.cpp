#include "dsp-library/models/common/HighGainPowerStage.h"

#include "dsp-library/devices/BaseUnbypassedCathodePentodeStage.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include <cmath>

namespace VantorLib::HighGainPowerStage
{
TypeTables sweepType (int type, const double* halfCircuit, const TypeGrid& g)
{
    TypeTables t;
    const PentodeTypeModels models (type);
    PushPullPentodeStage push (&models.getPush(), halfCircuit, 48000.0, false);
    PushPullPentodeStage pull (&models.getPull(), halfCircuit, 48000.0, false);
    t.push = push.generateCurveTables (g.pushLow, g.pushHigh);
    t.pull = pull.generateCurveTables (g.pullLow, g.pullHigh);
    // The grid-current curves on their fixed grids, 0 at and below 0 V drive.
    t.push.fixGridCurrentGrid (g.pushGridLow, BaseUnbypassedCathodePentodeStage::sweepStep);
    t.pull.fixGridCurrentGrid (g.pullGridLow, BaseUnbypassedCathodePentodeStage::sweepStep);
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

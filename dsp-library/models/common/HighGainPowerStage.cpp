/*
 * Sweeps a push and a pull stage of one pentode type into curve tables, and hands such tables to
 * one variant of a coupled power stage. The two steps are separate, so a slow sweep can be done
 * once and its result loaded into many stages.
 */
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
    // Declared before the two stages, which receive pointers from it, so that it is destroyed
    // after them.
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

void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const PentodeCurveTables& pushTables,
                 const PentodeCurveTables& pullTables)
{
    auto* push = stage.getVariant (variant)->getPushStage();
    auto* pull = stage.getVariant (variant)->getPullStage();
    const auto pt = pushTables.view();
    const auto lt = pullTables.view();
    // Grid current goes with gridX and gridCount, the secondary and transfer curves with x and
    // count. Mixing the two grids would pair currents with the wrong voltages.
    push->setGridCurrentCurveTable (pt.gridX, pt.gridCurrent, pt.gridCount);
    pull->setGridCurrentCurveTable (lt.gridX, lt.gridCurrent, lt.gridCount);
    push->setSecondaryCurveTable (pt.x, pt.secondary, pt.count);
    pull->setSecondaryCurveTable (lt.x, lt.secondary, lt.count);
    push->setTransferCurveTable (pt.x, pt.transfer, pt.count);
    pull->setTransferCurveTable (lt.x, lt.transfer, lt.count);
}

void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const TypeTables& tables)
{
    loadTables (stage, variant, tables.push, tables.pull);
}
} // namespace VantorLib::HighGainPowerStage

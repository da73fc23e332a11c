#pragma once

#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/devices/PentodeCurveTables.h"

namespace VantorLib::HighGainPowerStage
{
// One pentode type's tabulated curves for both halves of a push-pull power stage.
struct TypeTables
{
    PentodeCurveTables push, pull;
};

// The grids of one type: transfer and secondary curves from low to high in 0.1 V steps, the
// grid-current curve from gridLow to the same top.
struct TypeGrid
{
    double pushLow, pullLow, pushHigh, pullHigh, pushGridLow, pullGridLow;
};

// Sweeps both halves of pentode type `type` at the half circuit (11 values). Allocates; slow.
TypeTables sweepType (int type, const double* halfCircuit, const TypeGrid& grid);

// Loads the six tables into variant `variant` of the stage (construction only).
void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const TypeTables& tables);
} // namespace VantorLib::HighGainPowerStage

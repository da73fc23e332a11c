#pragma once

#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/devices/PentodeCurveTables.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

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
void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const PentodeCurveTables& push,
                 const PentodeCurveTables& pull);
void loadTables (ParametricPushPullPentodeCoupledStages& stage, int variant, const TypeTables& tables);

// Bias and pentode-type changes from any thread, kept as requests that the render applies to the
// stage at the start of a block. A non-finite bias would make every later sample NaN and is ignored,
// as are a negative or NaN type; types past the last select the last.
// Real time: wait-free on both sides.
template<int NumTypes>
struct Requests
{
    Requests() noexcept
    {
        for (auto& b : bias)
            b.store (0.5f, std::memory_order_relaxed);
        for (auto& b : appliedBias)
            b = std::numeric_limits<float>::quiet_NaN();
    }

    void requestBias (int which, float value) noexcept
    {
        if (std::isfinite (value))
            bias[which].store (value, std::memory_order_relaxed);
    }

    void requestType (float value) noexcept
    {
        if (!(value >= 0.0f))
            return;
        const int t = value >= 1.0f ? NumTypes : (int)(value * (float)NumTypes);
        type.store (std::min (t, NumTypes - 1), std::memory_order_relaxed);
    }

    void apply (ParametricPushPullPentodeCoupledStages& stage) noexcept
    {
        for (int i = 0; i < 3; ++i)
        {
            const float b = bias[i].load (std::memory_order_relaxed);
            if (!(b == appliedBias[i]))
            {
                stage.setParameter (ParametricPushPullPentodeCoupledStages::biasMainParameter + i, b);
                appliedBias[i] = b;
            }
        }
        const int t = type.load (std::memory_order_relaxed);
        if (t != appliedType)
        {
            stage.setPentodeTypeIndex (t);
            appliedType = t;
        }
    }

    std::atomic<float> bias[3];
    std::atomic<int> type {1};
    float appliedBias[3];
    int appliedType = 1;
};
} // namespace VantorLib::HighGainPowerStage

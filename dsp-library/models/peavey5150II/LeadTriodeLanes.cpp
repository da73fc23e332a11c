#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"

#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"

#include "dsp-library/models/peavey5150II/LeadTriodeKernel.h"

// Four-lane values cross only between this library's own functions.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cmath>
#include <cstring>

namespace VantorLib
{
namespace
{
using namespace LeadTriodeKernel;

// The four-lane solve compiled for AVX (LeadTriodeKernelAvx.cpp), taken when the processor has it.
const bool avxAvailable = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
} // namespace

void solveLeadTriodeLanesAvx (LeadTriodeKernel::Block& block, const double* grid, const double* plate) noexcept;

LeadTriodeLanes::LeadTriodeLanes (const TriodeTubeModel& tube, const double* const circuits[laneCount],
                                  double rate)
{
    const auto& gridLaw = static_cast<const QuadraticToLinearTriodeGridCurrentModel&> (*tube.gridLaw);
    const double* g = gridLaw.getParameters();
    const double gridValues[6] = {g[0], g[1], g[2], g[3], gridLaw.getSlope(), gridLaw.getKneeCurrent()};
    std::memcpy (grid, gridValues, sizeof (grid));
    std::memcpy (plate, tube.plateLaw->getParameters(), sizeof (plate));
    for (int i = 0; i < laneCount; ++i)
    {
        Stage& s = stages[i];
        const double* c = circuits[i];
        s.supply = c[0];
        s.gs = 1.0 / c[1];
        s.gp = 1.0 / c[2];
        s.gk = 1.0 / c[3];
        s.gl = 1.0 / c[4];
        s.couplingCapacitance = c[7];
        s.cathodeCapacitance = c[9];
        s.gridPlateCapacitance = tube.cGP;
        const double parallel = c[2] * tube.rp / (c[2] + tube.rp);
        s.outputScale = (parallel + c[4]) / c[4];
        s.rest = {0.0, 300.0, 2.0, 0.0};
        resetLane (s);
    }
    avx = avxAvailable;
    setSampleRate (rate);
}

bool LeadTriodeLanes::useAvx (bool wanted) noexcept
{
    avx = wanted && avxAvailable;
    return avx;
}

void LeadTriodeLanes::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    for (auto& s : stages)
    {
        s.gGP = 2.0 * sampleRate * s.gridPlateCapacitance;
        s.gK = 2.0 * sampleRate * s.cathodeCapacitance;
        s.gC = 2.0 * sampleRate * s.couplingCapacitance;
    }
}

void LeadTriodeLanes::setInitialState (int lane, const double state[4]) noexcept
{
    stages[lane].rest = {state[0], state[1], state[2], state[3]};
    resetLane (stages[lane]);
}

void LeadTriodeLanes::reset() noexcept
{
    for (auto& s : stages)
        resetLane (s);
}

void LeadTriodeLanes::resetLane (Stage& s) noexcept
{
    s.previous = s.beforePrevious = s.rest;
    s.gridPlateCurrent = s.cathodeCapacitorCurrent = s.couplingCurrent = 0.0;
    s.holding = false;
}

double LeadTriodeLanes::commit (Stage& s, const NodeVoltages& v) noexcept
{
    const NodeVoltages& p = s.previous;
    s.holding = false;
    s.gridPlateCurrent = s.gGP * ((v.grid - v.plate) - (p.grid - p.plate)) - s.gridPlateCurrent;
    s.cathodeCapacitorCurrent = s.gK * (v.cathode - p.cathode) - s.cathodeCapacitorCurrent;
    s.couplingCurrent = s.gC * ((v.plate - v.load) - (p.plate - p.load)) - s.couplingCurrent;
    s.beforePrevious = s.previous;
    s.previous = v;
    return s.outputScale * v.load;
}

double LeadTriodeLanes::processLane (int lane, double x) noexcept
{
    Stage& s = stages[lane];
    const NodeVoltages& p = s.previous;
    const double pv[4] = {p.grid, p.plate, p.cathode, p.load};
    double v[4] = {2.0 * p.grid - s.beforePrevious.grid, 2.0 * p.plate - s.beforePrevious.plate,
                   2.0 * p.cathode - s.beforePrevious.cathode, 2.0 * p.load - s.beforePrevious.load};
    const double hist[3] = {s.gridPlateCurrent, s.cathodeCapacitorCurrent, s.couplingCurrent};
    bool brokeDown = false;
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        const auto it = iterate<double, bool> (grid, plate, v, pv, hist, x, s.supply, s.gs, s.gp, s.gk, s.gl, s.gGP,
                                               s.gK, s.gC);
        if (it.failed)
        {
            brokeDown = true;
            break;
        }
        double next[4];
        bool stopped = false;
        for (int k = 0; k < 4; ++k)
        {
            next[k] = v[k] - it.step[k];
            stopped = stopped || !finite (next[k]);
        }
        if (stopped)
        {
            brokeDown = true;
            break;
        }
        bool converged = true;
        for (int k = 0; k < 4; ++k)
        {
            v[k] = next[k];
            converged = converged && magnitude (it.step[k]) <= 1e-6;
        }
        if (converged)
            break;
    }
    if (brokeDown)
    {
        // DynamicTriodeStage's hold: a second breakdown from a held state with a finite input
        // returns to rest.
        if (s.holding && std::isfinite (x))
            resetLane (s);
        else
            s.beforePrevious = s.previous;
        s.holding = true;
        return s.outputScale * s.previous.load;
    }
    return commit (s, {v[0], v[1], v[2], v[3]});
}

void LeadTriodeLanes::process (unsigned laneMask, const double* x, double* y) noexcept
{
    // Lanes not asked for (and the fourth) carry lane 0's values but never move.
    int source[4];
    for (int i = 0; i < 4; ++i)
        source[i] = i < laneCount && (laneMask & (1u << i)) != 0 ? i : -1;
    int any = -1;
    for (int i = 0; i < laneCount && any < 0; ++i)
        if (source[i] >= 0)
            any = i;
    if (any < 0)
        return;

    Block block;
    for (int i = 0; i < 4; ++i)
    {
        const int l = source[i] >= 0 ? source[i] : any;
        const Stage& s = stages[l];
        const NodeVoltages& q = s.previous;
        const NodeVoltages& b = s.beforePrevious;
        block.p[0][i] = q.grid;
        block.p[1][i] = q.plate;
        block.p[2][i] = q.cathode;
        block.p[3][i] = q.load;
        block.v[0][i] = 2.0 * q.grid - b.grid;
        block.v[1][i] = 2.0 * q.plate - b.plate;
        block.v[2][i] = 2.0 * q.cathode - b.cathode;
        block.v[3][i] = 2.0 * q.load - b.load;
        block.hist[0][i] = s.gridPlateCurrent;
        block.hist[1][i] = s.cathodeCapacitorCurrent;
        block.hist[2][i] = s.couplingCurrent;
        block.in[i] = x[l];
        block.supply[i] = s.supply;
        block.gs[i] = s.gs;
        block.gp[i] = s.gp;
        block.gk[i] = s.gk;
        block.gl[i] = s.gl;
        block.gGP[i] = s.gGP;
        block.gK[i] = s.gK;
        block.gC[i] = s.gC;
        block.active[i] = source[i] >= 0 ? -1 : 0;
    }
    if (avx)
        solveLeadTriodeLanesAvx (block, grid, plate);
    else
        solve (block, grid, plate);

    for (int i = 0; i < laneCount; ++i)
    {
        if (source[i] < 0)
            continue;
        if (block.broken[i] != 0)
            y[i] = processLane (i, x[i]);
        else
            y[i] = commit (stages[i], {block.v[0][i], block.v[1][i], block.v[2][i], block.v[3][i]});
    }
}
} // namespace VantorLib

/*
 * Solves three triode stages together by Newton iteration, one stage per vector lane, with a
 * fourth lane idle. Construction turns circuit values into conductances and picks the widest
 * vector build the processor runs; each sample then goes through that build's step or run
 * function. Those functions report the lanes that broke down, and these are solved again one at a
 * time by the scalar path, which also applies the hold and return-to-rest rule. Both paths work on
 * the same state: the last two solutions per node, the capacitor history and the holding flag.
 */
#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"

#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"

#include "dsp-library/models/peavey5150II/LeadTriodeKernelSolve.h"

// Four-lane values cross only between this library's own functions.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace VantorLib
{
namespace
{
using namespace LeadTriodeKernel;

// The widest build of the four-lane solve the processor (and its operating system) can run.
const LeadTriodeLanes::Build widestBuild = []
{
    // This runs during static initialization, so the processor data is set up explicitly before
    // the feature queries below read it.
    __builtin_cpu_init();
    // A processor with avx512f but without VL or DQ takes the AVX build, since the AVX-512 one
    // uses all three.
    if (__builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0 &&
        __builtin_cpu_supports ("avx512dq") != 0)
        return LeadTriodeLanes::Build::avx512;
    return __builtin_cpu_supports ("avx") != 0 ? LeadTriodeLanes::Build::avx : LeadTriodeLanes::Build::baseline;
}();
} // namespace

// Vectors cross between the two builds only through memory: their register conventions differ.
void stepLeadTriodeLanesAvx (LeadTriodeKernel::State& state, const double* grid, const double* plate, const double* x,
                             LeadTriodeKernel::Mask& lanes, double* y, bool shortChain) noexcept;

// Starts at sample from and returns the sample where it stopped. Below end, broken marks the lanes
// to redo at that sample; at end or above, the run is finished.
int runLeadTriodeLanesAvx (LeadTriodeKernel::State& state, const double* grid, const double* plate,
                           const double* const in[3], const int count[3], double* const out[3], int from, int end,
                           LeadTriodeKernel::Mask& broken, bool shortChain) noexcept;

// The same for AVX-512 (LeadTriodeKernelAvx512.cpp).
void stepLeadTriodeLanesAvx512 (LeadTriodeKernel::State& state, const double* grid, const double* plate,
                                const double* x, LeadTriodeKernel::Mask& lanes, double* y, bool shortChain) noexcept;

int runLeadTriodeLanesAvx512 (LeadTriodeKernel::State& state, const double* grid, const double* plate,
                              const double* const in[3], const int count[3], double* const out[3], int from, int end,
                              LeadTriodeKernel::Mask& broken, bool shortChain) noexcept;

LeadTriodeLanes::LeadTriodeLanes (const TriodeTubeModel& tube, const double* const circuits[laneCount], double rate,
                                  bool outputScaling)
{
    const TriodeTubeModel* const tubes[laneCount] = {&tube, &tube, &tube};
    construct (tubes, circuits, rate, outputScaling);
}

LeadTriodeLanes::LeadTriodeLanes (const TriodeTubeModel* const tubes[laneCount],
                                  const double* const circuits[laneCount], double rate, bool outputScaling)
{
    construct (tubes, circuits, rate, outputScaling);
}

namespace
{
bool sameValues (const double* a, const double* b, int n) noexcept
{
    // A NaN never equals itself, so laws holding one count as different even when their bits
    // match.
    for (int i = 0; i < n; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}
} // namespace

void LeadTriodeLanes::construct (const TriodeTubeModel* const tubes[laneCount], const double* const circuits[laneCount],
                             double rate, bool outputScaling)
{
    // The cast is unchecked: callers must supply a tube whose grid law really is this type.
    const auto& gridLaw = static_cast<const QuadraticToLinearTriodeGridCurrentModel&> (*tubes[0]->gridLaw);
    const double* g = gridLaw.getParameters();
    const double gridValues[6] = {g[0], g[1], g[2], g[3], gridLaw.getSlope(), gridLaw.getKneeCurrent()};
    std::memcpy (grid, gridValues, sizeof (grid));
    std::memcpy (plate, tubes[0]->plateLaw->getParameters(), sizeof (plate));
    for (int i = 1; i < laneCount; ++i)
        if (!sameValues (tubes[i]->gridLaw->getParameters(), g, 4) ||
            !sameValues (tubes[i]->plateLaw->getParameters(), plate, 6))
            throw std::invalid_argument ("LeadTriodeLanes: the lanes' tubes differ in their laws");
    // The idle fourth lane copies the first.
    for (int i = 0; i < 4; ++i)
    {
        // Lane 3 maps to lane 0, so the idle lane solves with real circuit values instead of
        // zeros.
        const int l = i < laneCount ? i : 0;
        const double* c = circuits[l];
        const TriodeTubeModel& tube = *tubes[l];
        state.supply[i] = c[0];
        // Resistances are stored as conductances, so c[1] to c[4] must be nonzero.
        state.gs[i] = 1.0 / c[1];
        state.gp[i] = 1.0 / c[2];
        state.gk[i] = 1.0 / c[3];
        state.gl[i] = 1.0 / c[4];
        // The plate resistor in parallel with the tube's plate resistance is the source that the
        // load divides. With c[2] and rp both 100k and c[4] 1M, parallel is 50k and the scale
        // 1.05, which undoes that division.
        const double parallel = c[2] * tube.rp / (c[2] + tube.rp);
        state.scale[i] = outputScaling ? (parallel + c[4]) / c[4] : 1.0;
        if (i < laneCount)
        {
            capacitances[i][0] = tube.cGP;
            capacitances[i][1] = c[9];
            capacitances[i][2] = c[7];
            // Default rest voltages for grid, plate, cathode and load; they stay until
            // setInitialState replaces them.
            const double start[4] = {0.0, 300.0, 2.0, 0.0};
            std::memcpy (rest[i], start, sizeof (start));
        }
    }
    build = widestBuild;
    // Needs the capacitances filled in above.
    setSampleRate (rate);
    reset();
}

LeadTriodeLanes::Build LeadTriodeLanes::useBuild (Build wanted) noexcept
{
    // Relies on the enumerators being ordered from narrowest to widest: asking for avx512 on an
    // AVX processor gives avx.
    build = wanted < widestBuild ? wanted : widestBuild;
    return build;
}

void LeadTriodeLanes::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    for (int i = 0; i < 4; ++i)
    {
        const int l = i < laneCount ? i : 0;
        // Trapezoidal-rule conductance 2·rate·C: at 48000 Hz, 1 µF gives 0.096 S. Voltages and
        // history are left as they are; only reset clears them.
        state.gGP[i] = 2.0 * sampleRate * capacitances[l][0];
        state.gK[i] = 2.0 * sampleRate * capacitances[l][1];
        state.gC[i] = 2.0 * sampleRate * capacitances[l][2];
    }
}

void LeadTriodeLanes::setInitialState (int lane, const double s[4]) noexcept
{
    std::memcpy (rest[lane], s, sizeof (rest[lane]));
    resetLane (lane);
}

void LeadTriodeLanes::reset() noexcept
{
    for (int i = 0; i < laneCount; ++i)
        resetLane (i);
    for (int k = 0; k < 4; ++k)
        state.previous[k][3] = state.beforePrevious[k][3] = rest[0][k];
}

void LeadTriodeLanes::resetLane (int lane) noexcept
{
    // Equal last and second-last solutions make the next prediction start exactly at rest, and
    // zero history means no capacitor current.
    for (int k = 0; k < 4; ++k)
        state.previous[k][lane] = state.beforePrevious[k][lane] = rest[lane][k];
    for (int k = 0; k < 3; ++k)
        state.hist[k][lane] = 0.0;
    state.holding[lane] = 0;
}

LeadTriodeLanes::NodeVoltages LeadTriodeLanes::getState (int lane) const noexcept
{
    return {state.previous[0][lane], state.previous[1][lane], state.previous[2][lane], state.previous[3][lane]};
}

double LeadTriodeLanes::processLane (int lane, double x) noexcept
{
    return arithmetic == Arithmetic::shortChain ? solveLane<true> (lane, x) : solveLane<false> (lane, x);
}

template<bool shortChain>
double LeadTriodeLanes::solveLane (int lane, double x) noexcept
{
    const double pv[4] = {state.previous[0][lane], state.previous[1][lane], state.previous[2][lane],
                          state.previous[3][lane]};
    double v[4];
    // The first guess extrapolates the last two solutions in a straight line: 8 V then 10 V
    // predicts 12 V.
    for (int k = 0; k < 4; ++k)
        v[k] = 2.0 * pv[k] - state.beforePrevious[k][lane];
    const double hist[3] = {state.hist[0][lane], state.hist[1][lane], state.hist[2][lane]};
    const LaneConstants<double> k = laneOf (constantsOf (state), lane);
    bool brokeDown = false;
    // Grid-cathode and plate-cathode voltages are carried along and updated by their own steps,
    // not recomputed from v.
    double px = v[0] - v[2], py = v[1] - v[2];
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        const auto it = iterateIn<shortChain, double, bool> (grid, plate, v, px, py, pv, hist, x, state.supply[lane],
                                                             state.gs[lane], state.gp[lane], state.gk[lane],
                                                             state.gl[lane], state.gGP[lane], state.gK[lane],
                                                             state.gC[lane], k);
        if (it.failed)
        {
            brokeDown = true;
            break;
        }
        // The candidate is checked in full before v takes it, so a non-finite step ends the solve
        // as a breakdown.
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
        // The step is applied before the test, so the accepted voltages include the last
        // correction. Every node must move by at most 1e-6. Reaching 100 iterations is not a
        // breakdown: the last iterate is kept.
        bool converged = true;
        for (int k = 0; k < 4; ++k)
        {
            v[k] = next[k];
            converged = converged && magnitude (it.step[k]) <= 1e-6;
        }
        px -= it.dpx;
        py -= it.dpy;
        if (converged)
            break;
    }
    if (brokeDown)
    {
        // DynamicTriodeStage's hold: a second breakdown from a held state with a finite input
        // returns to rest.
        if (state.holding[lane] != 0 && std::isfinite (x))
            resetLane (lane);
        else
            for (int k = 0; k < 4; ++k)
                state.beforePrevious[k][lane] = state.previous[k][lane];
        // Set after resetLane, which clears it, so the lane stays marked as held until a solve
        // succeeds. The output is the held or rest load voltage.
        state.holding[lane] = -1;
        return state.scale[lane] * state.previous[3][lane];
    }
    state.holding[lane] = 0;
    // Trapezoidal update: new current is G times the voltage change minus the old current. With G
    // 0.096, a 0.01 V change from zero history gives 0.00096 A. pv and hist are copies, so the
    // order of these writes does not matter.
    state.hist[0][lane] = state.gGP[lane] * ((v[0] - v[1]) - (pv[0] - pv[1])) - hist[0];
    state.hist[1][lane] = state.gK[lane] * (v[2] - pv[2]) - hist[1];
    state.hist[2][lane] = state.gC[lane] * ((v[1] - v[3]) - (pv[1] - pv[3])) - hist[2];
    for (int k = 0; k < 4; ++k)
    {
        state.beforePrevious[k][lane] = pv[k];
        state.previous[k][lane] = v[k];
    }
    return state.scale[lane] * v[3];
}

void LeadTriodeLanes::process (unsigned laneMask, const double* x, double* y) noexcept
{
    // In: the lanes to run; out: those that broke down.
    Mask broken = {(laneMask & 1u) != 0 ? -1LL : 0LL, (laneMask & 2u) != 0 ? -1LL : 0LL,
                   (laneMask & 4u) != 0 ? -1LL : 0LL, 0LL};
    const bool shortChain = arithmetic == Arithmetic::shortChain;
    if (build == Build::avx512)
        stepLeadTriodeLanesAvx512 (state, grid, plate, x, broken, y, shortChain);
    else if (build == Build::avx)
        stepLeadTriodeLanesAvx (state, grid, plate, x, broken, y, shortChain);
    else if (shortChain)
        broken = step<true> (state, constantsOf (state), grid, plate, x, broken, y);
    else
        broken = step<false> (state, constantsOf (state), grid, plate, x, broken, y);
    // processLane starts from the stored state, so a broken lane must come back with its state
    // from before this sample.
    for (int i = 0; i < laneCount; ++i)
        if (broken[i] != 0)
            y[i] = processLane (i, x[i]);
}
void LeadTriodeLanes::processRun (const double* const in[laneCount], const int count[laneCount],
                                  double* const out[laneCount]) noexcept
{
    // The longest count sets the length; shorter lanes drop out earlier.
    const int end =
        count[0] > count[1] ? (count[0] > count[2] ? count[0] : count[2]) : (count[1] > count[2] ? count[1] : count[2]);
    const bool shortChain = arithmetic == Arithmetic::shortChain;
    for (int j = 0; j < end; ++j)
    {
        Mask broken;
        if (build == Build::avx512)
            j = runLeadTriodeLanesAvx512 (state, grid, plate, in, count, out, j, end, broken, shortChain);
        else if (build == Build::avx)
            j = runLeadTriodeLanesAvx (state, grid, plate, in, count, out, j, end, broken, shortChain);
        else if (shortChain)
            j = run<true> (state, grid, plate, in, count, out, j, end, broken);
        else
            j = run<false> (state, grid, plate, in, count, out, j, end, broken);
        // Tested first because broken is only read after an early stop.
        if (j >= end)
            break;
        // If lane 1 breaks down at sample 10, the run returns 10, lane 1 alone is redone there,
        // and the loop resumes at 11. Sample j of the unmarked lanes must already be done.
        for (int i = 0; i < laneCount; ++i)
            if (broken[i] != 0)
                out[i][j] = processLane (i, in[i][j]);
    }
}
} // namespace VantorLib

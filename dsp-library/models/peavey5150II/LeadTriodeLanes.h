#pragma once

#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/models/peavey5150II/LeadTriodeKernel.h"
#include "dsp-library/triode/DynamicTriodeStage.h"

namespace VantorLib
{
// The lead channel's three solved triode stages as lanes of one Newton solve: the same node equations,
// laws, prediction, stopping rule and breakdown handling as DynamicTriodeStage. In the stage's own
// arithmetic (the default) every operation is the stage's, so every lane's output is bit-identical to
// that stage's; the short-chain arithmetic reaches the same solution to rounding sooner (Arithmetic,
// below). The model runs the lanes one sample apart
// (stage 1 at sample n, stage 2 at n - 1, stage 4 at n - 2), which makes them independent; each lane
// converges on its own and the solve runs until the last one has. A lane whose step breaks down is
// redone alone by the scalar path, which carries the stage's hold-and-recover rule.
//
// The four-lane solve has a baseline (SSE2), an AVX and an AVX-512 build, chosen at run time.
// The laws are the quadratic-to-linear grid law and the Vantor plate law of the tube record, inlined.
// Real time: construction only copies values; process, reset and setSampleRate are wait-free and
// allocation-free (one thread, the owner's).
class LeadTriodeLanes
{
public:
    static constexpr int laneCount = 3;
    using NodeVoltages = DynamicTriodeStage::NodeVoltages;

    // circuits: the ten values of each stage (those DynamicTriodeStage takes); every lane's output
    // scaling is on unless outputScaling is false (then each lane returns its load-node voltage).
    LeadTriodeLanes (const TriodeTubeModel& tube, const double* const circuits[laneCount], double sampleRate,
                     bool outputScaling = true);
    // The same with a tube record per lane: each lane keeps its tube's plate resistance and grid-plate
    // capacitance; the laws must be the same in every lane (they are one set of the solve), else
    // construction throws std::invalid_argument.
    LeadTriodeLanes (const TriodeTubeModel* const tubes[laneCount], const double* const circuits[laneCount],
                     double sampleRate, bool outputScaling = true);

    void setSampleRate (double rate) noexcept;
    // The lane's rest state (grid, plate, cathode, load), made current: as setInitialState with apply.
    void setInitialState (int lane, const double state[4]) noexcept;
    void reset() noexcept;

    // One sample for every lane whose bit is set in laneMask: y[lane] from x[lane].
    void process (unsigned laneMask, const double* x, double* y) noexcept;
    // A run of samples: lane i takes samples 0 .. count[i] - 1 of in[i] into out[i], the lanes'
    // step j together (as process with the lanes whose count exceeds j).
    void processRun (const double* const in[laneCount], const int count[laneCount],
                     double* const out[laneCount]) noexcept;
    // One sample of one lane alone (the reference path).
    double processLane (int lane, double x) noexcept;

    NodeVoltages getState (int lane) const noexcept;
    // The builds of the four-lane solve; all give the same bits.
    enum class Build
    {
        baseline, // SSE2
        avx,
        avx512 // F, VL and DQ
    };
    // The widest build up to wanted that the processor has (construction takes the widest); returns it.
    Build useBuild (Build wanted) noexcept;
    Build getBuild() const noexcept { return build; }

    // How each iteration is evaluated: asStage, DynamicTriodeStage's operations in its order (every
    // lane bit-identical to that stage; the default), or shortChain, the same equations and Jacobian
    // reassociated so that one iterate follows the last sooner (the same solution to rounding, about
    // 1e-12 relative; the stopping rule is the same). Set before processing, not during a run.
    enum class Arithmetic
    {
        asStage,
        shortChain
    };
    void useArithmetic (Arithmetic a) noexcept { arithmetic = a; }
    Arithmetic getArithmetic() const noexcept { return arithmetic; }

private:
    void construct (const TriodeTubeModel* const tubes[laneCount], const double* const circuits[laneCount], double rate,
                bool outputScaling);
    void resetLane (int lane) noexcept;
    template<bool shortChain>
    double solveLane (int lane, double x) noexcept;

    LeadTriodeKernel::State state{};
    double rest[laneCount][4]{};
    double capacitances[laneCount][3]{}; // grid-plate, cathode, coupling
    // Grid law: a2, a1, i0, knee, slope, knee current; plate law: mu, k1, vKnee, k0, c0, k2.
    double grid[6];
    double plate[6];
    double sampleRate = 0.0;
    Build build = Build::baseline;
    Arithmetic arithmetic = Arithmetic::asStage;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/devices/TriodeTubeModel.h"

#include <cstdint>

namespace VantorLib
{
// The clean channel's preamp as two nodal circuits, each solved per sample by damped Newton iteration
// with trapezoidal capacitor companions (conductance 2 C fs, history = its current at the last
// solution), started from the extrapolation 2 y - z. Attempts of 10, 19 and 37 iterations at step
// scales 1, 0.72, 0.5184 restart from the previous solution; a sample whose steps never all fall to
// the tolerance returns the circuit to rest with cleared histories and yields the rest output.
// Resistances are held as conductances. A capacitance of 0 carries no current and keeps no history.
// Real time: no allocation, no locks; the records are written between samples only.
//
// CleanInputCircuit nodes: plate1, cathode1, stackInput, trebleTop, trebleWiper, bassTop, slopeNode,
// midTop, grid2, plate2, cathode2, loadNode (output: grid2). CleanOutputCircuit nodes: plate2,
// cathode2, coupled2, volumeTop, volumeWiper, followerGrid, followerCathode, followerLoad (output:
// followerCathode, about 191.49 V at rest).
template<int Nodes, int Values, int Capacitors>
struct CleanCircuit
{
    static constexpr int nodeCount = Nodes;
    static constexpr int valueCount = Values;
    static constexpr int capacitorCount = Capacitors;

    const TriodeTubeModel* tubeA = nullptr;
    const TriodeTubeModel* tubeB = nullptr;
    float sampleRate = 44100.0f;
    double values[Values]{};
    double restState[Nodes]{};
    double input = 0.0, previousInput = 0.0;
    double estimate[Nodes]{}, previous[Nodes]{}, beforePrevious[Nodes]{};
    double histories[Capacitors]{};
    double solution[Nodes]{};
    int32_t outputTap = 0;
    double stepFactor = 0.72;
    int32_t iterationLimit = 9;
    float tolerance = 0.001f;
    // Iterations of the last solve (67 after a failure).
    int32_t lastIterations = 0;

    // Rest state in y and z, zero inputs, histories and solution.
    void reset() noexcept
    {
        for (int n = 0; n < Nodes; ++n)
        {
            previous[n] = beforePrevious[n] = restState[n];
            solution[n] = 0.0;
        }
        input = previousInput = 0.0;
        for (auto& h : histories)
            h = 0.0;
    }
};

struct CleanInputCircuit : CleanCircuit<12, 27, 12>
{
    enum Value
    {
        supply1,
        supply2,
        plateConductance1,
        plateCapacitance1,
        gridPlateCapacitance1,
        couplingCapacitance,
        cathodeConductance1,
        cathodeCapacitance1,
        slopeConductance,
        leakConductance,
        trebleCapacitance,
        trebleUpperConductance,
        gainUpperConductance,
        trebleLowerConductance,
        brightCapacitance,
        bassCapacitance,
        bassConductance,
        midCapacitance,
        midConductance,
        gainLowerConductance,
        gridPlateCapacitance2,
        plateConductance2,
        plateCapacitance2,
        outputCapacitance,
        cathodeConductance2,
        cathodeCapacitance2,
        loadConductance
    };
    // The constructor's values and rest state, then reset.
    CleanInputCircuit (const TriodeTubeModel* tube, float rate) noexcept;
};

struct CleanOutputCircuit : CleanCircuit<8, 18, 7>
{
    enum Value
    {
        supply1,
        supply2,
        plateConductance,
        plateCapacitance,
        gridPlateCapacitance,
        couplingCapacitance,
        cathodeConductance,
        cathodeCapacitance,
        brightConductance,
        brightCapacitance,
        volumeUpperConductance,
        volumeLowerConductance,
        followerCouplingCapacitance,
        dividerUpperConductance,
        dividerLowerConductance,
        followerCathodeConductance,
        followerOutputCapacitance,
        loadConductance
    };
    CleanOutputCircuit (const TriodeTubeModel* tube, float rate) noexcept;
};

// One sample: tube A's grid voltage in, grid2 (input circuit) or followerCathode (output circuit) out.
// The laws inline and the nodal sums over the entries the netlist can make non-zero.
double solveCleanInputSample (CleanInputCircuit& circuit, double grid) noexcept;
double solveCleanOutputSample (CleanOutputCircuit& circuit, double grid) noexcept;
// count samples in (grid and out may be the same array), each solved as the functions above do, the
// circuit's values and rate held for the block (the matrix part is formed once). Returns the iterations.
std::int64_t solveCleanInputBlock (CleanInputCircuit& circuit, const double* grid, double* out, int count) noexcept;
std::int64_t solveCleanOutputBlock (CleanOutputCircuit& circuit, const double* grid, double* out, int count) noexcept;
// Both circuits over count samples, the output circuit taking the input circuit's output: the same
// values and iterations as solveCleanInputBlock then solveCleanOutputBlock, with the two solves of a
// sample in one loop so the processor overlaps the two circuits' chains (in and out may be the same
// array). Returns the two circuits' iterations. build pins one build of the solve (tests; all give the
// same values bit for bit); one the processor cannot run falls back to its best.
enum class CleanSolveBuild : int32_t
{
    automatic,
    baseline,
    avx,
    avx512
};
std::int64_t solveCleanBlock (CleanInputCircuit& input, CleanOutputCircuit& output, const double* grid, double* out,
                              int count, CleanSolveBuild build = CleanSolveBuild::automatic) noexcept;
// Whether this processor runs the build (automatic and baseline always).
bool cleanSolveBuildRuns (CleanSolveBuild build) noexcept;
// The same through the laws' virtual calls and dense sums: the reference the inline solves agree with
// to rounding, and the path for laws the inline solve does not know.
double solveCleanInputSampleReference (CleanInputCircuit& circuit, double grid) noexcept;
double solveCleanOutputSampleReference (CleanOutputCircuit& circuit, double grid) noexcept;
} // namespace VantorLib

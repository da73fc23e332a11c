#pragma once

#include "dsp-library/devices/DiodeClipperStage.h"
#include "dsp-library/devices/VectorizedTriodeTubeModel.h"

#include <cstdint>

namespace VantorLib
{
// The crunch and lead preamp, five triodes in a chain, cut into four overlapping two-triode windows
// that are solved together as the four lanes of one Newton solve (lane k's triode A is lane k-1's
// triode B; lane k's input is lane k-1's gridB of the previous sample, so the lanes form a pipeline one
// sample apart). Nodes of a window, in order: plateA, cathodeA, coupledA, potTop, potWiper, gridB,
// plateB, cathodeB, bypassB, loadB; gridA is the driven lane input. Trapezoidal capacitor companions,
// extrapolated start, attempts of 10, 19 and 37 iterations at step scales 1, 0.72, 0.5184, one
// convergence test over every node of every lane. A failed sample returns the record to rest and
// leaves the rest voltages in `solution`, so the chain hears no step.
// Real time: no allocation, no locks; the record is written between samples only.
struct alignas (32) LeadLanes
{
    double v[4];
};

// The inline solve's law constants, lane-wise: the Vantor plate law V2 (mu, k1, vKnee, k0, c0) and the
// quadratic-to-linear grid law (a2, a1, i0, uKnee, with its knee's slope and current).
struct LeadLawLanes
{
    LeadLanes mu, k1, vKnee, k0, c0, a2, a1, i0, uKnee, slope, iKnee;
};

struct LeadPreampCircuit
{
    static constexpr int nodeCount = 10;
    static constexpr int componentCount = 27;
    static constexpr int capacitorCount = 12;

    const VectorizedTriodeTubeModel* tubeA = nullptr;
    const VectorizedTriodeTubeModel* tubeB = nullptr;
    float sampleRate = 44100.0f;

    LeadLanes supplyA{}, supplyB{}, plateLoadConductanceA{}, plateShuntCapacitanceA{}, gridPlateCapacitanceA{},
        couplingConductanceA{}, couplingCapacitanceA{}, cathodeConductanceA{}, cathodeCapacitanceA{},
        coupledLeakConductance{}, seriesConductance{}, seriesCapacitance{}, gainUpperConductance{},
        potTopLeakConductance{}, gainUpperCapacitance{}, gridStopperConductanceB{}, gainLowerConductance{},
        gridPlateCapacitanceB{}, gridShuntCapacitanceB{}, plateLoadConductanceB{}, plateShuntCapacitanceB{},
        outputCapacitanceB{}, cathodeConductanceB{}, cathodeCapacitanceB{}, bypassConductanceB{}, bypassCapacitanceB{},
        loadConductanceB{};

    LeadLanes restState[nodeCount]{};
    LeadLanes previousInput{};
    LeadLanes estimate[nodeCount]{}, previous[nodeCount]{}, beforePrevious[nodeCount]{};
    LeadLanes histories[capacitorCount]{};
    double laneInputs[4]{};
    LeadLanes solution[nodeCount]{};
    int32_t inputTaps[3] = {5, 5, 5};
    int32_t outputTap = 7;
    LeadLanes stepFactor{{0.72, 0.72, 0.72, 0.72}};
    int32_t iterationLimit = 9;
    float tolerance = 0.001f;
    // Iterations of the last solve (67 after a failure).
    int32_t lastIterations = 0;
    // Tube A's and B's law constants, read again whenever a law pointer changes (laws are immutable);
    // lawsInline is false for laws the inline solve does not know, which then take the generic solve.
    LeadLawLanes laws[2]{};
    const void* lawKeys[4]{};
    bool lawsInline = false;
    // Which build of the inline solve runs: the processor's best (automatic) or one pinned (tests).
    enum class Build : int32_t
    {
        automatic,
        baseline,
        avx,
        avx512
    } build = Build::automatic;

    // The circuit of the custom amp's crunch/lead channel at rest (Lead Gain's legs at 450k / 50k).
    LeadPreampCircuit (const VectorizedTriodeTubeModel* tube, float rate) noexcept;

    // One lane's 27 values in component order: supplyA, plate load A, cathode resistor A, plate shunt A,
    // grid-plate A, cathode capacitor A, coupling resistor A, coupling capacitor A, coupled leak, series
    // resistor, pot-top leak, gain upper, gain lower, series capacitor, gain upper capacitor, grid shunt B,
    // grid stopper B, supplyB, plate load B, cathode resistor B, plate shunt B, grid-plate B, cathode
    // capacitor B, output capacitor B, load B, bypass resistor B, bypass capacitor B. Resistances in
    // ohms (held as conductances, above 1e8 as open), capacitances in farads, supplies in volts.
    void setLaneComponents (int lane, const double (&components)[componentCount]) noexcept;
    void setLaneRestState (int lane, const double (&rest)[nodeCount], bool resetNow) noexcept;
    // y and z at rest; inputs, histories and solution 0. Circuit values, rate and settings stay.
    void reset() noexcept;
};

// One sample into lane 0; all four lanes solved, node voltages left in `solution`. The laws inline
// and the lanes as one vector (AVX where the processor has it).
void solveLeadPreampSample (LeadPreampCircuit& circuit, double sample) noexcept;
// The same through the laws' virtual calls and a generic elimination in node order: the reference the
// inline solve agrees with to rounding, and the path for laws the inline solve does not know.
void solveLeadPreampSampleReference (LeadPreampCircuit& circuit, double sample) noexcept;
// count samples in (in and out may be the same array): each solved as solveLeadPreampSample does, handed
// over as handOverLeadLanes does, the output written to out; the circuit's values, laws and settings
// held for the block (the part of the solve they alone decide is formed once; the samples' state kept
// outside the record and written back at the block's end, the record then bit for bit as the
// per-sample calls leave it). Returns the iterations.
std::int64_t solveLeadPreampBlock (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept;
// Independent work for the lead solve's loop: samples[i] = clipper->processSample (samples[i]) for
// i < count, sample i run just before the circuit's sample i, so the processor overlaps the two
// dependent chains. The samples must not overlap the solve's in or out.
struct LeadSideClip
{
    DiodeClipperStage* clipper = nullptr;
    double* samples = nullptr;
    int count = 0;
};
// solveLeadPreampBlock with the side job run in its loop (the job's samples that the block's count
// does not reach are run after it); the same circuit values and iterations as without.
std::int64_t solveLeadPreampBlock (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                   const LeadSideClip& side) noexcept;
// The caller's hand-over after each sample: lane k's next input from lane k-1's gridB (through
// single precision); returns the preamp output, lane 3's cathodeB.
double handOverLeadLanes (LeadPreampCircuit& circuit) noexcept;
} // namespace VantorLib

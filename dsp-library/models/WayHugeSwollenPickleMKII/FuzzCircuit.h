#pragma once

#include "dsp-library/devices/ShockleyAntiparallelDiodesCurrentModel.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTModel.h"

#include <cstdint>

namespace VantorLib
{
// The fuzz pedal's gain circuit: three common-emitter transistor stages, the first into the Sustain
// divider, the second and third with antiparallel diode pairs in their collector-to-base feedback
// (two paths switched by Clip, one through the Crunch resistor). Capacitors are trapezoidal
// companions; each sample solves the 13 unknown node voltages by a damped Newton iteration with
// restarts from the previous sample (step scales 1, 0.72, 0.5184, 0.373248); a sample that never
// converges, or a circuit stuck silent under a live input, restarts from the stored operating point
// and gives 0. Volts, amperes, ohms, farads; double precision.
//
// Components are stored as voltages, farads and conductances (0 for more than 1e8 ohm); the seven
// nodes that join one capacitor and one resistor follow linearly from their neighbours and are
// eliminated, so each iteration solves a 13 x 13 system, banded four either side of the diagonal in
// the node order; its linear part is kept between samples until a component or the rate changes.
//
// Real time: a plain record; solveSample and resetToOperatingPoint never allocate, lock or wait.
// Only the audio thread calls them; component changes must reach it between samples (the owner
// copies them in at the start of a block).
struct FuzzCircuit
{
    static constexpr int numNodes = 20;
    static constexpr int numComponents = 37;
    static constexpr int numCapacitors = 13;
    static constexpr int numUnknowns = 13;
    static constexpr int numInternal = 7;

    // Loads the component table, operating point and device laws and zeroes the histories.
    void initialise (float rate) noexcept;
    // Inputs to 0, node histories to the operating point, capacitor histories and voltages zeroed;
    // iterationCount keeps its value.
    void resetToOperatingPoint() noexcept;
    // One input sample (V) in, node 19 (V) out; 0 when the sample fails or the circuit was stuck.
    double solveSample (double x) noexcept;

    static double conductanceOf (double ohms) noexcept { return ohms > 1e8 ? 0.0 : 1.0 / ohms; }

    // Constructed component values (ohm, farad, volt) and the rest voltages of the 20 nodes.
    static const double componentTable[numComponents];
    static const bool isResistance[numComponents];
    static const double restVoltages[numNodes];

    const BJTModel* transistors[3]{};
    const ShockleyAntiparallelDiodesCurrentModel* diodePairs[3]{};
    float sampleRate = 48000.0f;
    double components[numComponents]{};
    double operatingPoint[numNodes]{};
    double inputHistory[3]{};          // current, previous, before-previous
    double nodeHistory[numNodes][3]{}; // the same per node
    double capacitorHistory[numCapacitors]{};
    double nodeVoltages[numNodes]{};
    std::int32_t outputNode = 19;
    double iterationCount = 0.0;
    double stepScale = 0.72;
    std::int32_t iterationBudget = 20;
    float tolerance = 0.001f;

    // The linear part of the node equations for the components and rate it was made from.
    struct LinearPart
    {
        float sampleRate = -1.0f;
        double components[numComponents]{};
        double J0[numUnknowns][numUnknowns]{};
        double J0band[numUnknowns][9]{}; // the band of J0, four either side
        double supplyCurrent[numUnknowns]{};
        double inputConductance[numUnknowns]{};
        double gc[numCapacitors]{};
        double seriesShare[numInternal]{};
    };
    LinearPart linear;
    bool linearPartIsCurrent() const noexcept;
    void prepareLinearPart() noexcept;

    // Diagnostics for tests and benchmarks: iterations and failed samples since initialise.
    std::uint64_t totalIterations = 0;
    std::uint64_t failedSamples = 0;
};
} // namespace VantorLib

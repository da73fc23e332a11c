#pragma once

#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/TriodeStageCircuit.h"

namespace VantorLib
{
// A common-cathode triode stage solved every sample: grid, plate, cathode and load node by
// Newton's method, with the grid-plate, cathode bypass and output coupling capacitors as
// trapezoidal companions (so no separate coupling high-pass). Nothing allocates after
// construction; every operation is wait-free; the owner serialises all calls.
//
// Circuit values (10): those of TriodeStageCircuit, of which it uses supplyVoltage (0),
// sourceResistance (1), plateResistance (2), cathodeResistance (3), plateLoadResistance (4) and
// couplingCapacitance (7), then cathodeCapacitance (9).
class DynamicTriodeStage : private TriodeStageCircuit
{
public:
    // Node voltages in the order grid, plate, cathode, load.
    struct NodeVoltages
    {
        double grid, plate, cathode, load;
    };

    DynamicTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    void setSampleRate (double newSampleRate) noexcept;
    void reset() noexcept;
    void setOutputScaling (bool enabled) noexcept;
    double getParallelResistance() const noexcept { return parallelResistance; }
    // state: grid, plate, cathode, load (V). With apply the stage also starts from it now.
    void setInitialState (const double state[4], bool apply) noexcept;

    // x: open-circuit voltage of the source driving the grid (V); returns outputScale times the
    // load-node voltage (V). A sample whose iteration breaks down (non-finite step) holds the
    // previous state instead of carrying it on; a finite input that breaks down again from the
    // held state returns the stage to its rest state.
    double processSample (double x) noexcept;

    const NodeVoltages& getState() const noexcept { return previous; }
    const NodeVoltages& getRestState() const noexcept { return restState; }
    double getOutputScale() const noexcept { return outputScale; }
    // Newton iterations the last sample took (1 to 100).
    int getLastIterationCount() const noexcept { return lastIterations; }

private:
    const TriodeTubeModel* tube;
    double sampleRate = 0.0, samplePeriod = 0.0;
    double cathodeCapacitance = 0.0, gridPlateCapacitance = 0.0;
    double parallelResistance = 0.0;
    double outputScale = 1.0;
    NodeVoltages previous{}, beforePrevious{};
    double gridPlateCurrent = 0.0, cathodeCapacitorCurrent = 0.0, couplingCurrent = 0.0;
    NodeVoltages restState{};
    int lastIterations = 0;
    bool holding = false; // the last sample broke down and held its state
};
} // namespace VantorLib

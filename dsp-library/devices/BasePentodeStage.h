#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/PentodeOperatingPoint.h"
#include "dsp-library/devices/PentodeTubeModel.h"

namespace VantorLib
{
// One output pentode: grid driven through a grid resistor, screen and plate fed through their
// resistors, cathode to ground through a resistor. Solves its operating points by Newton's
// method on the four node equations. Construction and the solvers run off the audio thread;
// setSampleRate and reset are wait-free.
class BasePentodeStage
{
public:
    static constexpr int circuitSize = 11;
    static constexpr int maxIterations = 100;
    static constexpr double tolerance = 1e-6;
    static constexpr double restDrive = -45.0;

    // circuit: plateSupply, screenSupply, gridResistance, screenResistance, plateLoad,
    // cathodeResistance, acPlateLoad, acCathodeResistance, millerCapacitance, two spare values.
    BasePentodeStage (const PentodeTubeModel* tubeModel, const double* circuit, double sampleRate);
    virtual ~BasePentodeStage() = default;
    BasePentodeStage (const BasePentodeStage&) = delete;
    BasePentodeStage& operator= (const BasePentodeStage&) = delete;

    virtual void setSampleRate (double rate) noexcept;
    virtual void reset() noexcept;
    virtual double getOutputImpedance() const noexcept { return 0.0; }
    virtual double getInputCapacitance() const noexcept { return inputCapacitance; }
    virtual void onReset() noexcept {}

    // DC solve at the drive, warm-started from and written to p. Returns false, leaving the
    // last finite iterate in p, when an iterate stops being a number; otherwise true, even if
    // the iteration limit ended the solve.
    bool solveOperatingPoint (double drive, PentodeOperatingPoint& p) const noexcept;
    // The same with the AC loads to the rest point at plate and cathode; iG is returned
    // through gridCurrent.
    bool solveLoadedOperatingPoint (double drive, PentodeOperatingPoint& p, double& gridCurrent) const noexcept;

    const PentodeOperatingPoint& getRestPoint() const noexcept { return restPoint; }
    const PentodeTubeModel* getTubeModel() const noexcept { return tubeModel; }
    double getVoltageGain() const noexcept { return voltageGain; }
    double getOutputScale() const noexcept { return outputScale; }
    double getSampleRate() const noexcept { return sampleRate; }
    const CouplingHighPass& getCouplingFilter() const noexcept { return couplingFilter; }

protected:
    bool solve (double drive, PentodeOperatingPoint& p, bool loaded) const noexcept;

    double sampleRate, invSampleRate;
    double plateSupply, screenSupply;
    double gridResistance, invGridResistance;
    double screenResistance, invScreenResistance;
    double plateLoad, invPlateLoad;
    double cathodeResistance, invCathodeResistance;
    double acPlateLoad, invAcPlateLoad;
    double acCathodeResistance, invAcCathodeResistance;
    double millerCapacitance, invMillerCapacitance;
    double spare1, invSpare1, spare2, invSpare2;
    double inputCapacitance = 0.0, invInputCapacitance = 0.0, voltageGain = 0.0, outputScale = 1.0;
    const PentodeTubeModel* tubeModel;
    PentodeOperatingPoint restPoint{};
    PentodeOperatingPoint sweepDown{}, sweepUp{};
    CouplingHighPass couplingFilter;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/triode/BaseTriodeStage.h"
#include "dsp-library/triode/TriodeModelODESolver.h"

namespace VantorLib
{
// A triode stage whose cathode resistor is (partly) bypassed by a capacitor: the cathode
// voltage is per-sample state, the plate current a curve over the grid-cathode voltage
// tabulated at construction (allocates). Per sample wait-free; one thread at a time.
// Circuit values: those of BaseTriodeStage, then cathodeCapacitance.
class BaseBypassedCathodeTriodeStage : public BaseTriodeStage, public TriodeModelODESolver
{
public:
    const TransferCurve& getPlateCurrentCurve() const noexcept { return *plateCurrentCurve; }
    const OperatingPoint& getSweepLowPoint() const noexcept { return sweepLowPoint; }
    const OperatingPoint& getSweepHighPoint() const noexcept { return sweepHighPoint; }

    // Loaded operating point at grid-cathode voltage d; on failure p is left as it was.
    bool solveAtGridCathodeVoltage (double d, OperatingPoint& p) const noexcept;

protected:
    BaseBypassedCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    // Walks from start in steps until the plate voltage repeats; returns the last input solved.
    double sweepGridCathodeVoltage (double start, OperatingPoint& p, double step) const noexcept;
    void tabulate (double lo, double hi, double step);

    // Grid node, plate current and state bookkeeping of one sample; returns the plate current
    // and leaves the grid current in gridCurrentOut.
    double gridAndPlateCurrents (double x, double& gridCurrentOut) noexcept
    {
        double vG = x;
        const double vK = state.cathodeVoltage;
        const double ig = tube->gridLaw->solveGridVoltage (vG, vK, sourceResistance, sourceConductance);
        const double ip = plateCurrentCurve->evaluate (vG - vK);
        state.gridCurrent = ig;
        state.plateCurrent = ip;
        state.gridVoltage = vG;
        gridCurrentOut = ig;
        return ip;
    }

    // Cathode step and load line; a non-finite step keeps the old cathode voltage.
    double finishSample (double ip, double newCathodeVoltage) noexcept
    {
        if (std::isfinite (newCathodeVoltage))
            state.cathodeVoltage = newCathodeVoltage;
        return outputOf (ip / loadedSlope + loadedCutoffPlateCathodeVoltage + state.cathodeVoltage);
    }
};
} // namespace VantorLib

#pragma once

#include "dsp-library/triode/BaseBypassedCathodeTriodeStage.h"

namespace VantorLib
{
// Common-cathode triode with its whole cathode resistor bypassed by a capacitor (10 circuit
// values). Construction solves and tabulates (allocates, not for the audio thread);
// processSample, setSampleRate and reset are wait-free and allocation-free.
class FullyBypassedCathodeTriodeStage : public BaseBypassedCathodeTriodeStage
{
public:
    FullyBypassedCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);
    ~FullyBypassedCathodeTriodeStage() override = default;

    // x: open-circuit voltage of the source driving the grid (V); returns the output (V).
    double processSample (double x) noexcept
    {
        double ig;
        const double ip = gridAndPlateCurrents (x, ig);
        const double vK = state.cathodeVoltage;
        return finishSample (ip, vK + samplePeriod * (ig + ip - vK / cathodeResistance) / cathodeCapacitance);
    }

protected:
    void computeGain() override;
    void computeOutputResistance() override;
};
} // namespace VantorLib

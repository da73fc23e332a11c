#pragma once

#include "dsp-library/triode/BaseBypassedCathodeTriodeStage.h"

namespace VantorLib
{
// Common-cathode triode whose cathode resistor is two resistors in series, the capacitor across
// the lower one (12 circuit values: those of the fully bypassed stage, then the bypassed and the
// unbypassed part). Construction allocates; processSample, setSampleRate and reset are
// wait-free and allocation-free.
class HalfBypassedCathodeTriodeStage : public BaseBypassedCathodeTriodeStage
{
public:
    HalfBypassedCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);
    ~HalfBypassedCathodeTriodeStage() override = default;

    double processSample (double x) noexcept
    {
        double ig;
        const double ip = gridAndPlateCurrents (x, ig);
        const double vK = state.cathodeVoltage;
        const double charge = (1.0 + unbypassedCathodeResistance / bypassedCathodeResistance) * (ig + ip) -
                              vK / bypassedCathodeResistance;
        return finishSample (ip, vK + samplePeriod * charge / cathodeCapacitance);
    }

protected:
    void computeGain() override;
    void computeOutputResistance() override;

    double bypassedCathodeResistance = 0.0, bypassedCathodeConductance = 0.0;
    double unbypassedCathodeResistance = 0.0, unbypassedCathodeConductance = 0.0;
};
} // namespace VantorLib

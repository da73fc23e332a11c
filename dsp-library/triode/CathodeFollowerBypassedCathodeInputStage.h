#pragma once

#include "dsp-library/triode/BaseCathodeFollowerCoupledStage.h"
#include "dsp-library/triode/TriodeModelODESolver.h"

namespace VantorLib
{
// A gain triode with bypassed cathode driving a cathode follower (20 circuit values; entry 9 is
// the bypass capacitor). The first cathode voltage is per-sample state; the follower's output
// and the first plate current are curves over the first grid-cathode voltage. Construction
// solves and tabulates (allocates, not for the audio thread); processSample, setSampleRate and
// reset are wait-free and allocation-free.
class CathodeFollowerBypassedCathodeInputStage : public BaseCathodeFollowerCoupledStage, public TriodeModelODESolver
{
public:
    CathodeFollowerBypassedCathodeInputStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);
    ~CathodeFollowerBypassedCathodeInputStage() override = default;

    // x: open-circuit voltage of the source driving the first grid (V); returns the output (V).
    double processSample (double x) noexcept
    {
        const double vK1 = state.cathodeVoltage1;
        double vG1 = x;
        const double ig1 = tube->gridLaw->solveGridVoltage (vG1, vK1, sourceResistance[0], sourceConductance[0]);
        state.gridCurrent1 = ig1;
        const double ip1 = plateCurrentCurve->evaluate (vG1 - vK1);
        state.plateCurrent1 = ip1;
        state.gridVoltage1 = vG1;
        const double next = vK1 + samplePeriod * (ig1 + ip1 - vK1 / cathodeResistance[0]) / cathodeCapacitance;
        if (std::isfinite (next))
            state.cathodeVoltage1 = next;
        return outputOf (outputCurve->evaluate (vG1 - state.cathodeVoltage1));
    }

    // Loaded point of the pair at first grid-cathode voltage d; on failure p is left as it was.
    bool solveAtGridCathodeVoltage (double d, CoupledOperatingPoint& p) const noexcept;

    const TransferCurve& getOutputCurve() const noexcept { return *outputCurve; }
    const TransferCurve& getPlateCurrentCurve() const noexcept { return *plateCurrentCurve; }

protected:
    void computeGain() override;
    void computeInputCapacitance() override;
    void computeOutputResistance() override;
};
} // namespace VantorLib

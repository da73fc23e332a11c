#pragma once

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/BaseCathodeFollowerCoupledStage.h"

#include <memory>

namespace VantorLib
{
// A gain triode with unbypassed cathode driving a cathode follower, as one curve from source
// voltage to the follower's cathode voltage (20 circuit values). Construction solves and
// tabulates (allocates, not for the audio thread); processSample, setSampleRate and reset are
// wait-free and allocation-free.
class CathodeFollowerUnbypassedCathodeInputStage : public BaseCathodeFollowerCoupledStage
{
public:
    CathodeFollowerUnbypassedCathodeInputStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate,
                                                bool precomputeCurve);
    ~CathodeFollowerUnbypassedCathodeInputStage() override = default;

    // x: open-circuit voltage of the source driving the first grid (V); returns the output (V).
    // Without a curve the stage holds its rest output.
    double processSample (double x) noexcept
    {
        return outputOf (transferCurve != nullptr ? transferCurve->evaluate (x) : restPoint.cathodeVoltage2);
    }

    const TransferCurve* getTransferCurve() const noexcept { return transferCurve.get(); }

protected:
    void computeGain() override;
    void computeInputCapacitance() override;
    void computeOutputResistance() override;

private:
    std::unique_ptr<TransferCurve> transferCurve;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/BaseCathodyneStage.h"

#include <memory>

namespace VantorLib
{
// The split-load phase inverter as one curve from source voltage to the chosen node's voltage
// (13 circuit values). Construction solves and tabulates (allocates, not for the audio thread);
// processSample, setSampleRate and reset are wait-free and allocation-free.
class CathodyneStage : public BaseCathodyneStage
{
public:
    CathodyneStage (const TriodeTubeModel* tube, const double* circuit, int outputNode, double sampleRate);
    ~CathodyneStage() override = default;

    // x: open-circuit voltage of the source driving the grid (V); returns the output (V).
    double processSample (double x) noexcept { return outputOf (transferCurve->evaluate (x)); }

    const TransferCurve& getTransferCurve() const noexcept { return *transferCurve; }

protected:
    void computeGain() override;
    void computeInputCapacitance() override;
    void computeOutputResistance() override;

private:
    // One sweep from 0 V in the given direction; ends where the junction voltage repeats.
    double sweep (CathodyneOperatingPoint& p, double step) const noexcept;

    std::unique_ptr<TransferCurve> transferCurve;
};
} // namespace VantorLib

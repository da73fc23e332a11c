#pragma once

#include "dsp-library/triode/BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"
#include "dsp-library/triode/ClampedTransferCurve.h"

#include <memory>

namespace VantorLib
{
// Unbypassed common-cathode triode with shunt feedback from its load to its grid (10 circuit
// values; output node 0 plate, 1 cathode). Its curve holds its end values beyond the table.
// Construction solves and tabulates (allocates, not for the audio thread); processSample,
// setSampleRate and reset are wait-free and allocation-free.
class UnbypassedCathodeWithLoadToGridFeedbackTriodeStage : public BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage
{
public:
    UnbypassedCathodeWithLoadToGridFeedbackTriodeStage (const TriodeTubeModel* tube, const double* circuit,
                                                        int outputNode, double sampleRate);
    ~UnbypassedCathodeWithLoadToGridFeedbackTriodeStage() override = default;

    double getOutputResistance() const noexcept override
    {
        return outputNode == 1 ? cathodeOutputResistance : plateOutputResistance;
    }

    // x: open-circuit voltage of the source driving the grid (V); returns the output (V).
    double processSample (double x) noexcept { return outputOf (transferCurve->evaluate (x)); }

    const ClampedTransferCurve& getTransferCurve() const noexcept { return *transferCurve; }

protected:
    void computeGain() override;
    void computeOutputResistance() override;

private:
    double nodeVoltage (const OperatingPoint& p) const noexcept
    {
        return outputNode == 1 ? p.cathodeVoltage : p.plateVoltage;
    }

    std::unique_ptr<ClampedTransferCurve> transferCurve;
    int outputNode;
    double plateOutputResistance = 0.0, cathodeOutputResistance = 0.0;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/BaseTriodeStage.h"

#include <memory>

namespace VantorLib
{
// A common-cathode triode stage without cathode bypass: memoryless apart from its coupling
// high-pass, so one curve from source voltage to output-node voltage describes it. Output node
// 0 is the plate, 1 the cathode. Construction allocates; per sample wait-free.
class BaseUnbypassedCathodeTriodeStage : public BaseTriodeStage
{
public:
    ~BaseUnbypassedCathodeTriodeStage() override = default;

    double getOutputResistance() const noexcept override
    {
        return outputNode == 1 ? cathodeOutputResistance : plateOutputResistance;
    }

    const TransferCurve& getTransferCurve() const noexcept { return *transferCurve; }
    int getOutputNode() const noexcept { return outputNode; }

protected:
    BaseUnbypassedCathodeTriodeStage (const TriodeTubeModel* tube, const double* circuit, int outputNode,
                                      double sampleRate);

    void computeGain() override;
    void computeOutputResistance() override;

    // Sweeps down and up from 0 V until the output node repeats, tabulates the loaded solution
    // and presets the high-pass at the node's rest voltage.
    void buildTransferCurve();

    double nodeVoltage (const OperatingPoint& p) const noexcept
    {
        return outputNode == 1 ? p.cathodeVoltage : p.plateVoltage;
    }

    std::unique_ptr<TransferCurve> transferCurve;
    int outputNode;
    double plateOutputResistance = 0.0, cathodeOutputResistance = 0.0;
};
} // namespace VantorLib

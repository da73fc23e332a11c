#pragma once

#include "dsp-library/devices/BasePentodeCoupledStages.h"
#include "dsp-library/devices/PentodeTubeModelPair.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

namespace VantorLib
{
// A push-pull pentode pair: the difference of the two plate-voltage curves through the
// 10 Hz coupling high-pass. Built, and its curves loaded, off the audio thread; processSample,
// setBias, setSampleRate and reset are wait-free and allocation-free.
class PushPullPentodeCoupledStages : public BasePentodeCoupledStages
{
public:
    // circuit: 22 values, the push half's 11 first.
    PushPullPentodeCoupledStages (const PentodeTubeModelPair& pair, const double* circuit, double sampleRate,
                                  bool generateCurves);
    ~PushPullPentodeCoupledStages() override;

    void setSampleRate (double rate) noexcept override;
    void resetStages() noexcept override;

    // Without both transfer curves there is nothing to play: the result is 0.
    double processSample (double pushDrive, double pullDrive) noexcept
    {
        if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
            return 0.0;
        return couplingFilter.processSample (push->evaluateTransfer (pushDrive) - pull->evaluateTransfer (pullDrive));
    }

    // The drives of a block, formed per sample as pushDrive = main + x + pushBias + offset and
    // pullDrive = offset + x * pullPhase + main + pullBias.
    struct BlockDrive
    {
        double main, pushBias, pullBias, offset, pullPhase;
    };

    // processSample over a block from the inputs of the drives, bit for bit, with the curves'
    // constants and the coupling filter's state in locals (its recursion stays in registers rather
    // than passing through memory at each store). in and out may be the same buffer.
    void processBlock (const double* in, double* out, int n, const BlockDrive& drive) noexcept;

    // Presets the filter (and its reset state) so that a signal resting at these drives starts
    // without a transient. Does nothing without both transfer curves.
    void setBias (double pushDrive, double pullDrive) noexcept;

    PushPullPentodeStage* getPushStage() noexcept { return push; }
    PushPullPentodeStage* getPullStage() noexcept { return pull; }
    const PushPullPentodeStage* getPushStage() const noexcept { return push; }
    const PushPullPentodeStage* getPullStage() const noexcept { return pull; }

private:
    PushPullPentodeStage* push;
    PushPullPentodeStage* pull;
};
} // namespace VantorLib

/*
 * Turns two grid drives into the high-passed difference of two plate-voltage curves, one per half.
 * The pair owns both half stages and uses their transfer curves for the signal, while the base
 * class's coupling filter carries the state from sample to sample. Call setBias once the curves
 * are there, as it does nothing without them.
 */
#include "dsp-library/devices/PushPullPentodeCoupledStages.h"

#include "dsp-library/devices/TransferCurveView.h"

#include <memory>

namespace VantorLib
{
PushPullPentodeCoupledStages::PushPullPentodeCoupledStages (const PentodeTubeModelPair& pair, const double* circuit,
                                                            double rate, bool generateCurves)
    : BasePentodeCoupledStages (circuit, rate)
{
    // Each half stays in a unique_ptr until both exist: if building the second throws, the first
    // is freed, since this class's destructor would not run.
    auto pushStage = std::make_unique<PushPullPentodeStage> (pair.push, circuit, rate, generateCurves);
    auto pullStage = std::make_unique<PushPullPentodeStage> (pair.pull, circuit + BasePentodeStage::circuitSize, rate,
                                                             generateCurves);
    push = pushStage.release();
    pull = pullStage.release();
}

PushPullPentodeCoupledStages::~PushPullPentodeCoupledStages()
{
    delete push;
    delete pull;
}

void PushPullPentodeCoupledStages::setSampleRate (double rate) noexcept
{
    BasePentodeCoupledStages::setSampleRate (rate);
    push->setSampleRate (rate);
    pull->setSampleRate (rate);
}

void PushPullPentodeCoupledStages::resetStages() noexcept
{
    push->reset();
    pull->reset();
}

void PushPullPentodeCoupledStages::processBlock (const double* in, double* out, int n,
                                                 const BlockDrive& drive) noexcept
{
    if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
    {
        // Silence leaves the filter state as it was.
        for (int i = 0; i < n; ++i)
            out[i] = 0.0;
        return;
    }
    const TransferCurveView<false> pushCurve (*push->getTransferCurve()), pullCurve (*pull->getTransferCurve());
    const double main = drive.main, pushBias = drive.pushBias, pullBias = drive.pullBias;
    const double offset = drive.offset, pullPhase = drive.pullPhase;
    const double a = couplingFilter.getCoefficient();
    double previousInput = couplingFilter.getPreviousInput(), previousOutput = couplingFilter.getPreviousOutput();
    for (int i = 0; i < n; ++i)
    {
        const double x = in[i];
        // Keep the order of both sums, as regrouping doubles can change the last bits. With main
        // 0, x 1, pullPhase -1, both biases -10 and offset 0, the drives are -9 and -11.
        const double pushDrive = main + x + pushBias + offset;
        const double pullDrive = offset + x * pullPhase + main + pullBias;
        out[i] = CouplingHighPass::step (a, previousInput, previousOutput,
                                         pushCurve.evaluate (pushDrive) - pullCurve.evaluate (pullDrive));
    }
    // The loop advanced only local copies, so the next block needs them written back.
    couplingFilter.setState (previousInput, previousOutput, false);
}

void PushPullPentodeCoupledStages::setBias (double pushDrive, double pullDrive) noexcept
{
    if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
        return;
    // The resting difference becomes the previous input and 0 the previous output, so an unchanged
    // input gives no step.
    couplingFilter.setState (push->evaluateTransfer (pushDrive) - pull->evaluateTransfer (pullDrive), 0.0, true);
}
} // namespace VantorLib

#include "dsp-library/devices/PushPullPentodeCoupledStages.h"

#include <memory>

namespace VantorLib
{
PushPullPentodeCoupledStages::PushPullPentodeCoupledStages (const PentodeTubeModelPair& pair, const double* circuit,
                                                            double rate, bool generateCurves)
    : BasePentodeCoupledStages (circuit, rate)
{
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

void PushPullPentodeCoupledStages::setBias (double pushDrive, double pullDrive) noexcept
{
    if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
        return;
    couplingFilter.setState (push->evaluateTransfer (pushDrive) - pull->evaluateTransfer (pullDrive), 0.0, true);
}
} // namespace VantorLib

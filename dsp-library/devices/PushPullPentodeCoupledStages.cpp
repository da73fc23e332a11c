#include "dsp-library/devices/PushPullPentodeCoupledStages.h"

#include <memory>

namespace VantorLib
{
namespace
{
// TransferCurve::evaluate with what it reads besides the segment's coefficients copied out once:
// the same operations in the same order.
struct LocalTransferCurve
{
    static_assert (SharedCubicSpline::defaultCoefficientsPerSegment == 4);

    explicit LocalTransferCurve (const TransferCurve& curve) noexcept
    {
        const SharedCubicSpline& s = curve.getInterpolator();
        lowEdge = s.getX()[s.getLowAnchor()];
        highEdge = s.getX()[s.getCount() + s.getHighAnchorOffset() - 1];
        x0 = s.getX()[0];
        invStep = s.getInvStep();
        lastPosition = static_cast<double> (s.getCount() - 2);
        lastSegment = s.getCount() - 2;
        x = s.getX();
        coefficients = s.getCoefficients();
        lowSlope = curve.slopeLow;
        lowIntercept = curve.interceptLow;
        highSlope = curve.slopeHigh;
        highIntercept = curve.interceptHigh;
    }

    __attribute__ ((always_inline)) double evaluate (double v) const noexcept
    {
        if (v <= lowEdge)
            return lowSlope * v + lowIntercept;
        if (v >= highEdge)
            return highSlope * v + highIntercept;
        const double position = (v - x0) * invStep;
        const int k = !(position >= 0.0) ? 0 : (position >= lastPosition ? lastSegment : static_cast<int> (position));
        const double t = (v - x[k]) * invStep;
        const double* c = coefficients + 4 * k;
        double result = c[3];
        result = c[2] + t * result;
        result = c[1] + t * result;
        result = c[0] + t * result;
        return result;
    }

    double lowEdge, highEdge, x0, invStep, lastPosition;
    double lowSlope, lowIntercept, highSlope, highIntercept;
    const double* x;
    const double* coefficients;
    int lastSegment;
};
} // namespace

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

void PushPullPentodeCoupledStages::processBlock (const double* in, double* out, int n,
                                                 const BlockDrive& drive) noexcept
{
    if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
    {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0;
        return;
    }
    const LocalTransferCurve pushCurve (*push->getTransferCurve()), pullCurve (*pull->getTransferCurve());
    const double main = drive.main, pushBias = drive.pushBias, pullBias = drive.pullBias;
    const double offset = drive.offset, pullPhase = drive.pullPhase;
    const double a = couplingFilter.getCoefficient();
    double previousInput = couplingFilter.getPreviousInput(), previousOutput = couplingFilter.getPreviousOutput();
    for (int i = 0; i < n; ++i)
    {
        const double x = in[i];
        const double pushDrive = main + x + pushBias + offset;
        const double pullDrive = offset + x * pullPhase + main + pullBias;
        out[i] = CouplingHighPass::step (a, previousInput, previousOutput,
                                         pushCurve.evaluate (pushDrive) - pullCurve.evaluate (pullDrive));
    }
    couplingFilter.setState (previousInput, previousOutput, false);
}

void PushPullPentodeCoupledStages::setBias (double pushDrive, double pullDrive) noexcept
{
    if (push->getTransferCurve() == nullptr || pull->getTransferCurve() == nullptr)
        return;
    couplingFilter.setState (push->evaluateTransfer (pushDrive) - pull->evaluateTransfer (pullDrive), 0.0, true);
}
} // namespace VantorLib

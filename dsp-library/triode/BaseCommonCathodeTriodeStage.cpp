#include "dsp-library/triode/BaseCommonCathodeTriodeStage.h"

namespace VantorLib
{
BaseCommonCathodeTriodeStage::BaseCommonCathodeTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit,
                                                            double rate)
    : tube (tubeModel)
{
    couplingHighPass.init (1.0, 44100.0);
    setCircuitValues (circuit);
    BaseCommonCathodeTriodeStage::setSampleRate (rate);
}

void BaseCommonCathodeTriodeStage::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
    couplingHighPass.setSampleRate (newSampleRate);
}

void BaseCommonCathodeTriodeStage::reset() noexcept
{
    couplingHighPass.reset();
    state = restPoint;
    onReset();
}

double BaseCommonCathodeTriodeStage::computeInputCapacitance()
{
    const double c = tube->cGP + extraGridPlateCapacitance;
    inputCapacitance = (gain + 1.0) * c + tube->cGK;
    inputCapacitanceReciprocal = 1.0 / inputCapacitance;
    return c;
}
} // namespace VantorLib

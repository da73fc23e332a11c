#include "dsp-library/triode/BaseCoupledStages.h"

namespace VantorLib
{
BaseCoupledStages::BaseCoupledStages (const TriodeTubeModel* tubeModel, const double* circuit, double rate)
    : tube (tubeModel)
{
    for (int t = 0; t < 2; ++t)
    {
        const double* c = circuit + 10 * t;
        supplyVoltage[t] = c[0];
        sourceResistance[t] = c[1];
        sourceConductance[t] = 1.0 / c[1];
        plateResistance[t] = c[2];
        plateConductance[t] = 1.0 / c[2];
        cathodeResistance[t] = c[3];
        cathodeConductance[t] = 1.0 / c[3];
        plateLoadResistance[t] = c[4];
        plateLoadConductance[t] = 1.0 / c[4];
        cathodeLoadResistance[t] = c[5];
        cathodeLoadConductance[t] = 1.0 / c[5];
        extraGridPlateCapacitance[t] = c[6];
        extraGridPlateCapacitanceReciprocal[t] = 1.0 / c[6];
        couplingCapacitance[t] = c[7];
        couplingCapacitanceReciprocal[t] = 1.0 / c[7];
        reserved[t] = c[8];
        reservedReciprocal[t] = 1.0 / c[8];
    }
    sampleRate = rate;
    samplePeriod = 1.0 / rate;
    couplingHighPass.init (1.0, 44100.0);
    couplingHighPass.setSampleRate (rate);
    couplingHighPass.setCutoffFrequency (10.0);
}

void BaseCoupledStages::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
    couplingHighPass.setSampleRate (newSampleRate);
}

void BaseCoupledStages::reset() noexcept
{
    couplingHighPass.reset();
    state = restPoint;
    onReset();
}

void BaseCoupledStages::saveHighPassState() noexcept
{
    couplingHighPass.setState (couplingHighPass.getPreviousInput(), couplingHighPass.getPreviousOutput(), true);
}
} // namespace VantorLib

/*
 * Holds the circuit values with their reciprocals and keeps the coupling filter at the current
 * sample rate; a reset restores the filter first and then calls resetStages for the derived class.
 */
#include "dsp-library/devices/BasePentodeCoupledStages.h"

namespace VantorLib
{
BasePentodeCoupledStages::BasePentodeCoupledStages (const double* c, double rate) noexcept
    : sampleRate (rate), invSampleRate (1.0 / rate)
{
    for (int i = 0; i < circuitSize; ++i)
    {
        circuit[i] = c[i];
        // Every circuit value must be nonzero, spare or not, because its reciprocal is taken here.
        reciprocals[i] = 1.0 / c[i];
    }
    couplingFilter.init (1.0, 44100.0);
    couplingFilter.setSampleRate (rate);
    couplingFilter.setCutoffFrequency (10.0);
}

void BasePentodeCoupledStages::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    invSampleRate = 1.0 / rate;
    couplingFilter.setSampleRate (rate);
}

void BasePentodeCoupledStages::reset() noexcept
{
    couplingFilter.reset();
    resetStages();
}

void BasePentodeCoupledStages::saveFilterState() noexcept
{
    couplingFilter.setState (couplingFilter.getPreviousInput(), couplingFilter.getPreviousOutput(), true);
}
} // namespace VantorLib

#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// Coupling from the fifth to the sixth triode: as the 4-5 network with a 600 kohm grid resistance,
// 1.2 pF and a 100 kohm plate load; its stored coefficients carry the factor 0.055.
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIInterstage56Lead final : public IIRFilter<double, 2, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIInterstage56Lead (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib

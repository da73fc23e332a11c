#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// Coupling from the second to the third triode: 22 nF and 470 kohm in series into the grid, 1 Mohm to
// ground, the third triode (39 kohm unbypassed, 1 nF on its plate) loading the grid.
// H(s) = s C1 Rg Q / (s C1 Rg Q + (1 + s C1 (Rs + R1))(Q + s Cgp Rg M)).
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIInterstage23Lead final : public IIRFilter<double, 3, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIInterstage23Lead (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib

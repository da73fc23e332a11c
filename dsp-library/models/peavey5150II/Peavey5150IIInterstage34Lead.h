#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// Coupling from the third to the fourth triode: 22 nF into 330 kohm || 1 nF, then 220 kohm into the grid
// of the fourth triode (1820 ohm bypassed by 1 uF).
// H(s) = s C1 Ra Q / ((Q + s Cgp R2 M)(s C1 Ra + (1 + s C1 Rs)(1 + s Ca Ra)) + s Cgp Ra (1 + s C1 Rs) M).
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIInterstage34Lead final : public IIRFilter<double, 4, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIInterstage34Lead (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib

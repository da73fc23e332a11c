#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// The effects-loop path after the phase inverter: three coupling capacitors each followed by a resistor to
// ground, ending at the grid of the seventh triode (3.3 kohm || 4.7 nF cathode, 63.7 kohm plate load).
// D_k = P_k + Q_k Rs and N_k from the circuit's nodal determinant; N0 = N1 = N2 = 0.
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIFXLoop final : public IIRFilter<double, 5, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIFXLoop (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

namespace VantorLib
{
// The lead channel's input network: source and 10 kohm into 39 pF, a 1 uF coupling capacitor, 1 Mohm
// to ground and 68 kohm into the first triode, whose Miller-loaded grid is the output.
// H(s) = s Cin Rg Q / (s Cin Rg (1 + s Rt Cx)(Q + s Cgp Rb M) + (1 + s Rt (Cx + Cin))(Q + s Cgp (Rb + Rg) M)),
// Rt = Rs + 10 kohm, Q and M the following triode's polynomials (LeadNetworkMath::FollowingTriode).
// Real time: construction allocates (the realisation); processing, reset and setSampleRate are
// wait-free and allocation-free. One thread at a time (the owning model's).
class Peavey5150IIInputFilter final : public IIRFilter<double, 4, TDFII, 0>
{
public:
    // sourceResistance: output resistance of the driving stage (ohm).
    Peavey5150IIInputFilter (double sourceResistance, float sampleRate);
    void processBlock (const double* in, double* out, int count) noexcept override
    {
        LeadTdfiiBlock::run (*this, in, out, count);
    }

    double sourceResistance;
};
} // namespace VantorLib

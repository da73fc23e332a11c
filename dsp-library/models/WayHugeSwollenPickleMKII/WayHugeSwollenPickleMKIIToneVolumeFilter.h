#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"
#include "dsp-library/filters/TDFII.h"

namespace VantorLib
{
// The fuzz pedal's passive tone and volume network, order 6: knobs Voice (500 kOhm pot), Filter
// (100 kOhm pot), Scoop (50 kOhm variable resistor plus 1.5 kOhm) and Loudness (100 kOhm pot, the
// output tap), used linearly, with the fixed Rd. H(s) = N(s) / D(s) in ascending powers of s, from
// the derivation in tools/derivations/WayHugeSwollenPickleMKII/; it blocks DC with a third-order
// slope and inverts.
// Real time: construction allocates; computeCoefficients allocates nothing (the owner's wrapper keeps
// it off the audio thread's sections).
class WayHugeSwollenPickleMKIIToneVolumeFilter final : public ParametricIIRFilter<double, 6, 4, TDFII, 0>
{
public:
    WayHugeSwollenPickleMKIIToneVolumeFilter (double rd, float sampleRate);

    void computeCoefficients() override;

    double Rd;
};
} // namespace VantorLib

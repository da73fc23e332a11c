#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The lead channel's tone network in crunch mode: a switched treble capacitor (knob 0: 500 pF at 0.5
// and above, 250 pF below) into a 250 kOhm treble pot, bass (1 MOhm + 10 kOhm) and mid (25 kOhm + 1 Ohm)
// resistances, the 500 kOhm volume pot and a fixed load at the output. Knobs 1 to 4: bass, mid, treble,
// volume on two-slope tapers, no clamp, so volume 0 gives an all-zero numerator (silence). A knob value
// outside 0..1 (or NaN) is read held within 0..1 (NaN as 0), so no resistance goes negative.
// Coefficients come from tools/derivations/custom-amp/derive.py (FenwrightPurpleNightmareToneStackCoefficients.h),
// scaled by the network's fixed factor 405219.812320161.
// Real time: as FenwrightPurpleNightmareLeadTonestack.
class FenwrightPurpleNightmareCrunchTonestack : public ParametricIIRFilter<double, 6, 5, TDFII>
{
public:
    FenwrightPurpleNightmareCrunchTonestack (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double sourceResistance;
};
} // namespace VantorLib

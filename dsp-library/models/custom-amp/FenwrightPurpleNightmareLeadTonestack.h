#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The lead channel's tone network in lead mode: treble (250 kOhm), mid (25 kOhm) and bass (1 MOhm)
// pots with a switched treble capacitor (knob 4: 750 pF at 0.5 and above, 500 pF below), then the
// 500 kOhm volume pot and a 47 nF coupling into 1.1 MOhm. Knobs 0 to 3: bass, mid, treble, volume;
// bass and volume on the rational taper, every position clamped to 0.005..0.995 (NaN reads 0.995).
// Coefficients come from tools/derivations/custom-amp/derive.py (FenwrightPurpleNightmareToneStackCoefficients.h).
// Real time: construction allocates; computeCoefficients allocates nothing and runs on the thread that
// sets a knob; the audio thread plays the stage through its wrapper, never its arrays.
class FenwrightPurpleNightmareLeadTonestack : public ParametricIIRFilter<double, 4, 5, TDFII>
{
public:
    FenwrightPurpleNightmareLeadTonestack (double sourceResistance, float sampleRate);

    void computeCoefficients() override;

    double sourceResistance;
};
} // namespace VantorLib

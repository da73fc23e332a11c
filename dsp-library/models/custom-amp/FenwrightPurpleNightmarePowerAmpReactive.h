#pragma once

#include "dsp-library/filters/PowerAmpFilter.h"

namespace VantorLib
{
// The load network of the reactive power-amp filters: R1 in series with (R2 || L1), (R3 || L2 || C1)
// and (R4 || L3); RP the output stage's plate resistance, RX its transconductance. R0 is kept, never read.
struct LoadModel
{
    double R0, R1, R2, R3, R4, RP, RX, C1, L1, L2, L3;
};

// The knob- and load-derived inputs of the two formula sets.
struct FenwrightPurpleNightmareReactiveInputs
{
    double rMasterLower, rMasterUpper, rSharp, rRumble, sharpCap, auxComponent;
    LoadModel load;
};

// Mode 0: the closed-loop drive into the output stage; mode 2: the output stage into its load. Each
// writes the 11 + 11 analogue coefficients (ascending powers of s) in factored form from the knob-network
// terms of tools/derivations/custom-amp-reactive/. Pure; no allocation.
void fenwrightPurpleNightmarePreStageCoefficients (const FenwrightPurpleNightmareReactiveInputs& in, double* den,
                                                   double* num) noexcept;
void fenwrightPurpleNightmarePostStageCoefficients (const FenwrightPurpleNightmareReactiveInputs& in, double* den,
                                                    double* num) noexcept;

// The custom amp's linearised power amplifier into a reactive load, order 10, knobs Master Select,
// Master 1, Master 2, Sharp, Rumble, SharpCap. The coefficients span about 1e-41 to 1e49, so the
// analogue sets are divided by the denominator's s^0 coefficient before the bilinear transform and
// before a wrapper factorises them (the response is unchanged; the root finder then never squares a
// value near 1e49 · s^10). Real time: construction allocates; computeCoefficients allocates nothing
// and runs on the thread that sets a knob; the model plays it through a wrapper.
class FenwrightPurpleNightmarePowerAmpReactive : public PowerAmpFilter<double, 10, 6, TDFII, 0>
{
public:
    FenwrightPurpleNightmarePowerAmpReactive (double auxComponent, int mode, float sampleRate);

    void computeCoefficients() override;

    // The formula set's inputs at the present knobs and load.
    FenwrightPurpleNightmareReactiveInputs currentInputs() const noexcept;
    // 1 below Sharp 0.9, then falling linearly (0.905 at the clamp limit).
    double sharpScale() const noexcept;

    int mode;
    LoadModel loadModel;
    double auxComponent;
};
} // namespace VantorLib

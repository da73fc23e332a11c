#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "dsp-library/filters/TDFII.h"

namespace VantorLib
{
// The linear networks of the four-knob high-gain model, each an analogue transfer function
// B(s) / A(s) (ascending powers of s) run through the bilinear transform in transposed direct form
// II. The input filter is a closed form in its source resistance; the interstage networks are
// affine in their one pot resistance, tabulated at the source resistance the model drives them
// from (Rout of its triodes, 41 095.89 Ω); the tone stacks and the power-amplifier filter come from
// tools/derivations/diezel (DiezelVH4Coefficients.h).
//
// Real time: construction allocates the realisation; processing and reset are wait-free;
// setParameter and setSampleRate recompute without allocating, on the caller's thread (the model
// keeps them off a filter that is processing: smoothers recompute on the audio thread, wrappers
// hand the coefficients over).

// Fixed, order 3 (Rs = 5000 Ω in the model): Rs into a 1 MΩ input.
class DiezelVH4InputFilter final : public IIRFilter<double, 3, TDFII>
{
public:
    DiezelVH4InputFilter (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 4; knob 0 "Ch2 Gain" (gain taper, e = t x 500 kΩ).
class DiezelVH4Interstage12Channel2 final : public ParametricIIRFilter<double, 4, 1, TDFII>
{
public:
    DiezelVH4Interstage12Channel2 (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double e, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 4; knob 0 "Ch2 Bright", a switch (bright branch in series with 0 Ω on, 10 MΩ off).
class DiezelVH4Interstage23Channel2 final : public ParametricIIRFilter<double, 4, 1, TDFII>
{
public:
    DiezelVH4Interstage23Channel2 (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (bool brightOn, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 3; knob 0 "Ch3 Gain" (gain taper, e = t x 250 kΩ).
class DiezelVH4Interstage12Channel3 final : public ParametricIIRFilter<double, 3, 1, TDFII>
{
public:
    DiezelVH4Interstage12Channel3 (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double e, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Fixed, order 3: a band-pass.
class DiezelVH4Interstage23Channel3 final : public IIRFilter<double, 3, TDFII>
{
public:
    DiezelVH4Interstage23Channel3 (double sourceResistance, float sampleRate);
    static void analogCoefficients (double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 6; knobs bass (audio, 1 MΩ variable), mids (linear divider), treble (linear divider),
// volume (audio, 470 kΩ divider behind a fixed 470 kΩ). The two channels differ in the mid and
// treble pots only.
template<int midPot, int treblePot>
class DiezelVH4Tonestack final : public ParametricIIRFilter<double, 6, 4, TDFII>
{
public:
    DiezelVH4Tonestack (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double rs, const float* knobs, double* den, double* num) noexcept;
    const double sourceResistance;
};

using DiezelVH4TonestackChannel2 = DiezelVH4Tonestack<22000, 220000>;
using DiezelVH4TonestackChannel3 = DiezelVH4Tonestack<25000, 250000>;

// Order 6; knob 0 master volume (audio, 1 MΩ divider, upper leg + 120 kΩ + Rs), knob 1 deep
// (audio, (1 - t) 22 kΩ), knob 2 presence (linear, (1 - t) 22 kΩ + 680 Ω). Inverting.
class DiezelVH4LinearizedPowerAmp final : public ParametricIIRFilter<double, 6, 3, TDFII>
{
public:
    DiezelVH4LinearizedPowerAmp (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double rs, const float* knobs, double* den, double* num) noexcept;
    const double sourceResistance;
};
} // namespace VantorLib

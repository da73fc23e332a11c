#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "dsp-library/filters/TDFII.h"

namespace VantorLib
{
// The passive networks between the two-channel high-gain model's tube stages, each an analogue
// transfer function B(s) / A(s) (ascending powers of s) run through the bilinear transform in
// transposed direct form II. The fixed networks' coefficients are closed forms in the source
// resistance Rs; the knob networks' come from tools/derivations/uberschall (generated into
// UberschallCoefficients.h) or, for the power-amplifier responses, from their fitted tables.
//
// Knobs follow the models' pot convention: audio taper t = k / (5.5 - 4.5 k) or linear t = k, in
// single precision, clamped to 0.005 .. 0.995 (NaN reads as 0.995), then turned into parts in double.
//
// Real time: construction allocates the realisation; processing and reset are wait-free;
// setParameter and setSampleRate recompute without allocating, on the caller's thread (the owner
// keeps them off a filter that is processing, or hands the coefficients over).

// Pot position of a knob, single precision as the circuit builders use it.
float uberschallAudioTaper (float knob) noexcept;
float uberschallLinearTaper (float knob) noexcept;

// Fixed, order 3 (Rs = 5000 Ω in the model).
class UberschallInputFilter final : public IIRFilter<double, 3, TDFII>
{
public:
    UberschallInputFilter (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Fixed, order 4, between the lead chain's second and third stages.
class UberschallInterstage23Lead final : public IIRFilter<double, 4, TDFII>
{
public:
    UberschallInterstage23Lead (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Fixed, order 3, between the lead chain's third stage and its cathode follower.
class UberschallInterstage34Lead final : public IIRFilter<double, 3, TDFII>
{
public:
    UberschallInterstage34Lead (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 7; knob 0 "Clean Bass" (audio, 200 kΩ variable), knob 1 "Clean Gain" (audio, 1 MΩ divider).
class UberschallInterstage12Clean final : public ParametricIIRFilter<double, 7, 2, TDFII>
{
public:
    UberschallInterstage12Clean (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// Order 6; knob 0 "Lead Gain" (audio, 500 kΩ divider).
class UberschallInterstage12Lead final : public ParametricIIRFilter<double, 6, 1, TDFII>
{
public:
    UberschallInterstage12Lead (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// Order 6; knobs "Clean Mids" (linear 25 kΩ), "Clean Treble" (audio 220 kΩ divider), "Clean
// Presence" (audio 220 kΩ + 22 kΩ), "Clean Volume" (audio 1 MΩ divider loaded by 1 MΩ).
class UberschallTonestackClean final : public ParametricIIRFilter<double, 6, 4, TDFII>
{
public:
    UberschallTonestackClean (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// Order 5 (a fourth-order network); knobs "Lead Bass" (audio 1 MΩ plus the mid pot's upper part),
// "Lead Mids" (linear 25 kΩ divider), "Lead Treble" (audio 500 kΩ divider, lower part || 270 kΩ),
// "Lead Volume" (audio 500 kΩ divider, lower part || 1 MΩ), "Lead Shape" (linear 270 pF + t 810 pF).
class UberschallTonestackLead final : public ParametricIIRFilter<double, 5, 5, TDFII>
{
public:
    UberschallTonestackLead (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// The linearised power amplifier with its presence control, order 7; knob 0 presence (linear,
// h = (1 - t) 2500 Ω || 4700 Ω), knob 1 (audio, f = t 220 kΩ; the model leaves it at 0.5).
// Inverting: numerator and denominator have opposite signs at DC.
class UberschallLinearizedPowerAmpClean final : public ParametricIIRFilter<double, 7, 2, TDFII>
{
public:
    UberschallLinearizedPowerAmpClean (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double r, double h, double f, double* den, double* num) noexcept;
    const double sourceResistance;
};

class UberschallLinearizedPowerAmpLead final : public ParametricIIRFilter<double, 7, 2, TDFII>
{
public:
    UberschallLinearizedPowerAmpLead (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double r, double h, double f, double* den, double* num) noexcept;
    const double sourceResistance;
};

// The presence network's resistance h and the second knob's f, in ohms, for knob values.
double uberschallPresenceResistance (float knob) noexcept;
double uberschallPowerAmpFeedbackResistance (float knob) noexcept;
} // namespace VantorLib

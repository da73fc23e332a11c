#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "dsp-library/filters/TDFII.h"

namespace VantorLib
{
// The passive networks of the three-channel high-gain model (orange and red channels), each an
// analogue transfer function B(s) / A(s) in ascending powers of s, run through the bilinear transform
// in transposed direct form II. The tone stacks are derived in tools/derivations/mesa-triple-crown
// (generated into MesaTripleCrownCoefficients.h) and hold for any source resistance. The other
// networks are the closed forms measured at the source resistance the model gives each of them:
// affine in that resistance for the two shared interstage filters, tables in the knob values for
// the first interstage and power-amplifier filters, and one fixed set for the input filter.
//
// Knobs follow the models' pot convention (single precision, clamped to 0.005 .. 0.995, a NaN reads
// as 0.995); switches read 0 below 0.5 and 1 from 0.5 up (a NaN reads as 0).
//
// Real time: construction allocates the realisation; processing and reset are wait-free;
// setParameter and setSampleRate recompute without allocating, on the caller's thread (the model
// wraps every knob filter, so the audio thread only takes published sets).

// 0 below 0.5, 1 from 0.5 up.
int mesaTripleCrownSwitch (float knob) noexcept;

// Fixed, order 2: the input network (5 kΩ source), quadratic in the source resistance. The model
// builds it but no chain runs it.
class MesaTripleCrownInputFilter final : public IIRFilter<double, 2, TDFII, 0>
{
public:
    MesaTripleCrownInputFilter (double sourceResistance, float sampleRate);
    const double sourceResistance;
};

// Order 6; knob 0 gain (audio taper, 1 MΩ divider), knob 1 bright switch (the bright capacitors
// scaled by 0.005 or 0.995). Coefficients quadratic in the gain pot position t, per bright setting.
class MesaTripleCrownInterstage12Orange final : public ParametricIIRFilter<double, 6, 2, TDFII, 0>
{
public:
    MesaTripleCrownInterstage12Orange (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

class MesaTripleCrownInterstage12Red final : public ParametricIIRFilter<double, 6, 2, TDFII, 0>
{
public:
    MesaTripleCrownInterstage12Red (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// Fixed, order 3, between the second and third triodes (both channels); affine in the source.
class MesaTripleCrownInterstage23OrangeRed final : public IIRFilter<double, 3, TDFII, 0>
{
public:
    MesaTripleCrownInterstage23OrangeRed (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Fixed, order 4, between the third triode and the input stage (both channels); affine in the source.
class MesaTripleCrownInterstage34OrangeRed final : public IIRFilter<double, 4, TDFII, 0>
{
public:
    MesaTripleCrownInterstage34OrangeRed (double sourceResistance, float sampleRate);
    static void analogCoefficients (double rs, double* den, double* num) noexcept;
    const double sourceResistance;
};

// Order 4, seven knobs: 0 gain (linear; the coupling capacitor grows below half gain), 1 bass (audio,
// 1 MΩ plus the mid pot's upper part), 2 mids (linear 25 kΩ divider), 3 treble (linear 220 kΩ
// divider), 4 presence (linear; the presence branch), 5 volume (audio 1 MΩ divider), 6 presence switch
// (off: the branch behind 100 MΩ, practically open).
class MesaTripleCrownTonestackOrange final : public ParametricIIRFilter<double, 4, 7, TDFII, 0>
{
public:
    MesaTripleCrownTonestackOrange (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

class MesaTripleCrownTonestackRed final : public ParametricIIRFilter<double, 4, 7, TDFII, 0>
{
public:
    MesaTripleCrownTonestackRed (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    const double sourceResistance;
};

// The linearised power amplifier with its presence control, order 5: knob 1 presence (linear t),
// knob 2 presence switch s, presence resistance l = (1 - t) ((1 - s) 10 MΩ + 25 kΩ); knob 0 is not
// read. Coefficients affine in l; stored with the network's overall minus sign, which cancels.
// They hold at the model's one source (100 kΩ); the source resistance is kept but does not enter:
// a table at one source leaves its effect at others open, and the source-independent reading (the
// source into a grid that draws no current) is the one that fits nothing
// (tools/derivations/mesa-triple-crown/source_dependence.py).
class MesaTripleCrownLinearizedPowerAmp final : public ParametricIIRFilter<double, 5, 3, TDFII, 0>
{
public:
    MesaTripleCrownLinearizedPowerAmp (double sourceResistance, float sampleRate);
    void computeCoefficients() override;
    static void analogCoefficients (double l, double* den, double* num) noexcept;
    static double presenceResistance (float presence, float presenceSwitch) noexcept;
    const double sourceResistance;
};
} // namespace VantorLib

#pragma once

#include "simulation/amp/TubeScreamerToneLevelCircuit.h"

namespace Vantor
{
// The overdrive engine's signal path, one channel in place, on doubles:
//   input high-pass  y = R (y' + x - x'),  R = 1 / (2 pi f_hp / fs + 1)
//   drive gain       c = G y,  G = (500 kOhm d + R_series) / 4.7 kOhm, d the tapered drive
//   soft clipper     beyond +-s k: (c -+ s k^2) / (+-c / s + 1 - 2k), tending to +-s
//   low-pass         l = (1 - alpha) l' + alpha c,  corner LPF factor / (2 pi R_d 51 pF)
//   tone and level   t = network(dry x + l)
//   output           e = gain t, then an asymmetric clipper: saturation 10, knee 0.05 above 0.5;
//                    saturation s_o, knee k_o below -s_o k_o.
// configure derives every coefficient from the plain settings at a rate; process runs the path.
// Real time: construction allocates (the network's memory); configure, process and reset never
// allocate or lock, and run on the audio thread.
class ODModelerCircuit
{
public:
    // Plain values (through the engine's parameter ranges); drive, tone, level and the knees normalised.
    struct Settings
    {
        double drive = 0.0, tone = 0.5, level = 0.5;
        double lpfFactor = 5.05, hpfFrequency = 600.0, dryLevel = 1.0;
        double saturation = 1.35, knee = 0.25;
        double outputGainDb = 0.0, outputSaturation = 3.0, outputKnee = 0.25;
        double seriesResistance = 51.0e3;
        int driveTaper = 1, toneTaper = 3, levelTaper = 0;
    };

    static constexpr double drivePot = 500.0e3;
    static constexpr double gainResistor = 4.7e3;
    static constexpr double feedbackCapacitance = 51.0e-12;
    static constexpr double twoPi = 6.283185307179586;

    explicit ODModelerCircuit (float sampleRate);

    void configure (const Settings& settings, float sampleRate) noexcept;
    void process (double* samples, int count) noexcept;
    void reset() noexcept;

    // Derived values, for inspection.
    double getDriveGain() const noexcept { return driveGain; }
    double getDriveResistance() const noexcept { return driveResistance; }
    double getHighPassCoefficient() const noexcept { return hpR; }
    double getLowPassCoefficient() const noexcept { return lpAlpha; }
    double getHighPassCorner() const noexcept { return (1.0 - hpR) * rate / (twoPi * hpR); }
    double getLowPassCorner() const noexcept { return lpAlpha * rate / ((1.0 - lpAlpha) * twoPi); }
    double getSaturation() const noexcept { return s; }
    double getOutputSaturation() const noexcept { return so; }
    const TubeScreamerToneLevelCircuit& getToneLevel() const noexcept { return toneLevel; }

    // The clippers alone.
    static double inputClip (double c, double s, double k) noexcept;
    static double outputClip (double e, double so, double ko) noexcept;

private:
    double rate;
    double hpR = 1.0, hpX = 0.0, hpY = 0.0;
    double lpAlpha = 1.0, lpOneMinusAlpha = 0.0, lpState = 0.0;
    double driveGain = 1.0, driveResistance = 0.0, dry = 1.0;
    double s = 1.0, k = 0.25, threshold = 0.25, kk = 0.0625, oneMinus2k = 0.5, inverseS = 1.0;
    double outputGain = 1.0;
    double so = 1.0, ko = 0.25, outputThreshold = 0.25, kko = 0.0625, oneMinus2ko = 0.5, inverseSo = 1.0;
    TubeScreamerToneLevelCircuit toneLevel;
};
} // namespace Vantor

/*
 * Derives the overdrive's coefficients from plain settings and runs the sample loop with them.
 * configure caches each term the loop needs, so process does no powers or tapers; the filter
 * memories live across calls until reset clears them, while reset keeps the coefficients. The loop
 * repeats the formulas of inputClip and outputClip with cached terms, so a change to one belongs
 * in the other.
 */
#include "simulation/amp/ODModelerCircuit.h"

#include "simulation/amp/OverdriveTaper.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
ODModelerCircuit::ODModelerCircuit (float sampleRate) : rate (sampleRate), toneLevel (sampleRate)
{
    configure (Settings{}, sampleRate);
}

double ODModelerCircuit::inputClip (double c, double s, double k) noexcept
{
    // At c = t the curve gives t again with slope 1, so the bend has no step. With s = 1 and k =
    // 0.25, an input of 1 gives 0.9375 / 1.5 = 0.625.
    const double t = s * k, inverse = 1.0 / s;
    if (c > t)
        return (c - s * (k * k)) / (c * inverse + (1.0 - 2.0 * k));
    if (c < -t)
        return (c + s * (k * k)) / (-c * inverse + (1.0 - 2.0 * k));
    return c;
}

double ODModelerCircuit::outputClip (double e, double so, double ko) noexcept
{
    if (e < -so * ko)
        return (e + so * (ko * ko)) / (-e * (1.0 / so) + (1.0 - 2.0 * ko));
    if (e > 0.5)
        return (e - 0.025) / (0.1 * e + 0.9);
    return e;
}

void ODModelerCircuit::configure (const Settings& p, float sampleRate) noexcept
{
    rate = sampleRate;

    const double d = overdriveTaper ((float)p.drive, p.driveTaper);
    // The series resistor keeps this above zero at zero drive; the low-pass corner below divides
    // by it.
    driveResistance = drivePot * d + p.seriesResistance;
    driveGain = driveResistance / gainResistor;

    const double lpCorner = p.lpfFactor / (twoPi * driveResistance * feedbackCapacitance);
    const double w = twoPi * lpCorner / rate;
    // Stays below 1 even for a corner above half the rate: 113 kHz at 44100 Hz gives w = 16.1 and
    // alpha = 0.94.
    lpAlpha = w / (w + 1.0);
    lpOneMinusAlpha = 1.0 - lpAlpha;

    hpR = 1.0 / (twoPi * p.hpfFrequency / rate + 1.0);
    dry = p.dryLevel;

    // The parameter range reaches 0, which would make the inverse below infinite.
    s = std::clamp (p.saturation, 0.005, 2.995);
    k = p.knee;
    inverseS = 1.0 / s;
    kk = k * k;
    oneMinus2k = 1.0 - 2.0 * k;
    threshold = s * k;

    outputGain = std::pow (10.0, p.outputGainDb / 20.0);
    so = std::clamp (p.outputSaturation, 0.005, 2.995);
    ko = p.outputKnee;
    inverseSo = 1.0 / so;
    kko = ko * ko;
    oneMinus2ko = 1.0 - 2.0 * ko;
    outputThreshold = -so * ko;

    // Tapers go in before the knobs, because computeCoefficients reads both together.
    toneLevel.toneTaper = p.toneTaper;
    toneLevel.levelTaper = p.levelTaper;
    toneLevel.sampleRate = sampleRate;
    toneLevel.setParameter (TubeScreamerToneLevelCircuit::toneKnob, (float)p.tone, false);
    toneLevel.setParameter (TubeScreamerToneLevelCircuit::levelKnob, (float)p.level, true);
}

void ODModelerCircuit::process (double* x, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double in = x[i];
        // Needs the previous input, so hpX is overwritten only afterwards.
        hpY = hpR * (hpY + in - hpX);
        hpX = in;

        double c = driveGain * hpY;
        if (c > threshold)
            c = (c - s * kk) / (c * inverseS + oneMinus2k);
        else if (c < -threshold)
            c = (c + s * kk) / (-c * inverseS + oneMinus2k);

        lpState = lpOneMinusAlpha * lpState + lpAlpha * c;

        double e = outputGain * toneLevel.processSample (dry * in + lpState);
        if (e < outputThreshold)
            e = (e + so * kko) / (-e * inverseSo + oneMinus2ko);
        else if (e > 0.5)
            e = (e - 0.025) / (0.1 * e + 0.9);
        x[i] = e;
    }
}

void ODModelerCircuit::reset() noexcept
{
    hpX = hpY = 0.0;
    lpState = 0.0;
    toneLevel.reset();
}
} // namespace Vantor

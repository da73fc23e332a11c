/*
 * Computes a second-order input response for two switch positions and keeps both digital sets
 * ready. The knob only selects an index, which processing loads to find its set, while the delay
 * state in realisation is shared by the sample and block paths. Both sets depend on the sample
 * rate and are rebuilt together when it changes.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareInputFilter.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLocalRuns.h"

namespace VantorLib
{
FenwrightPurpleNightmareInputFilter::FenwrightPurpleNightmareInputFilter (double rs, float rate)
    : ParametricIIRFilter<double, 2, 1, TDFII> (rate), sourceResistance (rs)
{
    transformPositions();
    initialiseParameters();
}

int FenwrightPurpleNightmareInputFilter::position (float knob) noexcept
{
    const float scaled = 2.0f * knob;
    return scaled > -1.0f && scaled < 1.0f ? 0 : 1;
}

void FenwrightPurpleNightmareInputFilter::analogCoefficients (int position, double Rs, double* a, double* b) noexcept
{
    const bool clean = position == 0;
    const double R = clean ? 100000.0 : 500000.0;
    const double C = clean ? 2.3e-5 : 1e-6;
    // Position 0 gives Rp = 100k * 220k / 320k = 68.75 kOhm, position 1 about 152.8 kOhm.
    const double Rp = R * 220000.0 / (R + 220000.0);

    a[0] = (Rs + 1000000.0) * (Rp + 244300.0);
    a[1] = 1800.0 * C * (Rs + 1000000.0) * (Rp + 62500.0) + 19348.56 + 0.60566856 * Rs + 8.58552 * Rp +
           0.00025098552 * Rs * Rp;
    a[2] = C * (8910000.0 + 278.91 * Rs + 14668.56 * Rp + 0.45098856 * Rs * Rp);
    b[0] = 1000000.0 * (Rp + 244300.0);
    b[1] = 1800000000.0 * C * (Rp + 62500.0) + 0.58632 * Rp;
    b[2] = 270.0 * C * Rp;
}

void FenwrightPurpleNightmareInputFilter::transformPositions() noexcept
{
    for (int p = 0; p < 2; ++p)
    {
        double a[3], b[3];
        analogCoefficients (p, sourceResistance, a, b);
        bilinearTransformOrder2 (getSampleRate(), a, b, positions[p].denominator, positions[p].numerator);
    }
}

void FenwrightPurpleNightmareInputFilter::computeCoefficients()
{
    const int p = position (parameterValues[0]);
    analogCoefficients (p, sourceResistance, analogDenominator, analogNumerator);
    updateDigitalCoefficients();
    // The release store pairs with the acquire loads in processing, so the index is published on
    // its own; positions is not written here.
    playing.store (p, std::memory_order_release);
}

void FenwrightPurpleNightmareInputFilter::setSampleRate (float rate)
{
    // The base call comes first because transformPositions reads the rate back through
    // getSampleRate().
    ParametricIIRFilter<double, 2, 1, TDFII>::setSampleRate (rate);
    transformPositions();
}

double FenwrightPurpleNightmareInputFilter::processSample (double x) noexcept
{
    const DigitalSet& s = positions[playing.load (std::memory_order_acquire)];
    return realisation.tickOfOrder<2> (x, s.denominator, s.numerator);
}

void FenwrightPurpleNightmareInputFilter::processBlock (const double* in, double* out, int count) noexcept
{
    // The index is loaded once, so a knob change during a block is heard from the next block on.
    const DigitalSet& s = positions[playing.load (std::memory_order_acquire)];
    runTdf2<2> (realisation, s.denominator, s.numerator, in, out, count);
}
} // namespace VantorLib

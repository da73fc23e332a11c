#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTSInputBuffer.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLocalRuns.h"

namespace VantorLib
{
FenwrightPurpleNightmareTSInputBuffer::FenwrightPurpleNightmareTSInputBuffer (double rs, float rate)
    : IIRFilter<double, 2, DFI> (rate), sourceResistance (rs)
{
    double* a = analogDenominator;
    double* b = analogNumerator;
    a[0] = rs + 1000000.01;
    a[1] = 0.37303301066 * rs + 340033.01373033;
    a[2] = 0.00363033363693001 * rs + 3300.33333663334;
    b[0] = 0.0;
    b[1] = 0.0;
    // Only the s-squared term is nonzero, so DC is blocked; with rs = 44100 the high-frequency
    // gain is about 0.954.
    b[2] = 3300.00333300003;
    updateDigitalCoefficients();
}

void FenwrightPurpleNightmareTSInputBuffer::processBlock (const double* in, double* out, int count) noexcept
{
    runDfi<2> (realisation, digitalDenominator, digitalNumerator, in, out, count);
}
} // namespace VantorLib

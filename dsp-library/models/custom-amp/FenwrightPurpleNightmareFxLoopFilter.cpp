/*
 * Builds the analogue coefficients once, each denominator term above s^0 linear in the source
 * resistance, and transforms them in the constructor. Blocks then run through the shared delay
 * state in realisation.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareFxLoopFilter.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLocalRuns.h"

namespace VantorLib
{
FenwrightPurpleNightmareFxLoopFilter::FenwrightPurpleNightmareFxLoopFilter (double rs, float rate)
    : IIRFilter<double, 4, TDFII> (rate), sourceResistance (rs)
{
    // Each sum left to right, as the circuit's expansion gave it.
    double* a = analogDenominator;
    double* b = analogNumerator;
    a[0] = 393631.423611161;
    a[1] = 0.01850067690972457 * rs + 1017.5376000483881 + 39702.6104526347;
    a[2] = 0.0018660226912738309 * rs + 82.48403597537566 + 656.968582691508;
    a[3] = 3.0877523386500876e-05 * rs + 1.2779448135917364 + 0.00203881703313674;
    a[4] = 9.582440055742678e-11 * rs + 2.1648415202254766e-06;
    b[0] = 0.0;
    b[1] = 0.0;
    // With rs = 0 the s^3 terms give b[3] / a[3] = -38.11 / 1.28, about -29.8; a larger rs raises
    // a[3] and lowers the gain.
    b[2] = -787.3857830197776;
    b[3] = -38.10963975281482;
    b[4] = 5.670374971808475e-08;
    updateDigitalCoefficients();
}

void FenwrightPurpleNightmareFxLoopFilter::processBlock (const double* in, double* out, int count) noexcept
{
    runTdf2<4> (realisation, digitalDenominator, digitalNumerator, in, out, count);
}
} // namespace VantorLib

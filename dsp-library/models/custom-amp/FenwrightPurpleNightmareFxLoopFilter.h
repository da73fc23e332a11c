#pragma once

#include "dsp-library/filters/IIRFilter.h"

namespace VantorLib
{
// The fixed fourth-order stage between the custom amp's preamp and power section: a double zero at
// s = 0 and, in the pass band, an inverting gain of about 29.3. Only the source resistance enters
// its analogue coefficients, which never change; a rate change transforms them again.
// Real time: construction allocates; processing and reset are wait-free.
class FenwrightPurpleNightmareFxLoopFilter : public IIRFilter<double, 4, TDFII>
{
public:
    FenwrightPurpleNightmareFxLoopFilter (double sourceResistance, float sampleRate);

    // processSample over the block, its state held in locals (the same values).
    void processBlock (const double* in, double* out, int count) noexcept override;

    double sourceResistance;
};
} // namespace VantorLib

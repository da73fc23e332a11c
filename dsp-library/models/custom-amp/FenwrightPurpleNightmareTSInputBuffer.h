#pragma once

#include "dsp-library/filters/IIRFilter.h"

namespace VantorLib
{
// The boost's fixed input buffer: a second-order high-pass (poles near -3 and -100 rad/s) behind a
// source resistance R, whose high-frequency gain is 3300.00333300003 / (0.00363033363693001 R +
// 3300.33333663334). Run as direct form I. Its analogue coefficients never change; a rate change
// transforms them again.
// Real time: construction allocates; processing and reset are wait-free.
class FenwrightPurpleNightmareTSInputBuffer : public IIRFilter<double, 2, DFI>
{
public:
    FenwrightPurpleNightmareTSInputBuffer (double sourceResistance, float sampleRate);

    // processSample over the block, its histories held in locals (the same values).
    void processBlock (const double* in, double* out, int count) noexcept override;

    double sourceResistance;
};
} // namespace VantorLib

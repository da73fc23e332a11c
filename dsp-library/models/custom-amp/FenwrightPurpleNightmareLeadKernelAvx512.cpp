// The lead circuit's inline solve for processors with AVX-512: AVX at 256 bits with the 32 vector
// registers of AVX-512VL (no fused multiply-add: the same operations as the other builds). Compiled
// with -mavx512f -mavx512vl (see the models' CMakeLists.txt); the kernel's symbols are all internal.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadKernel.h"

// Four-lane values cross only between this file's own internal functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
bool solveLeadPreampSampleAvx512 (LeadPreampCircuit& circuit, double sample) noexcept
{
    return FenwrightLeadKernel::solveSample (circuit, sample);
}

std::int64_t solveLeadPreampBlockAvx512 (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept
{
    return FenwrightLeadKernel::solveBlock (circuit, in, out, count);
}

std::int64_t solveLeadPreampBlockAvx512 (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                      const LeadSideClip& side) noexcept
{
    return FenwrightLeadKernel::solveBlock (circuit, in, out, count, side);
}
} // namespace VantorLib

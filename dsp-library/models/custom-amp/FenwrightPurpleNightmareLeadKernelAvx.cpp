// The lead circuit's inline solve for processors with AVX: this file alone is compiled with -mavx (see
// the models' CMakeLists.txt) and holds nothing but the kernel, whose symbols are all internal, and
// its entry points.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadKernel.h"

// Four-lane values cross only between this file's own internal functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
bool solveLeadPreampSampleAvx (LeadPreampCircuit& circuit, double sample) noexcept
{
    return FenwrightLeadKernel::solveSample (circuit, sample);
}

std::int64_t solveLeadPreampBlockAvx (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept
{
    return FenwrightLeadKernel::solveBlock (circuit, in, out, count);
}

std::int64_t solveLeadPreampBlockAvx (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                      const LeadSideClip& side) noexcept
{
    return FenwrightLeadKernel::solveBlock (circuit, in, out, count, side);
}
} // namespace VantorLib

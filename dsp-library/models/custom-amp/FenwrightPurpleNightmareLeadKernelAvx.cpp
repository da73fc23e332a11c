// The lead circuit's inline solve for processors with AVX: this file alone is compiled with -mavx (see
// the models' CMakeLists.txt) and holds nothing but the kernel, whose symbols are all internal, and
// one entry point.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadKernel.h"

// Four-lane values cross only between this file's own internal functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
bool solveLeadPreampSampleAvx (LeadPreampCircuit& circuit, double sample) noexcept
{
    return FenwrightLeadKernel::solveSample (circuit, sample);
}
} // namespace VantorLib

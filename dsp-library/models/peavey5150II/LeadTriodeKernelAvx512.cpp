// The lane solve for processors with AVX-512 (F, VL, DQ): this file alone is compiled for them (see the
// models' CMakeLists.txt). The lanes stay four doubles wide; what it gains is 32 vector registers, so the
// iteration keeps its values out of memory, and mask registers for the blends.
#include "dsp-library/models/peavey5150II/LeadTriodeKernelSolve.h"

// Four-lane values cross only between this library's own functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
// Vectors cross between the builds only through memory: their register conventions differ.
void stepLeadTriodeLanesAvx512 (LeadTriodeKernel::State& state, const double* grid, const double* plate,
                                const double* x, LeadTriodeKernel::Mask& lanes, double* y, bool shortChain) noexcept
{
    const auto constants = LeadTriodeKernel::constantsOf (state);
    lanes = shortChain ? LeadTriodeKernel::step<true> (state, constants, grid, plate, x, lanes, y)
                       : LeadTriodeKernel::step<false> (state, constants, grid, plate, x, lanes, y);
}

int runLeadTriodeLanesAvx512 (LeadTriodeKernel::State& state, const double* grid, const double* plate,
                              const double* const in[3], const int count[3], double* const out[3], int from, int end,
                              LeadTriodeKernel::Mask& broken, bool shortChain) noexcept
{
    return shortChain ? LeadTriodeKernel::run<true> (state, grid, plate, in, count, out, from, end, broken)
                      : LeadTriodeKernel::run<false> (state, grid, plate, in, count, out, from, end, broken);
}
} // namespace VantorLib

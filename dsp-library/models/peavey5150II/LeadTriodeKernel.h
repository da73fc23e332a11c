#pragma once

// The lane layout of LeadTriodeLanes (its solve is in LeadTriodeKernelSolve.h).

namespace VantorLib::LeadTriodeKernel
{
// Four lanes of doubles; without AVX the compiler runs them as two SSE2 halves.
typedef double Lanes __attribute__ ((vector_size (32)));
typedef long long Mask __attribute__ ((vector_size (32)));

// The stages' state and circuit values, one lane each (the fourth lane idles): the last two samples'
// nodes (grid, plate, cathode, load), the grid-plate, cathode and coupling capacitor currents, the
// supply, the source, plate, cathode and load conductances, the capacitors' companion conductances
// and the output scaling; holding is set (non-zero) while a lane holds after a breakdown.
struct State
{
    Lanes previous[4], beforePrevious[4], hist[3];
    Lanes supply, gs, gp, gk, gl, gGP, gK, gC, scale;
    Mask holding;
};
} // namespace VantorLib::LeadTriodeKernel

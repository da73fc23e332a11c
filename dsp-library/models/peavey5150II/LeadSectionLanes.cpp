#include "dsp-library/models/peavey5150II/LeadSectionLanes.h"

// Four-lane values cross only between this file's own functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib::LeadSectionLanes
{
namespace
{
// Sections from .. from + S - 1 in one pass: their recursions overlap from one sample to the next.
// Bit k of Second marks a step with a second-order section in some lane; the others run the
// first-order step (b0 x + b1 x1) - a1 y1, which is the section's own for first-order lanes and adds
// only zeros for a gain or an idle pass.
template<int S, unsigned Second>
__attribute__ ((always_inline)) inline void pass (Cascades& c, int from, Lanes* buffer, int count) noexcept
{
    Lanes b0[S], b1[S], b2[S], a1[S], a2[S], x1[S], x2[S], y1[S], y2[S];
    for (int k = 0; k < S; ++k)
    {
        b0[k] = c.b0[from + k];
        b1[k] = c.b1[from + k];
        b2[k] = c.b2[from + k];
        a1[k] = c.a1[from + k];
        a2[k] = c.a2[from + k];
        x1[k] = c.x1[from + k];
        x2[k] = c.x2[from + k];
        y1[k] = c.y1[from + k];
        y2[k] = c.y2[from + k];
    }
    for (int i = 0; i < count; ++i)
    {
        Lanes x = buffer[i];
        for (int k = 0; k < S; ++k)
        {
            Lanes y;
            if (((Second >> k) & 1u) != 0)
                y = (((b1[k] * x1[k] + b0[k] * x) + b2[k] * x2[k]) - a1[k] * y1[k]) - a2[k] * y2[k];
            else
                y = (b0[k] * x + b1[k] * x1[k]) - a1[k] * y1[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = y;
        }
        buffer[i] = x;
    }
    for (int k = 0; k < S; ++k)
    {
        c.x1[from + k] = x1[k];
        c.x2[from + k] = x2[k];
        c.y1[from + k] = y1[k];
        c.y2[from + k] = y2[k];
    }
}

template<int S, unsigned Second = 0>
__attribute__ ((always_inline)) inline void passWith (unsigned second, Cascades& c, int from, Lanes* buffer,
                                                      int count) noexcept
{
    if constexpr (Second + 1 < (1u << S))
        if (second != Second)
        {
            passWith<S, Second + 1> (second, c, from, buffer, count);
            return;
        }
    pass<S, Second> (c, from, buffer, count);
}

__attribute__ ((always_inline)) inline void all (Cascades& c, Lanes* buffer, int count) noexcept
{
    constexpr int perPass = 4;
    auto kinds = [&c] (int from, int n)
    {
        unsigned m = 0;
        for (int k = 0; k < n; ++k)
            m |= c.second[from + k] ? 1u << k : 0u;
        return m;
    };
    int k = 0;
    for (; k + perPass <= c.sections; k += perPass)
        passWith<perPass> (kinds (k, perPass), c, k, buffer, count);
    for (; k + 2 <= c.sections; k += 2)
        passWith<2> (kinds (k, 2), c, k, buffer, count);
    if (k < c.sections)
        passWith<1> (kinds (k, 1), c, k, buffer, count);
}

__attribute__ ((target ("avx"))) void runAvx (Cascades& c, Lanes* buffer, int count) noexcept
{
    all (c, buffer, count);
}

// 32 vector registers: the passes' memory stays out of the stack.
__attribute__ ((target ("avx512f,avx512vl"))) void runAvx512 (Cascades& c, Lanes* buffer, int count) noexcept
{
    all (c, buffer, count);
}

void runBaseline (Cascades& c, Lanes* buffer, int count) noexcept
{
    all (c, buffer, count);
}
} // namespace

void run (Cascades& c, Lanes* buffer, int count, Build build) noexcept
{
    if (build == Build::avx512)
        runAvx512 (c, buffer, count);
    else if (build == Build::avx)
        runAvx (c, buffer, count);
    else
        runBaseline (c, buffer, count);
}
} // namespace VantorLib::LeadSectionLanes

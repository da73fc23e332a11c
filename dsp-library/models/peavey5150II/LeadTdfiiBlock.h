#pragma once

#include "dsp-library/filters/IIRFilter.h"

namespace VantorLib::LeadTdfiiBlock
{
// TDFII::step with the memory and coefficients in locals: the same operations in the same order
// (bit-identical to processSample), but the recursion stays in registers instead of passing through
// the state array (which the output could alias) at every sample. store writes the memory back.
template<int N>
struct Steps
{
    explicit Steps (IIRFilter<double, N, TDFII, 0>& f) noexcept
        : Steps (f.realisation, f.digitalDenominator, f.digitalNumerator)
    {
    }
    // A bare realisation with coefficients held elsewhere (a, b as TDFII::tickOfOrder takes them).
    Steps (TDFII<double>& form, const double* denominator, const double* numerator) noexcept
        : state (form.state.get())
    {
        for (int j = 0; j <= N; ++j)
        {
            a[j] = denominator[j];
            b[j] = numerator[j];
        }
        for (int j = 0; j < N; ++j)
            s[j] = state[j];
    }
    double step (double x) noexcept
    {
        const double y = b[0] * x + s[0];
        for (int j = 0; j < N - 1; ++j)
            s[j] = (b[j + 1] * x + s[j + 1]) - a[j + 1] * y;
        s[N - 1] = b[N] * x - a[N] * y;
        return y;
    }
    void store() const noexcept
    {
        for (int j = 0; j < N; ++j)
            state[j] = s[j];
    }

    double a[N + 1], b[N + 1], s[N];
    double* state;
};

// The filter over a block.
template<int N>
inline void run (IIRFilter<double, N, TDFII, 0>& f, const double* in, double* out, int count) noexcept
{
    Steps<N> filter (f);
    for (int i = 0; i < count; ++i)
        out[i] = filter.step (in[i]);
    filter.store();
}
} // namespace VantorLib::LeadTdfiiBlock

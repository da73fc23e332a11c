#pragma once

#include <memory>

namespace VantorLib
{
// Transposed direct form II memory of order N and its recursion; a0 is never read (taken as 1).
// Allocates at construction only; tick and reset are wait-free.
template<typename SampleType>
class TDFII
{
public:
    explicit TDFII (int filterOrder)
        : order (filterOrder), state (std::make_unique<SampleType[]> ((size_t)filterOrder)),
          initialState (std::make_unique<SampleType[]> ((size_t)filterOrder))
    {
    }
    TDFII (const TDFII&) = delete;
    TDFII& operator= (const TDFII&) = delete;
    virtual ~TDFII() = default;

    // y = b0 x + s0; s_j = (b_(j+1) x + s_(j+1)) - a_(j+1) y; s_(N-1) = b_N x - a_N y.
    SampleType tick (SampleType x, const SampleType* a, const SampleType* b) noexcept { return step (x, a, b, order); }

    // The same with the order known at compile time (Order must equal order), so the loop unrolls.
    template<int Order>
    SampleType tickOfOrder (SampleType x, const SampleType* a, const SampleType* b) noexcept
    {
        return step (x, a, b, Order);
    }

    void reset() noexcept
    {
        for (int j = 0; j < order; ++j)
            state[j] = initialState[j];
    }

    int order;
    std::unique_ptr<SampleType[]> state;
    std::unique_ptr<SampleType[]> initialState; // stays zero

private:
    SampleType step (SampleType x, const SampleType* a, const SampleType* b, int n) noexcept
    {
        SampleType* s = state.get();
        const SampleType y = b[0] * x + s[0];
        for (int j = 0; j < n - 1; ++j)
            s[j] = (b[j + 1] * x + s[j + 1]) - a[j + 1] * y;
        s[n - 1] = b[n] * x - a[n] * y;
        return y;
    }
};
} // namespace VantorLib

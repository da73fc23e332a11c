#pragma once

#include <memory>

namespace VantorLib
{
// Direct form I memory of order N (entry k = the value k samples ago, entry 0 the current one) and
// its recursion; a0 is never read (taken as 1). Allocates at construction only; tick and reset are
// wait-free.
template<typename SampleType>
class DFI
{
public:
    explicit DFI (int filterOrder)
        : order (filterOrder), inputHistory (std::make_unique<SampleType[]> ((size_t)filterOrder + 1)),
          outputHistory (std::make_unique<SampleType[]> ((size_t)filterOrder + 1))
    {
    }
    DFI (const DFI&) = delete;
    DFI& operator= (const DFI&) = delete;
    virtual ~DFI() = default;

    // acc = b0 x0, then acc = (b_k x_k - a_k y_k) + acc for k = 1 .. N; both histories shift by one.
    SampleType tick (SampleType input, const SampleType* a, const SampleType* b) noexcept
    {
        return step (input, a, b, order);
    }

    // The same with the order known at compile time (Order must equal order), so the loops unroll.
    template<int Order>
    SampleType tickOfOrder (SampleType input, const SampleType* a, const SampleType* b) noexcept
    {
        return step (input, a, b, Order);
    }

    void reset() noexcept
    {
        for (int k = 0; k <= order; ++k)
            inputHistory[k] = outputHistory[k] = 0;
    }

    int order;
    std::unique_ptr<SampleType[]> inputHistory;
    std::unique_ptr<SampleType[]> outputHistory;

private:
    SampleType step (SampleType input, const SampleType* a, const SampleType* b, int n) noexcept
    {
        SampleType* xh = inputHistory.get();
        SampleType* yh = outputHistory.get();
        xh[0] = input;
        // Accumulated in a register, then stored in y_0.
        SampleType acc = b[0] * input;
        for (int k = 1; k <= n; ++k)
            acc = (b[k] * xh[k] - a[k] * yh[k]) + acc;
        for (int k = n; k >= 2; --k)
        {
            yh[k] = yh[k - 1];
            xh[k] = xh[k - 1];
        }
        // Entry 1 takes the new values directly (the same as shifting entry 0), keeping the next
        // sample's dependency to one store.
        yh[1] = acc;
        xh[1] = input;
        yh[0] = acc;
        return acc;
    }
};
} // namespace VantorLib

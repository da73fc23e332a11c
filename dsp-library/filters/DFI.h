#pragma once

#include <memory>

namespace VantorLib
{
// Direct form I memory of order N (entry k = the value k samples ago, entry 0 the current one) and
// its recursion; a0 is never read (taken as 1). Allocates at construction only; tick and reset are
// wait-free.
template <typename SampleType>
class DFI
{
public:
    explicit DFI (int filterOrder)
        : order (filterOrder), inputHistory (std::make_unique<SampleType[]> ((size_t) filterOrder + 1)),
          outputHistory (std::make_unique<SampleType[]> ((size_t) filterOrder + 1))
    {
    }
    DFI (const DFI&) = delete;
    DFI& operator= (const DFI&) = delete;
    virtual ~DFI() = default;

    // acc = b0 x0, then acc = (b_k x_k - a_k y_k) + acc for k = 1 .. N; both histories shift by one.
    SampleType tick (SampleType input, const SampleType* a, const SampleType* b) noexcept
    {
        SampleType* xh = inputHistory.get();
        SampleType* yh = outputHistory.get();
        xh[0] = input;
        yh[0] = b[0] * xh[0];
        for (int k = 1; k <= order; ++k)
            yh[0] = (b[k] * xh[k] - a[k] * yh[k]) + yh[0];
        for (int k = order; k >= 1; --k)
        {
            yh[k] = yh[k - 1];
            xh[k] = xh[k - 1];
        }
        return yh[0];
    }

    void reset() noexcept
    {
        for (int k = 0; k <= order; ++k)
            inputHistory[k] = outputHistory[k] = 0;
    }

    int order;
    std::unique_ptr<SampleType[]> inputHistory;
    std::unique_ptr<SampleType[]> outputHistory;
};
} // namespace VantorLib

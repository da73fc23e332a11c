#pragma once

#include <cmath>

namespace Vantor
{
// The largest magnitude seen since the owner last cleared peak. Real time: a plain record.
template<typename T>
class PeakHolder;

template<>
class PeakHolder<float>
{
public:
    virtual ~PeakHolder() = default;

    void processBlock (const float* input, int count) noexcept
    {
        float p = peak;
        for (int i = 0; i < count; ++i)
            p = std::fmax (p, std::fabs (input[i]));
        peak = p;
    }

    float peak = 0.0f;
};
} // namespace Vantor

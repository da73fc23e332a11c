#pragma once

#include "effects/EnvelopeDetector.h"

namespace Vantor
{
// A level meter's follower: rises at once to a larger input and falls with its time constant.
// Real time: as EnvelopeDetector.
template<typename T>
class PeakDetector;

template<>
class PeakDetector<float> final : public EnvelopeDetector<float>
{
public:
    // The meters: 200 ms at 44100 Hz.
    explicit PeakDetector (float rate = 44100.0f, float milliseconds = 200.0f) noexcept
        : EnvelopeDetector<float> (rate, milliseconds)
    {
    }

    void step (float x, float& state) noexcept override
    {
        if (x > state)
            state = x;
        else
            state += (x - state) * coefficient;
    }

    float processSample (float x) noexcept override
    {
        float state = envelope;
        step (x, state);
        envelope = state;
        return state;
    }

    // The same steps with the envelope in a register; the member takes it at the end of the block.
    void analyseBlock (const float* input, int count) noexcept override
    {
        float state = envelope;
        for (int i = 0; i < count; ++i)
        {
            const float x = std::abs (input[i]);
            if (x > state)
                state = x;
            else
                state += (x - state) * coefficient;
        }
        envelope = state;
    }

    // analyseBlock of a over ia and of b over ib (count samples each) in one loop: the same steps,
    // the two recursions overlapping. a and b are distinct meters.
    static void analyseBlocks (PeakDetector& a, const float* ia, PeakDetector& b, const float* ib, int count) noexcept
    {
        float sa = a.envelope, sb = b.envelope;
        const float ca = a.coefficient, cb = b.coefficient;
        for (int i = 0; i < count; ++i)
        {
            const float xa = std::abs (ia[i]);
            const float xb = std::abs (ib[i]);
            if (xa > sa)
                sa = xa;
            else
                sa += (xa - sa) * ca;
            if (xb > sb)
                sb = xb;
            else
                sb += (xb - sb) * cb;
        }
        a.envelope = sa;
        b.envelope = sb;
    }
};
} // namespace Vantor

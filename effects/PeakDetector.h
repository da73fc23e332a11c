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
        step (x, envelope);
        return envelope;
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
};
} // namespace Vantor

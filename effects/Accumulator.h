#pragma once

#include "effects/CircularBuffer.h"

#include <algorithm>
#include <cstdint>

namespace Vantor
{
// A consumer of sample blocks that keeps one result (In: sample type, Out: result type).
// Real time: as the subclass's processFrame; the base allocates nothing.
template<typename In, typename Out>
class Accumulator
{
public:
    virtual ~Accumulator() = default;
    virtual void reset()
    {
        samplesPushed = 0;
        clearResult();
    }
    virtual std::int64_t getSamplesPushed() const { return samplesPushed; }
    virtual void push (const In* samples, int n)
    {
        processFrame (samples, n);
        samplesPushed += n;
    }
    virtual void getResult (Out& result) const = 0;

protected:
    virtual void processFrame (const In* samples, int n) = 0;
    virtual void clearResult() {}

    std::int64_t samplesPushed = 0;
};

// Collects samples into overlapping frames of N that advance by a hop, and hands each complete frame
// to processFrame inside push: the first after N samples, each further one after another hop.
// Real time: construction allocates the window; push and reset never allocate.
template<typename In, typename Out>
class BufferedAccumulator : public Accumulator<In, Out>
{
public:
    // A hop of 0 means N; hops are kept within 1 .. N.
    BufferedAccumulator (int frameSize, int hopSize)
        : window (frameSize), hop (std::clamp (hopSize == 0 ? window.getSize() : hopSize, 1, window.getSize()))
    {
    }

    void reset() override
    {
        Accumulator<In, Out>::reset();
        window.clear();
        frameCount = 0;
        fill = 0;
    }

    // The span of input the processed frames cover.
    std::int64_t getSamplesPushed() const override
    {
        return frameCount == 0 ? 0 : static_cast<std::int64_t> (hop) * (frameCount - 1) + window.getSize();
    }

    void push (const In* samples, int n) override
    {
        const int size = window.getSize();
        while (n > 0)
        {
            const int chunk = std::min ({n, hop, size - fill});
            window.push (samples, chunk);
            samples += chunk;
            n -= chunk;
            fill += chunk;
            if (fill == size)
            {
                this->processFrame (window.getData(), size);
                this->samplesPushed += size;
                ++frameCount;
                fill -= hop;
            }
        }
    }

    std::int64_t getFrameCount() const noexcept { return frameCount; }
    int getHop() const noexcept { return hop; }
    int getFrameSize() const noexcept { return window.getSize(); }

protected:
    std::int64_t frameCount = 0;
    CircularBuffer<In> window;
    int hop;
    int fill = 0;
};
} // namespace Vantor

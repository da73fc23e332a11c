#pragma once

#include "effects/Accumulator.h"
#include "effects/PitchDetector.h"

#include <atomic>

namespace Vantor
{
// Frames of N samples every hop samples, each analysed by a pitch detector inside push; the result is
// the last frame's frequency in cycles per sample (0 before the first frame and for frames without a
// period). The tuner uses N = 4096, hop 1024, method 2.
// Real time: construction allocates everything; push, reset and the result never allocate or lock.
// push runs on one thread (the audio thread); any thread may read getLastResult.
template<typename T>
class PitchAccumulator : public BufferedAccumulator<T, double>
{
public:
    PitchAccumulator (int frameSize, int hop, float sampleRate, int periodMethod)
        : BufferedAccumulator<T, double> (frameSize, hop), detector (frameSize, sampleRate), method (periodMethod)
    {
    }

    void getResult (double& result) const override { result = getLastResult(); }
    double getLastResult() const noexcept { return lastResult.load (std::memory_order_relaxed); }
    const PitchDetector<T>& getDetector() const noexcept { return detector; }

protected:
    void processFrame (const T* frame, int) override
    {
        typename PitchDetector<T>::Result record;
        lastResult.store (detector.detectPitch (frame, method, record), std::memory_order_relaxed);
    }
    void clearResult() override { lastResult.store (0.0, std::memory_order_relaxed); }

private:
    PitchDetector<T> detector;
    int method;
    std::atomic<double> lastResult{0.0};
};
} // namespace Vantor

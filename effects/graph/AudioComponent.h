#pragma once

#include "core/common/Result.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// The life of every processing block: sample rate, largest block size and reset, each a validated
// setter followed by a preparing hook with the new value and a changed hook with old and new.
// Real time: setSampleRate and setMaximumBlockSize run the preparing hooks, which may allocate: call
// them off the audio thread, never during a process call. reset is as real-time safe as resetState.
class AudioComponent
{
public:
    AudioComponent (float rate) noexcept : sampleRate (rate) {}
    virtual ~AudioComponent() = default;
    AudioComponent (const AudioComponent&) = delete;
    AudioComponent& operator= (const AudioComponent&) = delete;

    virtual void setSampleRate (float rate);
    virtual void setMaximumBlockSize (int samples);
    virtual void reset();
    virtual void copyStateFrom (const AudioComponent& other);
    virtual Result validateSampleRate (float rate);
    virtual Result validateBlockSize (int samples);

    float getSampleRate() const noexcept { return sampleRate; }
    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

protected:
    virtual void sampleRateChanged (float oldRate, float newRate) {}
    virtual void prepareForSampleRate (float newRate) {}
    virtual void blockSizeChanged (int oldSize, int newSize) {}
    virtual void prepareForBlockSize (int newSize) {}
    virtual void resetState() {}
    virtual void copyState (const AudioComponent& other) {}

    float sampleRate;
    int maximumBlockSize = 0;
};
} // namespace Vantor

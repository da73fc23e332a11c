/*
 * Applies sample rate and block size changes in a fixed order: an equal or refused value returns
 * with nothing touched and no hook run; otherwise the member is stored first, so the preparing
 * hook and then the changed hook already read the new value through the getters.
 */
#include "effects/graph/AudioComponent.h"

namespace Vantor
{
void AudioComponent::setSampleRate (float rate)
{
    if (rate == sampleRate)
        return;
    if (!validateSampleRate (rate).success)
        return;
    const float old = sampleRate;
    sampleRate = rate;
    prepareForSampleRate (rate);
    sampleRateChanged (old, rate);
}

void AudioComponent::setMaximumBlockSize (int samples)
{
    if (samples == maximumBlockSize)
        return;
    if (!validateBlockSize (samples).success)
        return;
    const int old = maximumBlockSize;
    maximumBlockSize = samples;
    prepareForBlockSize (samples);
    blockSizeChanged (old, samples);
}

void AudioComponent::reset()
{
    resetState();
}

void AudioComponent::copyStateFrom (const AudioComponent& other)
{
    copyState (other);
}

// Accepts any rate; an override that returns an unsuccessful Result keeps the old one.
Result AudioComponent::validateSampleRate (float)
{
    return Result (true, String ("OK"));
}

Result AudioComponent::validateBlockSize (int)
{
    return Result (true, String ("OK"));
}
} // namespace Vantor

/*
 * Builds the impulse response for the current microphone position and plays it through the stage.
 * The setters store a coordinate and raise the stale flag; renderMono sees the flag before its
 * next block and calls rebuildResponse, which locates, blends, corrects, resamples where the
 * length changes and hands the result to the stage. The build writes into buffers that sizeBuffers
 * has made large enough, so sizeBuffers must come before the build whenever the rate changes.
 */
#include "simulation/cabinet/RadialIR4DCabinetProcessor.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
int powerOfTwoAtLeast (int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

const float unitImpulse[64] = {1.0f};
} // namespace

RadialIR4DCabinetProcessor::RadialIR4DCabinetProcessor (const IRHandler* irSet, float rate, float squareSide, float ox,
                                                        float oy)
    : SpecializedAudioProcessor<float> (1, 1, rate), set (irSet), side (squareSide), originX (ox), originY (oy),
      px (ox + squareSide / 2.0f), py (oy + squareSide / 2.0f), stage (rate)
{
    stage.setSampleRate (rate);
    const int ns = set != nullptr ? std::max (set->ns, 1) : 64;
    // One partition holds the whole grid response, so the correction is one transform each way.
    correction.setImpulseResponse (unitImpulse, 64, ns, 0.0f);
    correction.reserve (ns);
    sizeBuffers (rate);
    rebuildResponse();
}

void RadialIR4DCabinetProcessor::setPosition (float x, float y) noexcept
{
    // Maps -1..1 onto the square with Y pointing up: with side 400 and origin 0, x = 0.5 is stored
    // as 300 and y = 0.5 as 100. getX and getY undo this.
    px.store (originX + (x + 1.0f) * side / 2.0f, std::memory_order_relaxed);
    py.store (originY + (1.0f - y) * side / 2.0f, std::memory_order_relaxed);
    // Release order makes the coordinates above visible to the block that reads the flag with
    // acquire.
    stale.store (true, std::memory_order_release);
}

void RadialIR4DCabinetProcessor::setZ (float z) noexcept
{
    zValue.store (z, std::memory_order_relaxed);
    stale.store (true, std::memory_order_release);
}

void RadialIR4DCabinetProcessor::setW (float w) noexcept
{
    wValue.store (w, std::memory_order_relaxed);
    stale.store (true, std::memory_order_release);
}

float RadialIR4DCabinetProcessor::getX() const noexcept
{
    return 2.0f * ((px.load (std::memory_order_relaxed) - originX) / side - 0.5f);
}

float RadialIR4DCabinetProcessor::getY() const noexcept
{
    return -2.0f * ((py.load (std::memory_order_relaxed) - originY) / side - 0.5f);
}

void RadialIR4DCabinetProcessor::setCorrectionResponse (const float* samples, int length)
{
    const int ns = set != nullptr ? set->ns : 64;
    // Without samples a unit impulse stands in, which leaves the blended response as it is.
    if (samples == nullptr || length < 1)
        correction.setImpulseResponse (unitImpulse, 64, std::max (ns, 1), 0.0f);
    else
        correction.setImpulseResponse (samples, std::min (length, std::max (ns, 1)), std::max (ns, 1), 1e-6f);
    rebuildResponse();
}

void RadialIR4DCabinetProcessor::setPhaseInverted (bool inverted) noexcept
{
    if (phaseInverted.exchange (inverted, std::memory_order_relaxed) != inverted)
        stage.outputGain.store (inverted ? -1.0f : 1.0f, std::memory_order_relaxed);
}

int RadialIR4DCabinetProcessor::responseLengthAt (float rate) const noexcept
{
    if (set == nullptr)
        return 64;
    if (rate == set->sr || !(rate > 0.0f) || !(set->sr > 0.0f))
        return set->ns;
    // For example, 1000 samples from 44100 to 48000 Hz give floor (1088.4) + 1 = 1089.
    return (int)std::floor ((double)set->ns * (double)rate / (double)set->sr) + 1;
}

// The buffers only grow. assign may move them and leave played pointing at freed storage, so both
// callers rebuild right afterwards.
void RadialIR4DCabinetProcessor::sizeBuffers (float rate)
{
    const int ns = set != nullptr ? std::max (set->ns, 1) : 64;
    if ((int)gridResponse.size() < ns)
        gridResponse.assign ((std::size_t)powerOfTwoAtLeast (ns), 0.0f);
    const int length = responseLengthAt (rate);
    if ((int)resampledResponse.size() < length)
        resampledResponse.assign ((std::size_t)powerOfTwoAtLeast (length), 0.0f);
    stage.reserveImpulseResponse (powerOfTwoAtLeast (std::max (length, ns)));
    if (set != nullptr && length != set->ns)
        resampler.prepare ((double)set->sr, (double)rate);
}

void RadialIR4DCabinetProcessor::rebuildResponse() noexcept
{
    // Cleared before the position is read: clearing it after the build would wipe a mark set
    // meanwhile, and that move would be lost.
    stale.store (false, std::memory_order_relaxed);
    ++builds;
    if (set == nullptr)
    {
        stage.replaceImpulseResponse (unitImpulse, 64);
        played = unitImpulse;
        playedLength = 64;
    }
    else
    {
        const int ns = set->ns;
        position.locate (*set, getX(), getY(), getZ(), getW());
        float* h = gridResponse.data();
        position.blend (*set, h);
        // Without this the tail of the previous build would be added to the new response. The
        // correction then runs in place, and what rings on past ns samples is dropped.
        correction.clearState();
        correction.process (h, h, ns);

        const float rate = getSampleRate();
        const int length = responseLengthAt (rate);
        if (length != ns && length <= (int)resampledResponse.size())
        {
            float* r = resampledResponse.data();
            resampler.process (h, ns, r, length, (double)set->sr, (double)rate);
            // A convolution sums more products at a higher rate, so the samples shrink to hold the
            // level: with a 48000 Hz grid played at 96000 Hz each one is halved.
            const float scale = set->sr / rate;
            for (int i = 0; i < length; ++i)
                r[i] *= scale;
            played = r;
            playedLength = length;
        }
        else
        {
            played = h;
            playedLength = ns;
        }
        stage.replaceImpulseResponse (played, playedLength);
    }
    stage.outputGain.store (isPhaseInverted() ? -1.0f : 1.0f, std::memory_order_relaxed);
    stage.setDelay (0.0f);
}

void RadialIR4DCabinetProcessor::prepareForSampleRate (float rate)
{
    stage.setSampleRate (rate);
    sizeBuffers (rate);
    rebuildResponse();
}

void RadialIR4DCabinetProcessor::prepareForBlockSize (int n)
{
    // The stage carries the playing response over to the new partition length itself.
    stage.setMaximumBlockSize (n);
}

void RadialIR4DCabinetProcessor::resetState()
{
    stage.reset();
    // Only marks the response; the next block builds it, even if the position has not moved.
    stale.store (true, std::memory_order_release);
}

void RadialIR4DCabinetProcessor::renderMono (const float* in, float* out, int n)
{
    if (stale.load (std::memory_order_acquire))
        rebuildResponse();
    stage.processMono (in, out, n);
}
} // namespace Vantor

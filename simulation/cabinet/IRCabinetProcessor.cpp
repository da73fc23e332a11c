/*
 * Filters one channel through a cabinet response, with a resonance, a delay, gains and high and
 * low cuts around the convolution; a second class runs two such channels with a balance. Setters
 * leave their values in atomics or hand a finished convolver over through pendingConvolver, and
 * renderMono picks both up at the start of a block. New responses are built in a convolver that is
 * not playing, so the swap is a mere pointer exchange. The dual class forwards its settings to
 * both channels and differs between its render methods in how it applies the balance.
 */
#include "simulation/cabinet/IRCabinetProcessor.h"

#include "effects/graph/VectorOperations.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
// The remaining 63 values are zero, so convolving with this returns the input unchanged.
const float unitImpulse[64] = {1.0f};

// A Q of 0.7071 gives a second-order cut without a peak at the corner. The coefficients are
// calculated last because they depend on all the fields above.
VicanekFilter<double> designed (std::int32_t type, float hz, float rate)
{
    VicanekFilter<double> f;
    f.type = type;
    f.frequency = hz;
    f.Q = 0.70710677f;
    f.sampleRate = rate;
    f.calculateCoefficients();
    return f;
}

DelayMixer<float>* tenMilliseconds (float rate)
{
    // The cast binds before the division, so the length is a whole number of samples: 441 at 44100
    // Hz, 110 at 11025 Hz.
    return new DelayMixer<float> ((std::int32_t) rate / 100, rate);
}
} // namespace

// currentConvolver points at the first convolver from the start, so rendering has one to call
// before a response is set.
IRCabinetProcessor<float, 1>::IRCabinetProcessor (float rate)
    : SpecializedAudioProcessor<float> (1, 1, rate), resonanceFilter (rate), currentConvolver (&convolvers[0]),
      highPass (designed (VicanekFilter<double>::HighPass, 10.0f, rate)),
      lowPass (designed (VicanekFilter<double>::LowPass, 22000.0f, rate)), filterRate (rate),
      delay (std::make_unique<Delay> (tenMilliseconds (rate), tenMilliseconds (rate)))
{
    delay->setFade (rate, 10.0f, 0);
    delay->addCrossfadedParameter (0);
    delay->addCrossfadedParameter (1);
    // 0 is the value setDelay uses for no delay.
    delay->setParameter (2, 0.0f);
    reserveDelays();
}

IRCabinetProcessor<float, 1>::~IRCabinetProcessor() = default;

void IRCabinetProcessor<float, 1>::reserveDelays()
{
    // The crossfader retunes its idle mixer on the audio thread: the ring must already hold the
    // longest delay there, or retuning would grow it there.
    const auto longest = DelayLine<float>::fromFloat (std::ceil (longestDelayMs * getSampleRate() / 1000.0f)) + 1;
    // The two mixers swap roles, so both need the room.
    for (DelayMixer<float>* mixer : {&delay->getCurrent(), &delay->getIdle()})
    {
        mixer->reserve (longest);
    }
}

// Builds a response in a convolver the audio thread is not using and publishes it. Without a
// pending one, up to two are ruled out: if the first plays and the second was published last, the
// third is taken. There must therefore be at least three, and calls must not overlap, since two
// callers could pick the same target.
void IRCabinetProcessor<float, 1>::prepare (const float* response, int length, int blockSize, float threshold)
{
    // Take back a response not yet played: it is replaced, and its convolver is free.
    FFTConvolver<float, 1>* target = pendingConvolver.exchange (nullptr, std::memory_order_acq_rel);
    if (target == nullptr)
    {
        // With nothing pending, the audio thread changes nothing: avoid what it plays, and the last
        // published one, which it may just have taken.
        const FFTConvolver<float, 1>* playing = currentConvolver.load (std::memory_order_acquire);
        for (auto& c : convolvers)
            if (&c != playing && &c != lastPublished)
            {
                target = &c;
                break;
            }
    }
    target->setImpulseResponse (response, length, blockSize, threshold);
    target->reserve (reservedLength);
    lastPublished = target;
    // The release store comes after all writes to the target, so the thread that takes the pointer
    // sees a complete convolver.
    pendingConvolver.store (target, std::memory_order_release);
}

// A null or empty response means passing the signal through, not silence.
void IRCabinetProcessor<float, 1>::setImpulseResponse (const float* response, int length)
{
    if (response == nullptr || length < 1)
        return resetImpulseResponse();
    prepare (response, length, convolverBlockSize, 1e-6f);
}

void IRCabinetProcessor<float, 1>::resetImpulseResponse() { prepare (unitImpulse, 64, convolverBlockSize, 0.0f); }

// The reserved length never shrinks, and prepare applies it to each convolver it fills. Unlike
// prepare, this touches the playing convolver as well.
void IRCabinetProcessor<float, 1>::reserveImpulseResponse (int maxLength)
{
    reservedLength = std::max (reservedLength, maxLength);
    for (auto& c : convolvers)
        c.reserve (reservedLength);
}

// Changes the playing convolver in place, so it belongs on the rendering thread or with rendering
// stopped. The pending response is taken first; otherwise the next block would put that older one
// over the new one.
bool IRCabinetProcessor<float, 1>::replaceImpulseResponse (const float* response, int length) noexcept
{
    takePending();
    return currentConvolver.load (std::memory_order_acquire)->replaceImpulseResponse (response, length, 1e-6f);
}

// Gives the response set last, even if no block has picked it up yet.
const FFTConvolver<float, 1>& IRCabinetProcessor<float, 1>::getLatestConvolver() const noexcept
{
    const auto* pending = pendingConvolver.load (std::memory_order_acquire);
    return pending != nullptr ? *pending : *currentConvolver.load (std::memory_order_acquire);
}

// The exchange empties the slot as it reads it, so a response is taken once; with nothing pending
// the current convolver stays.
void IRCabinetProcessor<float, 1>::takePending() noexcept
{
    if (auto* pending = pendingConvolver.exchange (nullptr, std::memory_order_acq_rel))
        currentConvolver.store (pending, std::memory_order_release);
}

void IRCabinetProcessor<float, 1>::setPhaseInverted (bool inverted) noexcept
{
    // The sign flips only when the flag really changes: a gain of 0.5 becomes -0.5 on the first
    // call with true and stays there on the second.
    if (phaseInverted.exchange (inverted, std::memory_order_relaxed) != inverted)
        inputGain.store (-inputGain.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void IRCabinetProcessor<float, 1>::setHighPassFrequency (float hz) noexcept
{
    // Setting a frequency also turns the filter fully on, so a different mix has to be set
    // afterwards. The coefficients follow in the next block, through redesignFiltersIfChanged.
    highPassFrequency.store (hz, std::memory_order_relaxed);
    highPassMix.store (1.0f, std::memory_order_relaxed);
}

void IRCabinetProcessor<float, 1>::setLowPassFrequency (float hz) noexcept
{
    lowPassFrequency.store (hz, std::memory_order_relaxed);
    lowPassMix.store (1.0f, std::memory_order_relaxed);
}

void IRCabinetProcessor<float, 1>::setHighPassMix (float mix) noexcept { highPassMix.store (mix, std::memory_order_relaxed); }

void IRCabinetProcessor<float, 1>::setLowPassMix (float mix) noexcept { lowPassMix.store (mix, std::memory_order_relaxed); }

void IRCabinetProcessor<float, 1>::setDelay (float ms)
{
    if (ms != 0.0f)
    {
        delay->setParameter (2, 1.0f);
        // Negative values and NaN or infinity become 0, and large ones stop at the length
        // reserveDelays made room for. NaN does reach this branch, as it compares unequal to 0.
        delay->setParameter (0, std::isfinite (ms) ? std::clamp (ms, 0.0f, longestDelayMs) : 0.0f);
    }
    else
        delay->setParameter (2, 0.0f);
}

// Filter fields and coefficients are written here rather than in the setters, so a setter on
// another thread cannot disturb a running filter. The mix is copied each time; the costlier design
// runs only when frequency or rate differ.
void IRCabinetProcessor<float, 1>::redesignFiltersIfChanged() noexcept
{
    const float rate = filterRate.load (std::memory_order_relaxed);
    auto update = [rate] (VicanekFilter<double>& f, float hz, float mix) {
        f.mix = mix;
        if (f.frequency != hz || f.sampleRate != rate)
        {
            f.frequency = hz;
            f.sampleRate = rate;
            f.calculateCoefficients();
        }
    };
    update (highPass, highPassFrequency.load (std::memory_order_relaxed), highPassMix.load (std::memory_order_relaxed));
    update (lowPass, lowPassFrequency.load (std::memory_order_relaxed), lowPassMix.load (std::memory_order_relaxed));
}

void IRCabinetProcessor<float, 1>::prepareForSampleRate (float rate)
{
    // The new rate must be stored before the redesign, which reads it from there.
    filterRate.store (rate, std::memory_order_relaxed);
    redesignFiltersIfChanged();
    resonanceFilter.setSampleRate (rate);
    delay->setFade (rate, 10.0f, 0);
    delay->getCurrent().setSampleRate (rate);
    delay->getIdle().setSampleRate (rate);
    // A delay in milliseconds takes more samples at a higher rate, 10 ms being 441 at 44100 Hz and
    // 960 at 96000 Hz, so the room is reserved anew.
    reserveDelays();
}

void IRCabinetProcessor<float, 1>::prepareForBlockSize (int n)
{
    // Taking the pending response first makes the newest one the source of the rebuild. It also
    // leaves nothing pending, so prepare picks a target other than the convolver whose response it
    // is reading.
    takePending();
    convolverBlockSize = n;
    const FFTConvolver<float, 1>& playing = *currentConvolver.load (std::memory_order_acquire);
    prepare (playing.getImpulseResponse(), playing.getImpulseLength(), n, 1e-6f);
    filterScratch.setSize (n);
    delay->prepare (n);
}

void IRCabinetProcessor<float, 1>::resetState()
{
    resonanceFilter.reset();
    // The convolver about to play is the one to clear, so a pending one is taken first.
    takePending();
    currentConvolver.load (std::memory_order_acquire)->clearState();
    delay->clear();
    // Only the filter history is zeroed; the coefficients remain valid.
    highPass.x1 = highPass.x2 = highPass.y1 = highPass.y2 = 0.0;
    lowPass.x1 = lowPass.x2 = lowPass.y1 = lowPass.y2 = 0.0;
}

void IRCabinetProcessor<float, 1>::renderMono (const float* in, float* out, int n)
{
    takePending();
    redesignFiltersIfChanged();
    FFTConvolver<float, 1>& convolver = *currentConvolver.load (std::memory_order_acquire);
    const float mix = resonanceMix.load (std::memory_order_relaxed);
    const float gainIn = inputGain.load (std::memory_order_relaxed);
    const float gainOut = outputGain.load (std::memory_order_relaxed);
    float* filtered = filterScratch.getBuffer (0);
    VicanekFilter<double>* const filters[] = {&highPass, &lowPass};
    // Blocks longer than the scratch buffer are split: with a capacity of 512, 1200 samples run as
    // 512, 512 and 176. The lower bound of 1 keeps the loop advancing.
    const int chunk = std::max (1, (int) filterScratch.getCapacity());
    for (int start = 0; start < n; start += chunk)
    {
        const int length = std::min (chunk, n - start);
        const float* x = in + start;
        float* y = out + start;
        for (int i = 0; i < length; ++i)
            filtered[i] = (float) resonanceFilter.processSample ((double) x[i]);
        // A mix of 0.25 takes a quarter of the resonance output and three quarters of the dry
        // input. The input is not read after this loop, so later stages can work in place on y.
        for (int i = 0; i < length; ++i)
            y[i] = mix * filtered[i] + (1.0f - mix) * x[i];
        delay->process (y, y, length);
        // This gain carries the sign set by setPhaseInverted.
        for (int i = 0; i < length; ++i)
            y[i] *= gainIn;
        convolver.process (y, y, length);
        processVicanekSections<2> (filters, y, y, length);
        for (int i = 0; i < length; ++i)
            y[i] *= gainOut;
    }
}

// Both channels start at 44100 Hz and follow the host's rate once prepareForSampleRate passes it
// on.
IRCabinetDualChannelProcessor<float, 1>::IRCabinetDualChannelProcessor()
    : SpecializedAudioProcessor<float> (2, 2, 44100.0f)
{
    for (auto& c : cabinets)
    {
        c = std::make_unique<IRCabinetProcessor<float, 1>> (44100.0f);
        c->setSampleRate (44100.0f);
    }
}

// Each channel gets the same response but prepares a convolver of its own, since convolution
// history cannot be shared.
void IRCabinetDualChannelProcessor<float, 1>::setImpulseResponse (const float* response, int length)
{
    for (auto& c : cabinets)
        c->setImpulseResponse (response, length);
}

void IRCabinetDualChannelProcessor<float, 1>::resetImpulseResponse()
{
    for (auto& c : cabinets)
        c->resetImpulseResponse();
}

void IRCabinetDualChannelProcessor<float, 1>::setPhaseInverted (bool inverted) noexcept
{
    for (auto& c : cabinets)
        c->setPhaseInverted (inverted);
}

void IRCabinetDualChannelProcessor<float, 1>::setHighPassFrequency (float hz) noexcept
{
    for (auto& c : cabinets)
        c->setHighPassFrequency (hz);
}

void IRCabinetDualChannelProcessor<float, 1>::setLowPassFrequency (float hz) noexcept
{
    for (auto& c : cabinets)
        c->setLowPassFrequency (hz);
}

void IRCabinetDualChannelProcessor<float, 1>::setDelay (float ms)
{
    for (auto& c : cabinets)
        c->setDelay (ms);
}

void IRCabinetDualChannelProcessor<float, 1>::prepareForSampleRate (float rate)
{
    for (auto& c : cabinets)
        c->setSampleRate (rate);
}

void IRCabinetDualChannelProcessor<float, 1>::prepareForBlockSize (int n)
{
    for (auto& c : cabinets)
        c->setMaximumBlockSize (n);
}

void IRCabinetDualChannelProcessor<float, 1>::resetState()
{
    for (auto& c : cabinets)
        c->reset();
}

// Uses the first channel alone and leaves the balance out.
void IRCabinetDualChannelProcessor<float, 1>::renderMono (const float* in, float* out, int n)
{
    cabinets[0]->processMono (in, out, n);
}

void IRCabinetDualChannelProcessor<float, 1>::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    cabinets[0]->processMono (in, out1, n);
    const float b = balance.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        // Both outputs come from one convolved signal, so out2 must be formed before out1 is
        // scaled: a balance of 0.25 gives 0.75 of it on out1 and 0.25 on out2.
        out2[i] = out1[i] * b;
        out1[i] *= 1.0f - b;
    }
}

void IRCabinetDualChannelProcessor<float, 1>::renderStereo (const float* in1, const float* in2, float* out1,
                                                            float* out2, int n)
{
    renderDual (in1, in2, out1, out2, n);
    const float b = balance.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        // The balance is linear, so 0.5 halves both sides.
        out1[i] *= 1.0f - b;
        out2[i] *= b;
    }
}

// Runs the two channels with no balance applied. The first output is complete before in2 is read,
// so out1 must not overlap in2.
void IRCabinetDualChannelProcessor<float, 1>::renderDual (const float* in1, const float* in2, float* out1,
                                                          float* out2, int n)
{
    cabinets[0]->processMono (in1, out1, n);
    cabinets[1]->processMono (in2, out2, n);
}
} // namespace Vantor

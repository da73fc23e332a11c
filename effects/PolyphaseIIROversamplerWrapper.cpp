/*
 * Implements the wrapper's setup, buffer management and recursive rendering. Construction designs
 * one upsampler and downsampler pair per prototype; preparing a block size then sizes the work
 * buffers that rendering writes into. A render call recurses through the stages: each one
 * upsamples into its own buffer, hands over to the next stage or to the inner processor, and
 * downsamples what comes back. The current factor decides how deep the recursion goes, so it also
 * scales the rates, block sizes and latency exchanged with the inner processors. Inner processors
 * and a block size must be in place before rendering.
 */
#include "effects/PolyphaseIIROversamplerWrapper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor
{
// Starts at the highest factor the prototypes allow, 1 << count: three give 8, none gives 1.
template<typename T, int Level>
PolyphaseIIROversamplerWrapper<T, Level>::PolyphaseIIROversamplerWrapper (
    const Array<PolyphaseIIRPrototype<T>>& prototypes, float sampleRate)
    : SpecializedAudioProcessor<T> (2, 2, sampleRate), maxFactor (1 << prototypes.size()),
      bufferStageCount (prototypes.size()), stageCount (prototypes.size()), factor (maxFactor)
{
    for (int i = 0; i < prototypes.size(); ++i)
    {
        const auto& row = prototypes.getReference (i);
        const int perPath = BasePolyphaseIIR2XResampler<T>::coefficientsFor (row);
        // A half-band stage has two all-pass paths, hence twice perPath values; the upsampler and
        // downsampler share one design.
        std::vector<double> designed (static_cast<std::size_t> (2 * perPath));
        BasePolyphaseIIR2XResampler<T>::design (perPath, row.transition, designed.data());
        upsamplers.add (new Upsampler (designed.data(), perPath));
        downsamplers.add (new Downsampler (designed.data(), perPath));
        // Reserves one slot per stage, null until prepareForBlockSize fills it by index.
        upBuffers0.add (nullptr);
        upBuffers1.add (nullptr);
        downBuffers0.add (nullptr);
        downBuffers1.add (nullptr);
    }
}

template<typename T, int Level>
PolyphaseIIROversamplerWrapper<T, Level>::~PolyphaseIIROversamplerWrapper()
{
    releaseBuffers();
}

// Later stages run at higher rates, where the signal fills less of the band, so a wider transition
// and fewer coefficients suffice. The attenuation of 0.0 is ignored because each row gives its
// count.
template<typename T, int Level>
Array<PolyphaseIIRPrototype<T>> PolyphaseIIROversamplerWrapper<T, Level>::defaultPrototypes()
{
    Array<PolyphaseIIRPrototype<T>> rows;
    rows.add ({0.01, 0.0, 8});
    rows.add ({0.025, 0.0, 4});
    rows.add ({0.05, 0.0, 2});
    return rows;
}

template<typename T, int Level>
int PolyphaseIIROversamplerWrapper<T, Level>::factorForSampleRate (double rate) noexcept
{
    // Written as a negation so that NaN also returns 1, along with zero and negative rates.
    if (!(rate > 0.0))
        return 1;
    // Clamped while still a double, since a tiny rate would give a quotient too large for int. At
    // 48000 Hz, 3.675 rounds up to 4; at 32000 Hz, 5.5125 becomes 6 and the loop below makes it 8.
    const int wanted = static_cast<int> (std::min (8.0, std::ceil (4.0 * 44100.0 / rate)));
    int power = 1;
    while (power < wanted)
        power *= 2;
    return power;
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::releaseBuffers() noexcept
{
    for (Array<T*>* buffers : {&upBuffers0, &upBuffers1, &downBuffers0, &downBuffers1})
        for (int i = 0; i < buffers->size(); ++i)
        {
            VectorOperations::releaseAligned (buffers->getReference (i));
            // Nulling the slot keeps a later call, such as the destructor's, from releasing the
            // same block twice.
            buffers->getReference (i) = nullptr;
        }
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::addProcessor (SpecializedAudioProcessor<T>* processor)
{
    processor->setSampleRate (static_cast<float> (factor) * this->sampleRate);
    innerProcessors.add (processor);
}

// Requests of 0 or 1 give 1, 3 gives 4, and with a maxFactor of 8 a request of 100 stops at 8. An
// unchanged factor returns early and leaves the filter states alone. Work buffers need no change,
// as they are allocated for all stages whatever the factor.
template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::setOversamplingFactor (unsigned newFactor)
{
    int power = 1;
    while (power < maxFactor && static_cast<unsigned> (power) < newFactor)
        power *= 2;
    if (power == factor)
        return;
    factor = power;
    for (auto* p : innerProcessors)
        p->setSampleRate (static_cast<float> (factor) * this->sampleRate);
    if (this->maximumBlockSize > 0)
        for (auto* p : innerProcessors)
            p->setMaximumBlockSize (factor * this->maximumBlockSize);
    for (int i = 0; i < stageCount; ++i)
    {
        upsamplers.getReference (i)->reset();
        downsamplers.getReference (i)->reset();
    }
}

// The resamplers need no redesign here: their transition is a fraction of the stage's rate, not a
// frequency in Hz.
template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::prepareForSampleRate (float newRate)
{
    for (auto* p : innerProcessors)
        p->setSampleRate (static_cast<float> (factor) * newRate);
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::prepareForBlockSize (int newSize)
{
    SpecializedAudioProcessor<T>::prepareForBlockSize (newSize);
    int b = 1;
    while (b < newSize)
        b *= 2;
    // Buffers only grow; a smaller block size keeps the existing ones.
    if (b > allocatedBlockSize)
    {
        releaseBuffers();
        for (int i = 0; i < bufferStageCount; ++i)
        {
            // Stage i holds 2^(i + 1) samples per base sample. For newSize 100, b is 128 and the
            // stages get 256, 512 and 1024. The shift is done in 64 bits to avoid int overflow.
            const std::int64_t length = static_cast<std::int64_t> (b) << (i + 1);
            upBuffers0.getReference (i) = VectorOperations::allocateAlignedDoubles (length);
            upBuffers1.getReference (i) = VectorOperations::allocateAlignedDoubles (length);
            downBuffers0.getReference (i) = VectorOperations::allocateAlignedDoubles (length);
            downBuffers1.getReference (i) = VectorOperations::allocateAlignedDoubles (length);
        }
        allocatedBlockSize = b;
    }
    for (auto* p : innerProcessors)
        p->setMaximumBlockSize (b * factor);
}

// Covers stages above the current factor too, and unlike a factor change it also resets the inner
// processors.
template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::resetState()
{
    for (int i = 0; i < stageCount; ++i)
    {
        upsamplers.getReference (i)->reset();
        downsamplers.getReference (i)->reset();
    }
    for (auto* p : innerProcessors)
        p->reset();
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::tempoChanged (float bpm)
{
    for (auto* p : innerProcessors)
        p->setTempo (bpm);
}

// Latency in samples at the base rate. Each stage's delay is divided by that stage's factor, and
// the inner one by the full factor. At factor 4, stage 0 is divided by 2 and stage 1 by 4, while
// stage 2 is skipped because 8 exceeds 4. Only the first inner processor is asked.
template<typename T, int Level>
float PolyphaseIIROversamplerWrapper<T, Level>::getActiveLatency()
{
    float latency = 0.0f;
    for (int i = 0; i < stageCount && (2 << i) <= factor; ++i)
        latency += (upsamplers.getReference (i)->getLatency() + downsamplers.getReference (i)->getLatency()) /
                   static_cast<float> (2 << i);
    if (innerProcessors.size() > 0)
        latency += innerProcessors.getReference (0)->getLatency() / static_cast<float> (factor);
    return latency;
}

// Here n counts samples at this stage's input rate. With factor 4 and n = 64, stage 0 makes 128
// samples, stage 1 makes 256, the inner processor runs on those 256, and the downsamplers return
// 128 and then 64. Each stage needs its own buffers because its up buffer is the next stage's
// input and its down buffer that stage's output.
template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::renderStage (int d, int stageFactor, const T* in, T* out, int n)
{
    T* const up = upBuffers0.getReference (d);
    T* const down = downBuffers0.getReference (d);
    upsamplers.getReference (d)->process (in, up, n, upsamplers.getReference (d)->getInputState (0),
                                          upsamplers.getReference (d)->getOutputState (0));
    if (stageFactor == 2)
        innerProcessors.getReference (0)->processMono (up, down, 2 * n);
    else
        renderStage (d + 1, stageFactor / 2, up, down, 2 * n);
    downsamplers.getReference (d)->process (down, out, 2 * n, downsamplers.getReference (d)->getInputState (0),
                                            downsamplers.getReference (d)->getOutputState (0));
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::renderStageStereo (int d, int stageFactor, const T* in1, const T* in2,
                                                                  T* out1, T* out2, int n)
{
    T* const up1 = upBuffers0.getReference (d);
    T* const up2 = upBuffers1.getReference (d);
    T* const down1 = downBuffers0.getReference (d);
    T* const down2 = downBuffers1.getReference (d);
    Upsampler& u = *upsamplers.getReference (d);
    Downsampler& dn = *downsamplers.getReference (d);
    // Both channels share one resampler's coefficients but keep separate filter histories,
    // selected by the state index; mixing the indices would leak one channel into the other.
    u.process (in1, up1, n, u.getInputState (0), u.getOutputState (0));
    u.process (in2, up2, n, u.getInputState (1), u.getOutputState (1));
    if (stageFactor == 2)
    {
        innerProcessors.getReference (0)->processMono (up1, down1, 2 * n);
        innerProcessors.getReference (1)->processMono (up2, down2, 2 * n);
    }
    else
        renderStageStereo (d + 1, stageFactor / 2, up1, up2, down1, down2, 2 * n);
    dn.process (down1, out1, 2 * n, dn.getInputState (0), dn.getOutputState (0));
    dn.process (down2, out2, 2 * n, dn.getInputState (1), dn.getOutputState (1));
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::renderMono (const T* in, T* out, int n)
{
    // Factor 1 must bypass the stages: the recursion ends only at a stageFactor of 2, which
    // halving 1 never reaches.
    if (factor == 1)
        innerProcessors.getReference (0)->processMono (in, out, n);
    else
        renderStage (0, factor, in, out, n);
}

template<typename T, int Level>
void PolyphaseIIROversamplerWrapper<T, Level>::renderStereo (const T* in1, const T* in2, T* out1, T* out2, int n)
{
    if (factor == 1)
    {
        innerProcessors.getReference (0)->processMono (in1, out1, n);
        innerProcessors.getReference (1)->processMono (in2, out2, n);
    }
    else
        renderStageStereo (0, factor, in1, in2, out1, out2, n);
}

// The member templates are defined in this source file, so other files can link only against this
// instantiation, the one combination the class's static_assert permits.
template class PolyphaseIIROversamplerWrapper<double, 1>;
} // namespace Vantor

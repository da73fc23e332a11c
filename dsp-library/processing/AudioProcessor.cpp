#include "dsp-library/processing/AudioProcessor.h"

#include <cmath>

namespace VantorLib
{
namespace
{
constexpr std::int32_t tailChunk = 32;
constexpr double transitionMilliseconds = 250.0;

std::int32_t transitionSamples (double rate, double milliseconds)
{
    const double samples = std::ceil (rate * milliseconds / 1000.0);
    // A zero, negative or non-finite rate must not turn into an undefined integer conversion.
    return std::isfinite (samples) && samples > 0.0 && samples < 2147483647.0 ? static_cast<std::int32_t> (samples) : 0;
}

template<typename T>
void copy (const T* in, T* out, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = in[i];
}

template<typename T>
void zero (T* out, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = T (0);
}

template<typename T>
void add (const T* in, T* out, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] += in[i];
}
} // namespace

// The fixed entry functions: each calls one virtual operation with the arguments it was given.
struct AudioProcessor::Dispatch
{
    template<typename T>
    using MonoKernel = void (AudioProcessor::*) (const T*, T*, std::int32_t);
    template<typename T>
    using MonoToStereoKernel = void (AudioProcessor::*) (const T*, T*, T*, std::int32_t);
    template<typename T>
    using StereoKernel = void (AudioProcessor::*) (const T*, const T*, T*, T*, std::int32_t);

    template<typename T, MonoKernel<T> k>
    static void mono (AudioProcessor& p, const T* in, T* out, std::int32_t n)
    {
        (p.*k) (in, out, n);
    }
    template<typename T, MonoToStereoKernel<T> k>
    static void monoToStereo (AudioProcessor& p, const T* in, T* l, T* r, std::int32_t n)
    {
        (p.*k) (in, l, r, n);
    }
    template<typename T, StereoKernel<T> k>
    static void stereo (AudioProcessor& p, const T* inL, const T* inR, T* l, T* r, std::int32_t n)
    {
        (p.*k) (inL, inR, l, r, n);
    }

    template<typename T, MonoKernel<T> m, MonoToStereoKernel<T> a, MonoToStereoKernel<T> b, StereoKernel<T> sa,
             StereoKernel<T> sb>
    static void bindShapes (Entries<T>& e)
    {
        e.mono.store (&mono<T, m>, std::memory_order_relaxed);
        e.monoToStereoA.store (&monoToStereo<T, a>, std::memory_order_relaxed);
        e.monoToStereoB.store (&monoToStereo<T, b>, std::memory_order_relaxed);
        e.stereoA.store (&stereo<T, sa>, std::memory_order_relaxed);
        e.stereoB.store (&stereo<T, sb>, std::memory_order_relaxed);
    }

    // Channel-array entries.
    template<typename T>
    static void copyChannels (AudioProcessor&, T** in, T** out, std::int32_t numIn, std::int32_t numOut, std::int32_t n)
    {
        for (std::int32_t c = 0; c < numIn && c < numOut; ++c)
            copy (in[c], out[c], n);
    }
    template<typename T>
    static void zeroChannels (AudioProcessor&, T**, T** out, std::int32_t, std::int32_t numOut, std::int32_t n)
    {
        for (std::int32_t c = 0; c < numOut; ++c)
            zero (out[c], n);
    }
    template<typename T>
    static void monoChannels (AudioProcessor& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
    {
        p.processMono (in[p.inputChannel], out[p.outputChannel], n);
    }
    template<typename T>
    static void monoToStereoAChannels (AudioProcessor& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
    {
        p.processMonoToStereoA (in[p.inputChannel], out[0], out[1], n);
    }
    template<typename T>
    static void monoToStereoBChannels (AudioProcessor& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
    {
        p.processMonoToStereoB (in[p.inputChannel], out[0], out[1], n);
    }
    template<typename T>
    static void stereoAChannels (AudioProcessor& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
    {
        p.processStereoA (in[0], in[1], out[0], out[1], n);
    }
    template<typename T>
    static void stereoBChannels (AudioProcessor& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
    {
        p.processStereoB (in[0], in[1], out[0], out[1], n);
    }

    template<typename T>
    static bool bindMode (Entries<T>& e, std::int32_t mode)
    {
        using P = AudioProcessor;
        switch (mode)
        {
        case modeActive:
            bindShapes<T, &P::renderMono, &P::renderMonoToStereoA, &P::renderMonoToStereoB, &P::renderStereoA,
                       &P::renderStereoB> (e);
            return true;
        case modeBypass:
            bindShapes<T, &P::bypassMono, &P::bypassMonoToStereoA, &P::bypassMonoToStereoB, &P::bypassStereoA,
                       &P::bypassStereoB> (e);
            e.channels.store (&copyChannels<T>, std::memory_order_relaxed);
            return true;
        case modeMute:
            bindShapes<T, &P::muteMono, &P::muteMonoToStereoA, &P::muteMonoToStereoB, &P::muteStereoA,
                       &P::muteStereoB> (e);
            e.channels.store (&zeroChannels<T>, std::memory_order_relaxed);
            return true;
        case modeRunIn:
            bindShapes<T, &P::runInMono, &P::runInMonoToStereoA, &P::runInMonoToStereoB, &P::runInStereoA,
                       &P::runInStereoB> (e);
            return true;
        case modeTail:
            bindShapes<T, &P::tailMono, &P::tailMonoToStereoA, &P::tailMonoToStereoB, &P::tailStereoA,
                       &P::tailStereoB> (e);
            return true;
        default:
            return false;
        }
    }

    template<typename T>
    static void bindChannelsByShape (Entries<T>& e, std::int32_t shape)
    {
        switch (shape)
        {
        case shapeMono:
            e.channels.store (&monoChannels<T>, std::memory_order_relaxed);
            break;
        case shapeMonoToStereoA:
            e.channels.store (&monoToStereoAChannels<T>, std::memory_order_relaxed);
            break;
        case shapeMonoToStereoB:
            e.channels.store (&monoToStereoBChannels<T>, std::memory_order_relaxed);
            break;
        case shapeStereoA:
            e.channels.store (&stereoAChannels<T>, std::memory_order_relaxed);
            break;
        case shapeStereoB:
            e.channels.store (&stereoBChannels<T>, std::memory_order_relaxed);
            break;
        default:
            e.channels.store (&zeroChannels<T>, std::memory_order_relaxed);
            break;
        }
    }

    // Default kernels shared by both sample types.
    template<typename T>
    static void renderMonoToStereo (AudioProcessor& p, const T* in, T* l, T* r, std::int32_t n)
    {
        p.renderMono (in, l, n);
        copy (l, r, n);
    }

    template<typename T, MonoKernel<T> k>
    static void runIn (AudioProcessor& p, const T* in, T* out, std::int32_t n)
    {
        (p.*k) (in, out, n);
        zero (out, n);
        p.endTransition (n);
    }
    template<typename T, MonoToStereoKernel<T> k>
    static void runIn (AudioProcessor& p, const T* in, T* l, T* r, std::int32_t n)
    {
        (p.*k) (in, l, r, n);
        zero (l, n);
        zero (r, n);
        p.endTransition (n);
    }
    template<typename T, StereoKernel<T> k>
    static void runIn (AudioProcessor& p, const T* inL, const T* inR, T* l, T* r, std::int32_t n)
    {
        (p.*k) (inL, inR, l, r, n);
        zero (l, n);
        zero (r, n);
        p.endTransition (n);
    }

    // Tails: the dry signal, plus what the kernel still emits when fed silence, chunk by chunk.
    template<typename T, MonoKernel<T> k>
    static void tail (AudioProcessor& p, const T* in, T* out, std::int32_t n)
    {
        copy (in, out, n);
        for (std::int32_t start = 0; start < n; start += tailChunk)
        {
            const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
            T scratch[tailChunk] = {};
            (p.*k) (scratch, scratch, length);
            add (scratch, out + start, length);
        }
        p.endTransition (n);
    }
    template<typename T, MonoToStereoKernel<T> k>
    static void tail (AudioProcessor& p, const T* in, T* l, T* r, std::int32_t n)
    {
        copy (in, l, n);
        copy (in, r, n);
        for (std::int32_t start = 0; start < n; start += tailChunk)
        {
            const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
            T first[tailChunk] = {}, second[tailChunk] = {};
            (p.*k) (first, first, second, length);
            add (first, l + start, length);
            add (second, r + start, length);
        }
        p.endTransition (n);
    }
    template<typename T, StereoKernel<T> k>
    static void tail (AudioProcessor& p, const T* inL, const T* inR, T* l, T* r, std::int32_t n)
    {
        copy (inL, l, n);
        copy (inR, r, n);
        for (std::int32_t start = 0; start < n; start += tailChunk)
        {
            const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
            T first[tailChunk] = {}, second[tailChunk] = {};
            (p.*k) (first, second, first, second, length);
            add (first, l + start, length);
            add (second, r + start, length);
        }
        p.endTransition (n);
    }
};

AudioProcessor::AudioProcessor (std::int32_t numInputs, std::int32_t numOutputs, float sampleRate)
    : sampleRate (sampleRate), numInputs (numInputs), numOutputs (numOutputs),
      transitionLength (transitionSamples (sampleRate, transitionMilliseconds)), transitionSampleRate (sampleRate),
      channelRecords (new ChannelRecord[static_cast<std::size_t> (numInputs > 0 ? numInputs : 0)])
{
    updateProcessPointers();
}

AudioProcessor::~AudioProcessor() = default;

void AudioProcessor::setSampleRate (float rate)
{
    // Keeps the transition length in milliseconds across rate changes, on every call.
    const double milliseconds =
        static_cast<double> (transitionLength) * 1000.0 / static_cast<double> (transitionSampleRate);
    const bool usable = std::isfinite (milliseconds) && milliseconds > 0.0;
    transitionLength = transitionSamples (rate, usable ? milliseconds : transitionMilliseconds);
    transitionSampleRate = rate;

    if (rate == sampleRate)
        return;
    if (!validateSampleRate (rate).success)
        return;
    const float old = sampleRate;
    sampleRate = rate;
    prepareForSampleRate (rate);
    sampleRateChanged (old, rate);
}

void AudioProcessor::setMaximumBlockSize (std::int32_t size)
{
    if (size == blockSize)
        return;
    if (!validateBlockSize (size).success)
        return;
    const std::int32_t old = blockSize;
    blockSize = size;
    prepareForBlockSize (size);
    blockSizeChanged (old, size);
}

void AudioProcessor::reset()
{
    resetState();
}
void AudioProcessor::copyStateFrom (const AudioProcessor& source)
{
    copyState (source);
}
void AudioProcessor::transferStateFrom (AudioProcessor& source)
{
    transferState (source);
}
Result AudioProcessor::validateSampleRate (float)
{
    return Result (true, String ("OK"), 0);
}
Result AudioProcessor::validateBlockSize (std::int32_t)
{
    return Result (true, String ("OK"), 0);
}

void AudioProcessor::processChannels (double** in, double** out, std::int32_t ni, std::int32_t no, std::int32_t n)
{
    doubleEntries.channels.load (std::memory_order_relaxed) (*this, in, out, ni, no, n);
}
void AudioProcessor::processChannels (float** in, float** out, std::int32_t ni, std::int32_t no, std::int32_t n)
{
    floatEntries.channels.load (std::memory_order_relaxed) (*this, in, out, ni, no, n);
}
void AudioProcessor::processMono (const double* in, double* out, std::int32_t n)
{
    doubleEntries.mono.load (std::memory_order_relaxed) (*this, in, out, n);
}
void AudioProcessor::processMono (const float* in, float* out, std::int32_t n)
{
    floatEntries.mono.load (std::memory_order_relaxed) (*this, in, out, n);
}
void AudioProcessor::processMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    doubleEntries.monoToStereoA.load (std::memory_order_relaxed) (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    floatEntries.monoToStereoA.load (std::memory_order_relaxed) (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    doubleEntries.monoToStereoB.load (std::memory_order_relaxed) (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    floatEntries.monoToStereoB.load (std::memory_order_relaxed) (*this, in, l, r, n);
}
void AudioProcessor::processStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    doubleEntries.stereoA.load (std::memory_order_relaxed) (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    floatEntries.stereoA.load (std::memory_order_relaxed) (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    doubleEntries.stereoB.load (std::memory_order_relaxed) (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    floatEntries.stereoB.load (std::memory_order_relaxed) (*this, inL, inR, l, r, n);
}

bool AudioProcessor::isShapeSupported (std::int32_t s) const
{
    if (numOutputs <= 0 || numInputs <= 0)
        return false;
    switch (s)
    {
    case shapeMono:
        return true;
    case shapeMonoToStereoA:
    case shapeMonoToStereoB:
        return numOutputs >= 2;
    case shapeStereoA:
    case shapeStereoB:
        return numInputs >= 2 && numOutputs >= 2;
    default:
        return false;
    }
}

float AudioProcessor::getLatency()
{
    return modeOverride == modeBypass || processingMode == modeBypass ? getLatencyBypassed() : getLatencyActive();
}

AudioProcessor::ChannelRecord& AudioProcessor::getChannelRecord (std::int32_t index)
{
    return channelRecords[index];
}

void AudioProcessor::renderMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::renderMonoToStereo (*this, in, l, r, n);
}
void AudioProcessor::renderMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::renderMonoToStereo (*this, in, l, r, n);
}
void AudioProcessor::renderMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::renderMonoToStereo (*this, in, l, r, n);
}
void AudioProcessor::renderMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::renderMonoToStereo (*this, in, l, r, n);
}

// Mute: zeros on every output of the shape.
void AudioProcessor::muteMono (const double*, double* out, std::int32_t n)
{
    zero (out, n);
}
void AudioProcessor::muteMono (const float*, float* out, std::int32_t n)
{
    zero (out, n);
}
void AudioProcessor::muteMonoToStereoA (const double*, double* l, double* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteMonoToStereoA (const float*, float* l, float* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteMonoToStereoB (const double*, double* l, double* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteMonoToStereoB (const float*, float* l, float* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteStereoA (const double*, const double*, double* l, double* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteStereoA (const float*, const float*, float* l, float* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteStereoB (const double*, const double*, double* l, double* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}
void AudioProcessor::muteStereoB (const float*, const float*, float* l, float* r, std::int32_t n)
{
    zero (l, n), zero (r, n);
}

void AudioProcessor::runInMono (const double* in, double* out, std::int32_t n)
{
    Dispatch::runIn<double, &AudioProcessor::renderMono> (*this, in, out, n);
}
void AudioProcessor::runInMono (const float* in, float* out, std::int32_t n)
{
    Dispatch::runIn<float, &AudioProcessor::renderMono> (*this, in, out, n);
}
void AudioProcessor::runInMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::runIn<double, &AudioProcessor::renderMonoToStereoA> (*this, in, l, r, n);
}
void AudioProcessor::runInMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::runIn<float, &AudioProcessor::renderMonoToStereoA> (*this, in, l, r, n);
}
void AudioProcessor::runInMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::runIn<double, &AudioProcessor::renderMonoToStereoB> (*this, in, l, r, n);
}
void AudioProcessor::runInMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::runIn<float, &AudioProcessor::renderMonoToStereoB> (*this, in, l, r, n);
}
void AudioProcessor::runInStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    Dispatch::runIn<double, &AudioProcessor::renderStereoA> (*this, inL, inR, l, r, n);
}
void AudioProcessor::runInStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    Dispatch::runIn<float, &AudioProcessor::renderStereoA> (*this, inL, inR, l, r, n);
}
void AudioProcessor::runInStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    Dispatch::runIn<double, &AudioProcessor::renderStereoB> (*this, inL, inR, l, r, n);
}
void AudioProcessor::runInStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    Dispatch::runIn<float, &AudioProcessor::renderStereoB> (*this, inL, inR, l, r, n);
}

void AudioProcessor::tailMono (const double* in, double* out, std::int32_t n)
{
    Dispatch::tail<double, &AudioProcessor::renderMono> (*this, in, out, n);
}
void AudioProcessor::tailMono (const float* in, float* out, std::int32_t n)
{
    Dispatch::tail<float, &AudioProcessor::renderMono> (*this, in, out, n);
}
void AudioProcessor::tailMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::tail<double, &AudioProcessor::renderMonoToStereoA> (*this, in, l, r, n);
}
void AudioProcessor::tailMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::tail<float, &AudioProcessor::renderMonoToStereoA> (*this, in, l, r, n);
}
void AudioProcessor::tailMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    Dispatch::tail<double, &AudioProcessor::renderMonoToStereoB> (*this, in, l, r, n);
}
void AudioProcessor::tailMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    Dispatch::tail<float, &AudioProcessor::renderMonoToStereoB> (*this, in, l, r, n);
}
void AudioProcessor::tailStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    Dispatch::tail<double, &AudioProcessor::renderStereoA> (*this, inL, inR, l, r, n);
}
void AudioProcessor::tailStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    Dispatch::tail<float, &AudioProcessor::renderStereoA> (*this, inL, inR, l, r, n);
}
void AudioProcessor::tailStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    Dispatch::tail<double, &AudioProcessor::renderStereoB> (*this, inL, inR, l, r, n);
}
void AudioProcessor::tailStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    Dispatch::tail<float, &AudioProcessor::renderStereoB> (*this, inL, inR, l, r, n);
}

void AudioProcessor::bypassMono (const double* in, double* out, std::int32_t n)
{
    copy (in, out, n);
}
void AudioProcessor::bypassMono (const float* in, float* out, std::int32_t n)
{
    copy (in, out, n);
}
void AudioProcessor::bypassMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    copy (in, l, n), copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    copy (in, l, n), copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    copy (in, l, n), copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    copy (in, l, n), copy (in, r, n);
}
void AudioProcessor::bypassStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    copy (inL, l, n), copy (inR, r, n);
}
void AudioProcessor::bypassStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    copy (inL, l, n), copy (inR, r, n);
}
void AudioProcessor::bypassStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    copy (inL, l, n), copy (inR, r, n);
}
void AudioProcessor::bypassStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    copy (inL, l, n), copy (inR, r, n);
}

void AudioProcessor::setProcessingMode (std::int32_t mode)
{
    if (mode == processingMode)
        return;
    processingModeWillChange (mode);
    processingMode = mode;
    updateProcessPointers();
    processingModeChanged (mode);
}

void AudioProcessor::updateProcessPointers()
{
    const std::int32_t mode = getEffectiveMode();
    if (!Dispatch::bindMode (doubleEntries, mode))
        return;
    Dispatch::bindMode (floatEntries, mode);
    if (mode == modeRunIn || mode == modeTail)
        transitionPosition = 0;

    // Bypass and mute keep their own channel-array entries.
    if (processingMode == modeBypass || processingMode == modeMute)
        return;
    Dispatch::bindChannelsByShape (doubleEntries, shape);
    Dispatch::bindChannelsByShape (floatEntries, shape);
    shapeChanged (shape);
}

void AudioProcessor::endTransition (std::int32_t n)
{
    // Saturates: a transition that never switches must not overflow its counter.
    transitionPosition = n > 2147483647 - transitionPosition ? 2147483647 : transitionPosition + n;
    if (transitionPosition >= transitionLength && modeAfterTransition != processingMode)
    {
        const std::int32_t next = modeAfterTransition;
        processingModeWillChange (next);
        processingMode = next;
        updateProcessPointers();
        processingModeChanged (next);
    }
}
} // namespace VantorLib

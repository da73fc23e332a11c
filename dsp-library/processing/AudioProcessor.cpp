/*
 * Routes each block of audio to the kernel that fits the current mode, channel layout and sample
 * type. The public process calls jump through doubleEntries and floatEntries, which
 * updateProcessPointers binds from the mode, override, shape and transition position. Render
 * kernels do the actual processing, bypass and mute kernels leave it out, and run-in and tail
 * kernels wrap a render kernel and then call endTransition. That call moves the processor to its
 * next mode once the transition is over. Code that changes the processing mode has to rebind
 * afterwards, or the entries keep running the old kernel.
 */
#include "dsp-library/processing/AudioProcessor.h"

#include <cmath>

namespace VantorLib
{
namespace D = Vantor::ProcessingDispatch;

// The library's kernels over the shared forms.
template<typename T>
struct AudioProcessor::Forms
{
    using P = AudioProcessor;
    using E = Entries<T>;
    using Render = typename E::template Form<&P::renderMono, &P::renderMonoToStereoA, &P::renderMonoToStereoB,
                                             &P::renderStereoA, &P::renderStereoB>;
    using Bypass = typename E::template Form<&P::bypassMono, &P::bypassMonoToStereoA, &P::bypassMonoToStereoB,
                                             &P::bypassStereoA, &P::bypassStereoB>;
    using Mute = typename E::template Form<&P::muteMono, &P::muteMonoToStereoA, &P::muteMonoToStereoB,
                                           &P::muteStereoA, &P::muteStereoB>;
    using RunIn = typename E::template Form<&P::runInMono, &P::runInMonoToStereoA, &P::runInMonoToStereoB,
                                            &P::runInStereoA, &P::runInStereoB>;
    using Tail = typename E::template Form<&P::tailMono, &P::tailMonoToStereoA, &P::tailMonoToStereoB,
                                           &P::tailStereoA, &P::tailStereoB>;
    using Channels = typename E::template ChannelForm<&P::processMono, &P::processMonoToStereoA,
                                                      &P::processMonoToStereoB, &P::processStereoA,
                                                      &P::processStereoB>;
    using All = typename E::template Forms<Render, Bypass, Mute, RunIn, Tail, Channels>;
};

namespace
{
// One pointer type per signature: one input to one output, one to two, and two to two.
template<typename T>
using Kernel1 = void (AudioProcessor::*) (const T*, T*, std::int32_t);
template<typename T>
using Kernel2 = void (AudioProcessor::*) (const T*, T*, T*, std::int32_t);
template<typename T>
using Kernel3 = void (AudioProcessor::*) (const T*, const T*, T*, T*, std::int32_t);

// Packs a processor and a member kernel into a plain callable for the transition helpers. Callers
// name T explicitly, since the kernels are overloaded on float and double and an overloaded name
// alone gives nothing to deduce from; the parameter type then selects the right overload.
template<typename T>
auto bound (AudioProcessor& p, Kernel1<T> k)
{
    // The processor is captured by reference, so the callable must not outlive it. Calling through
    // the member pointer still reaches an override when the kernel is virtual.
    return [&p, k] (const T* in, T* out, std::int32_t n) { (p.*k) (in, out, n); };
}
template<typename T>
auto bound (AudioProcessor& p, Kernel2<T> k)
{
    return [&p, k] (const T* in, T* a, T* b, std::int32_t n) { (p.*k) (in, a, b, n); };
}
template<typename T>
auto bound (AudioProcessor& p, Kernel3<T> k)
{
    return [&p, k] (const T* x, const T* y, T* a, T* b, std::int32_t n) { (p.*k) (x, y, a, b, n); };
}
} // namespace

// The parameters share names with members, and inside the initialiser arguments the parameter is
// meant. A negative input count is treated as zero for the record array, because converting -1 to
// size_t would request an enormous allocation.
AudioProcessor::AudioProcessor (std::int32_t numInputs, std::int32_t numOutputs, float sampleRate)
    : sampleRate (sampleRate), numInputs (numInputs), numOutputs (numOutputs),
      transitionLength (D::transitionSamples (sampleRate, D::defaultTransitionMilliseconds)), transitionSampleRate (sampleRate),
      channelRecords (new ChannelRecord[static_cast<std::size_t> (numInputs > 0 ? numInputs : 0)])
{
    // Binds the entries before the first process call can use them. A virtual hook reached from
    // here runs this class's version, since the derived part is not constructed yet.
    updateProcessPointers();
}

AudioProcessor::~AudioProcessor() = default;

void AudioProcessor::setSampleRate (float rate)
{
    // Keeps the transition length in milliseconds across rate changes, on every call.
    transitionLength = D::rescaleTransition (transitionLength, transitionSampleRate, rate);
    // Remembers which rate transitionLength is now counted in, as the starting point of the next
    // rescale. It is separate from sampleRate because this step comes before the checks below: 10
    // ms is 480 samples at 48 kHz and 960 at 96 kHz.
    transitionSampleRate = rate;

    // An unchanged rate ends here, so prepareForSampleRate and sampleRateChanged do not run again.
    if (rate == sampleRate)
        return;
    // A refused rate leaves sampleRate as it was and calls no hooks. The caller gets no result
    // back and has to read the rate to find out.
    if (!validateSampleRate (rate).success)
        return;
    const float old = sampleRate;
    // Stored before the hooks run, so they can already read the new rate from the member; the old
    // one survives only in the local copy passed to sampleRateChanged.
    sampleRate = rate;
    prepareForSampleRate (rate);
    sampleRateChanged (old, rate);
}

// Follows the same sequence as the sample rate: skip if equal, validate, store, prepare, then
// notify with the old and new size.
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

// Forwards to resetState and makes no change to the mode or the bindings at this level.
void AudioProcessor::reset()
{
    resetState();
}
void AudioProcessor::copyStateFrom (const AudioProcessor& source)
{
    copyState (source);
}
// Takes the source as non-const, unlike copyStateFrom, so the transfer is allowed to modify the
// processor it takes from.
void AudioProcessor::transferStateFrom (AudioProcessor& source)
{
    transferState (source);
}
// Accepts every rate without looking at it, so this version sets no range of its own.
Result AudioProcessor::validateSampleRate (float)
{
    return Result (true, String ("OK"), 0);
}
Result AudioProcessor::validateBlockSize (std::int32_t)
{
    return Result (true, String ("OK"), 0);
}

// The entry is loaded once and then called for the whole block. A rebind made while the kernel
// runs, as endTransition does, therefore takes effect from the next call.
void AudioProcessor::processChannels (double** in, double** out, std::int32_t ni, std::int32_t no, std::int32_t n)
{
    doubleEntries.loadChannels() (*this, in, out, ni, no, n);
}
void AudioProcessor::processChannels (float** in, float** out, std::int32_t ni, std::int32_t no, std::int32_t n)
{
    floatEntries.loadChannels() (*this, in, out, ni, no, n);
}
// The numbered loads follow the kernel order in Forms: 0 is mono, 1 and 2 are mono to stereo A and
// B, 3 and 4 are stereo A and B.
void AudioProcessor::processMono (const double* in, double* out, std::int32_t n)
{
    doubleEntries.load0() (*this, in, out, n);
}
void AudioProcessor::processMono (const float* in, float* out, std::int32_t n)
{
    floatEntries.load0() (*this, in, out, n);
}
void AudioProcessor::processMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    doubleEntries.load1() (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    floatEntries.load1() (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    doubleEntries.load2() (*this, in, l, r, n);
}
void AudioProcessor::processMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    floatEntries.load2() (*this, in, l, r, n);
}
void AudioProcessor::processStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    doubleEntries.load3() (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    floatEntries.load3() (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    doubleEntries.load4() (*this, inL, inR, l, r, n);
}
void AudioProcessor::processStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    floatEntries.load4() (*this, inL, inR, l, r, n);
}

// Decides from the channel counts alone, and spare channels do no harm. One input and two outputs
// support mono and both mono-to-stereo shapes but not stereo; two inputs and one output support
// only mono.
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
    // A number that is not one of the five shapes is reported as unsupported.
    default:
        return false;
    }
}

float AudioProcessor::getLatency()
{
    // The conditional operator binds last, so either mode being bypass selects the bypassed
    // latency. An override to another mode does not hide a processingMode of bypass.
    return modeOverride == modeBypass || processingMode == modeBypass ? getLatencyBypassed() : getLatencyActive();
}

AudioProcessor::ChannelRecord& AudioProcessor::getChannelRecord (std::int32_t index)
{
    // The index is not checked. It has to lie between 0 and numInputs - 1, the range the
    // constructor allocated.
    return channelRecords[index];
}

// Renders once and duplicates the result. Calling renderMono a second time for the right side
// would advance any state it keeps twice per block. The right output is written only after the
// input has been consumed.
void AudioProcessor::renderMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    renderMono (in, l, n);
    D::copy (l, r, n);
}
void AudioProcessor::renderMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    renderMono (in, l, n);
    D::copy (l, r, n);
}
void AudioProcessor::renderMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    renderMono (in, l, n);
    D::copy (l, r, n);
}
void AudioProcessor::renderMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    renderMono (in, l, n);
    D::copy (l, r, n);
}

// Mute: zeros on every output of the shape.
void AudioProcessor::muteMono (const double*, double* out, std::int32_t n)
{
    // The input is ignored and no render kernel runs, so muted blocks do not advance the
    // processing state.
    D::zero (out, n);
}
void AudioProcessor::muteMono (const float*, float* out, std::int32_t n)
{
    D::zero (out, n);
}
void AudioProcessor::muteMonoToStereoA (const double*, double* l, double* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteMonoToStereoA (const float*, float* l, float* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteMonoToStereoB (const double*, double* l, double* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteMonoToStereoB (const float*, float* l, float* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteStereoA (const double*, const double*, double* l, double* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteStereoA (const float*, const float*, float* l, float* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteStereoB (const double*, const double*, double* l, double* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}
void AudioProcessor::muteStereoB (const float*, const float*, float* l, float* r, std::int32_t n)
{
    D::zero (l, n), D::zero (r, n);
}

// Passes the render kernel to the shared run-in helper. It is the same kernel that the render form
// binds for this shape, so both modes advance the processor's state through one code path.
void AudioProcessor::runInMono (const double* in, double* out, std::int32_t n)
{
    D::runInOne<double> (bound<double> (*this, &AudioProcessor::renderMono), in, out, n);
    // Has to follow the helper, because it may switch modes and rebind; the block just produced
    // then belongs entirely to the old mode.
    endTransition (n);
}
void AudioProcessor::runInMono (const float* in, float* out, std::int32_t n)
{
    D::runInOne<float> (bound<float> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}
void AudioProcessor::runInMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    D::runInSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereoA), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    D::runInSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereoA), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    D::runInSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereoB), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    D::runInSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereoB), in, l, r, n);
    endTransition (n);
}
// Both input channels go through a single stereo kernel call rather than two mono ones, so a
// kernel that links the channels keeps working during the transition.
void AudioProcessor::runInStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::runInPair<double> (bound<double> (*this, &AudioProcessor::renderStereoA), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::runInPair<float> (bound<float> (*this, &AudioProcessor::renderStereoA), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::runInPair<double> (bound<double> (*this, &AudioProcessor::renderStereoB), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::runInStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::runInPair<float> (bound<float> (*this, &AudioProcessor::renderStereoB), inL, inR, l, r, n);
    endTransition (n);
}

// Built like the run-in kernels, with the tail helper deciding how the render kernel is used and
// endTransition counting the block.
void AudioProcessor::tailMono (const double* in, double* out, std::int32_t n)
{
    D::tailOne<double> (bound<double> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}
void AudioProcessor::tailMono (const float* in, float* out, std::int32_t n)
{
    D::tailOne<float> (bound<float> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}
void AudioProcessor::tailMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    D::tailSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereoA), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    D::tailSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereoA), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    D::tailSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereoB), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    D::tailSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereoB), in, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::tailPair<double> (bound<double> (*this, &AudioProcessor::renderStereoA), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::tailPair<float> (bound<float> (*this, &AudioProcessor::renderStereoA), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::tailPair<double> (bound<double> (*this, &AudioProcessor::renderStereoB), inL, inR, l, r, n);
    endTransition (n);
}
void AudioProcessor::tailStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::tailPair<float> (bound<float> (*this, &AudioProcessor::renderStereoB), inL, inR, l, r, n);
    endTransition (n);
}

// Copies the input without running a render kernel. The source comes first in D::copy.
void AudioProcessor::bypassMono (const double* in, double* out, std::int32_t n)
{
    D::copy (in, out, n);
}
void AudioProcessor::bypassMono (const float* in, float* out, std::int32_t n)
{
    D::copy (in, out, n);
}
void AudioProcessor::bypassMonoToStereoA (const double* in, double* l, double* r, std::int32_t n)
{
    D::copy (in, l, n), D::copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoA (const float* in, float* l, float* r, std::int32_t n)
{
    D::copy (in, l, n), D::copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoB (const double* in, double* l, double* r, std::int32_t n)
{
    D::copy (in, l, n), D::copy (in, r, n);
}
void AudioProcessor::bypassMonoToStereoB (const float* in, float* l, float* r, std::int32_t n)
{
    D::copy (in, l, n), D::copy (in, r, n);
}
// The left copy finishes before the right one starts, so the left output must not overlap the
// right input, or the right channel would be overwritten before it is read.
void AudioProcessor::bypassStereoA (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::copy (inL, l, n), D::copy (inR, r, n);
}
void AudioProcessor::bypassStereoA (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::copy (inL, l, n), D::copy (inR, r, n);
}
void AudioProcessor::bypassStereoB (const double* inL, const double* inR, double* l, double* r, std::int32_t n)
{
    D::copy (inL, l, n), D::copy (inR, r, n);
}
void AudioProcessor::bypassStereoB (const float* inL, const float* inR, float* l, float* r, std::int32_t n)
{
    D::copy (inL, l, n), D::copy (inR, r, n);
}

// Setting the current mode again does nothing, so neither hook fires.
void AudioProcessor::setProcessingMode (std::int32_t mode)
{
    if (mode == processingMode)
        return;
    // Runs while processingMode still holds the old mode, so a hook can compare the two.
    processingModeWillChange (mode);
    processingMode = mode;
    // Must come after the assignment, as it reads processingMode, and before
    // processingModeChanged, so that hook finds the new kernels in place.
    updateProcessPointers();
    processingModeChanged (mode);
}

// Rebinds the double and float entries in one call, so both sample types follow the same mode. The
// result says whether shapeChanged has to be told.
void AudioProcessor::updateProcessPointers()
{
    if (D::updateBindings<Forms<double>::All, Forms<float>::All> (doubleEntries, floatEntries, modeOverride,
                                                                    processingMode, shape, transitionPosition))
        shapeChanged (shape);
}

// Called by the run-in and tail kernels with the length of the block they have just written. The
// mode hooks therefore run on the processing thread, inside the process call, and should be
// written with that in mind.
void AudioProcessor::endTransition (std::int32_t n)
{
    if (D::transitionEnds (transitionPosition, n, transitionLength, modeAfterTransition, processingMode))
    {
        // A local copy keeps all the following steps on the same mode even if a hook assigns
        // modeAfterTransition for a later transition.
        const std::int32_t next = modeAfterTransition;
        processingModeWillChange (next);
        processingMode = next;
        updateProcessPointers();
        processingModeChanged (next);
    }
}
} // namespace VantorLib

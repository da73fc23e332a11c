/*
 * Routes audio blocks through per-object tables of kernels, one table for float and one for
 * double. The mode, state and shape setters store their value and rebind both tables; a public
 * entry then only loads its slot and jumps to a render, bypass, mute, run-in or tail kernel.
 * Run-in and tail kernels wrap the matching render kernel and afterwards report the block length
 * to endTransition, which can change the state and rebind from inside the process call. For mode
 * and state, the will-change hook runs before the store and the changed hook after it.
 */
#include "effects/graph/AudioProcessor.h"

namespace Vantor
{
namespace D = ProcessingDispatch;

// This base's kernels over the shared forms.
template<typename T>
struct AudioProcessor::Forms
{
    using P = AudioProcessor;
    using E = Entries<T>;
    using Render = typename E::template Form<&P::renderMono, &P::renderMonoToDual, &P::renderMonoToStereo,
                                             &P::renderStereo, &P::renderDual>;
    using Bypass = typename E::template Form<&P::bypassMono, &P::bypassMonoToDual, &P::bypassMonoToStereo,
                                             &P::bypassStereo, &P::bypassDual>;
    using Mute = typename E::template Form<&P::muteMono, &P::muteMonoToDual, &P::muteMonoToStereo,
                                           &P::muteStereo, &P::muteDual>;
    using RunIn = typename E::template Form<&P::runInMono, &P::runInMonoToDual, &P::runInMonoToStereo,
                                            &P::runInStereo, &P::runInDual>;
    using Tail = typename E::template Form<&P::tailMono, &P::tailMonoToDual, &P::tailMonoToStereo,
                                           &P::tailStereo, &P::tailDual>;
    using Channels = typename E::template ChannelForm<&P::processMono, &P::processMonoToDual,
                                                      &P::processMonoToStereo, &P::processStereo, &P::processDual>;
    using All = typename E::template Forms<Render, Bypass, Mute, RunIn, Tail, Channels>;
};

namespace
{
// Member pointer types by buffer layout: one in and one out, one in and two out, two in and two
// out. The parameter T fixes the precision, which is what lets the address of an overloaded kernel
// resolve to a single function.
template<typename T>
using Kernel1 = void (AudioProcessor::*) (const T*, T*, int);
template<typename T>
using Kernel2 = void (AudioProcessor::*) (const T*, T*, T*, int);
template<typename T>
using Kernel3 = void (AudioProcessor::*) (const T*, const T*, T*, T*, int);

// Ties a kernel to its processor as a plain callable for the dispatch helpers. Callers name T
// explicitly, as in bound<double>, because renderMono and the others exist in both precisions and
// T could not be deduced from the bare name.
template<typename T>
auto bound (AudioProcessor& p, Kernel1<T> k)
{
    // The call through a member pointer is still virtual, so a derived override runs. The
    // processor is captured by reference, so the callable must not outlive it; here each one lives
    // only for a single kernel call.
    return [&p, k] (const T* in, T* out, int n) { (p.*k) (in, out, n); };
}
template<typename T>
auto bound (AudioProcessor& p, Kernel2<T> k)
{
    return [&p, k] (const T* in, T* a, T* b, int n) { (p.*k) (in, a, b, n); };
}
template<typename T>
auto bound (AudioProcessor& p, Kernel3<T> k)
{
    return [&p, k] (const T* x, const T* y, T* a, T* b, int n) { (p.*k) (x, y, a, b, n); };
}
} // namespace

// Binds both tables before the first entry can be called, starting from Active and Mono. If
// binding calls shapeChanged, the empty base version runs, because the derived part does not exist
// yet; a derived class has to do its own initial shape setup.
AudioProcessor::AudioProcessor (int numInputs, int numOutputs, float sampleRate)
    : AudioComponent (sampleRate), numInputs (numInputs), numOutputs (numOutputs),
      transitionLength (D::transitionSamples (sampleRate, D::defaultTransitionMilliseconds)),
      transitionSampleRate (sampleRate)
{
    updateChannelArrayEntries();
    updateProcessPointers();
}

void AudioProcessor::setSampleRate (float rate)
{
    // The transition keeps its duration, also when the rate then proves equal or is refused.
    transitionLength = D::rescaleTransition (transitionLength, transitionSampleRate, rate);
    // Stored only after the rescaling above, which needs the former rate: 480 samples at 48000 Hz
    // last 10 ms and become 960 at 96000 Hz.
    transitionSampleRate = rate;
    AudioComponent::setSampleRate (rate);
}

// Answers from the channel counts alone. With 1 input and 2 outputs, Mono and the two mono-to-two
// shapes are supported, but Stereo and Dual are not; with 2 inputs and 1 output only Mono is.
// setShape does not consult this, so a caller asks first.
bool AudioProcessor::isShapeSupported (int s)
{
    if (numInputs <= 0 || numOutputs <= 0)
        return false;
    switch (s)
    {
    case ChannelShape::Mono: return true;
    case ChannelShape::MonoToDual:
    case ChannelShape::MonoToStereo: return numOutputs > 1;
    case ChannelShape::Stereo:
    case ChannelShape::Dual: return numInputs >= 2 && numOutputs >= 2;
    default: return false;
    }
}

float AudioProcessor::getLatency()
{
    return mode == ProcessingMode::Bypass || state == ProcessingMode::Bypass ? getBypassLatency() : getActiveLatency();
}

void AudioProcessor::setTempo (float bpm)
{
    if (bpm == tempo)
        return;
    // Stored before the hook, so tempoChanged can also read it through getTempo.
    tempo = bpm;
    tempoChanged (bpm);
}

void AudioProcessor::setMode (int m, bool immediate)
{
    if (m == mode)
        return;
    // Runs while getMode still returns the former mode.
    modeWillChange (m, immediate);
    // Only a transition that is actually running (bound under an active mode) defers the change; one
    // held under bypass or mute would otherwise never run, never end and never rebind.
    const bool transitionRuns =
        mode == ProcessingMode::Active && (state == ProcessingMode::RunIn || state == ProcessingMode::Tail);
    // Stored after transitionRuns is computed, since that test is about the mode being left.
    // Example: in Active with state Tail, a non-immediate change to Bypass makes getMode and
    // getLatency answer for Bypass at once, while the tail kernels stay bound until endTransition,
    // or an earlier setState, rebinds.
    mode = m;
    if (immediate || !transitionRuns)
        updateProcessPointers();
    modeChanged (m);
}

// Unlike setMode, this rebinds at once, even in the middle of a run-in or tail. Setting the
// current state again does nothing, so it cannot restart a transition; setTransition with restart
// does that.
void AudioProcessor::setState (int s)
{
    if (s == state)
        return;
    stateWillChange (s);
    state = s;
    updateProcessPointers();
    stateChanged (s);
}

void AudioProcessor::setShape (int s)
{
    // Stored even when the return below skips the rebinding, so the next updateProcessPointers
    // works with the new shape.
    shape = s;
    if (state == ProcessingMode::Bypass || state == ProcessingMode::Mute)
        return;
    updateChannelArrayEntries();
    shapeChanged (s);
}

void AudioProcessor::setTransition (float milliseconds, int stateAfter, bool restart)
{
    // Uses the transition's own rate: 2.5 ms at 44100 Hz is 110.25 samples, rounded up to 111.
    // Without restart the position stays, so a transition under way carries on against the new
    // length.
    transitionLength = D::transitionSamplesSingle (milliseconds, transitionSampleRate);
    stateAfterTransition = stateAfter;
    if (restart)
        transitionPosition = 0;
}

void AudioProcessor::updateProcessPointers()
{
    // Both precisions are rebound together, so the host may call either kind of entry afterwards.
    // The result decides whether shapeChanged runs, which means that hook can also fire from
    // setMode, setState or the end of a transition, not just from setShape.
    if (D::updateBindings<Forms<double>::All, Forms<float>::All> (doubleEntries, floatEntries, mode, state, shape,
                                                                    transitionPosition))
        shapeChanged (shape);
}

// Renews the channel-array slots from the shape alone, without looking at mode or state. Those
// slots are built from the five public process entries, where the mode takes effect.
void AudioProcessor::updateChannelArrayEntries()
{
    D::bindChannels<Forms<double>::All, Forms<float>::All> (doubleEntries, floatEntries, shape);
}

// Called by the run-in and tail kernels once their block is written, so a new state takes effect
// with the next block. A length of 441 is first covered by the fourth block of 128 (512 samples),
// and that whole block still comes from the old kernel. The hooks below run on the thread that
// processes audio, so overrides must not allocate or wait.
void AudioProcessor::endTransition (int n)
{
    if (D::transitionEnds (transitionPosition, n, transitionLength, stateAfterTransition, state))
    {
        // Copied once, because a hook or another thread may call setTransition meanwhile; both
        // hooks and the stored state then agree on one value.
        const int next = stateAfterTransition;
        stateWillChange (next);
        state = next;
        // Also brings in a mode change that setMode had deferred while the transition was running.
        updateProcessPointers();
        stateChanged (next);
    }
}

// The only entry whose slot follows the current shape; the five entries below have fixed slots.
void AudioProcessor::processChannels (double** inputs, double** outputs, int numIn, int numOut, int n)
{
    doubleEntries.loadChannels() (*this, inputs, outputs, numIn, numOut, n);
}

void AudioProcessor::processMono (const double* in, double* out, int n)
{
    // Slots 0 to 4 follow the numbering of ChannelShape. The slot is picked by the entry, not by
    // the current shape, so the caller must use the entry that fits its buffers.
    doubleEntries.load0() (*this, in, out, n);
}

void AudioProcessor::processMonoToDual (const double* in, double* out1, double* out2, int n)
{
    doubleEntries.load1() (*this, in, out1, out2, n);
}

void AudioProcessor::processMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    doubleEntries.load2() (*this, in, out1, out2, n);
}

void AudioProcessor::processStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    doubleEntries.load3() (*this, in1, in2, out1, out2, n);
}

void AudioProcessor::processDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    doubleEntries.load4() (*this, in1, in2, out1, out2, n);
}

// The float entries use their own table and nothing here converts between precisions. Unless a
// processor overrides the float kernels too, these calls end in an empty renderMono, renderStereo
// or renderDual, which leaves the output unwritten.
void AudioProcessor::processChannels (float** inputs, float** outputs, int numIn, int numOut, int n)
{
    floatEntries.loadChannels() (*this, inputs, outputs, numIn, numOut, n);
}

void AudioProcessor::processMono (const float* in, float* out, int n)
{
    floatEntries.load0() (*this, in, out, n);
}

void AudioProcessor::processMonoToDual (const float* in, float* out1, float* out2, int n)
{
    floatEntries.load1() (*this, in, out1, out2, n);
}

void AudioProcessor::processMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    floatEntries.load2() (*this, in, out1, out2, n);
}

void AudioProcessor::processStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    floatEntries.load3() (*this, in1, in2, out1, out2, n);
}

void AudioProcessor::processDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    floatEntries.load4() (*this, in1, in2, out1, out2, n);
}

// Renders once and duplicates the result; rendering twice would advance the processor's state by
// two blocks. The input may share memory with either output, since it has been fully read before
// out2 is written.
void AudioProcessor::renderMonoToDual (const double* in, double* out1, double* out2, int n)
{
    renderMono (in, out1, n);
    D::copy (out1, out2, n);
}

void AudioProcessor::renderMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    renderMono (in, out1, n);
    D::copy (out1, out2, n);
}

// Reaches the float overload of renderMono, so overriding just the double one does not serve this
// kernel.
void AudioProcessor::renderMonoToDual (const float* in, float* out1, float* out2, int n)
{
    renderMono (in, out1, n);
    D::copy (out1, out2, n);
}

void AudioProcessor::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    renderMono (in, out1, n);
    D::copy (out1, out2, n);
}

// Neither reads the input nor renders, so the processor's signal state stands still while muted
// and carries on from there later. No transition time is counted either; the mute lasts until the
// mode or state changes.
void AudioProcessor::muteMono (const double* in, double* out, int n)
{
    D::zero (out, n);
}

void AudioProcessor::muteMonoToDual (const double* in, double* out1, double* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteMono (const float* in, float* out, int n)
{
    D::zero (out, n);
}

void AudioProcessor::muteMonoToDual (const float* in, float* out1, float* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

void AudioProcessor::muteDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::zero (out1, n);
    D::zero (out2, n);
}

// The render kernel does run here, so its state warms up on the real input, in contrast to mute.
// endTransition comes last because it may rebind and call hooks, which must not happen before this
// block is finished.
void AudioProcessor::runInMono (const double* in, double* out, int n)
{
    D::runInOne<double> (bound<double> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}

void AudioProcessor::runInMonoToDual (const double* in, double* out1, double* out2, int n)
{
    // Hands over the two-output kernel, not renderMono, so a processor that overrides the split
    // rendering also warms up through it.
    D::runInSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToDual), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    D::runInSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereo), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::runInPair<double> (bound<double> (*this, &AudioProcessor::renderStereo), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::runInPair<double> (bound<double> (*this, &AudioProcessor::renderDual), in1, in2, out1, out2, n);
    endTransition (n);
}

// The float kernels advance the same transitionPosition as the double ones; there is one
// transition per processor, not one per precision.
void AudioProcessor::runInMono (const float* in, float* out, int n)
{
    D::runInOne<float> (bound<float> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}

void AudioProcessor::runInMonoToDual (const float* in, float* out1, float* out2, int n)
{
    D::runInSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToDual), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    D::runInSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereo), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::runInPair<float> (bound<float> (*this, &AudioProcessor::renderStereo), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::runInDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::runInPair<float> (bound<float> (*this, &AudioProcessor::renderDual), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailMono (const double* in, double* out, int n)
{
    D::tailOne<double> (bound<double> (*this, &AudioProcessor::renderMono), in, out, n);
    // The full block length is reported once, after the helper has returned, however the helper
    // divides the block.
    endTransition (n);
}

void AudioProcessor::tailMonoToDual (const double* in, double* out1, double* out2, int n)
{
    D::tailSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToDual), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    D::tailSplit<double> (bound<double> (*this, &AudioProcessor::renderMonoToStereo), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    // Both channels go through one renderStereo call, so processing that links left and right
    // keeps its link during the tail.
    D::tailPair<double> (bound<double> (*this, &AudioProcessor::renderStereo), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::tailPair<double> (bound<double> (*this, &AudioProcessor::renderDual), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailMono (const float* in, float* out, int n)
{
    D::tailOne<float> (bound<float> (*this, &AudioProcessor::renderMono), in, out, n);
    endTransition (n);
}

void AudioProcessor::tailMonoToDual (const float* in, float* out1, float* out2, int n)
{
    D::tailSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToDual), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    D::tailSplit<float> (bound<float> (*this, &AudioProcessor::renderMonoToStereo), in, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::tailPair<float> (bound<float> (*this, &AudioProcessor::renderStereo), in1, in2, out1, out2, n);
    endTransition (n);
}

void AudioProcessor::tailDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::tailPair<float> (bound<float> (*this, &AudioProcessor::renderDual), in1, in2, out1, out2, n);
    endTransition (n);
}

// Copies without delay, which matches the default getBypassLatency of 0. A processor that reports
// another bypass latency has to override the bypass kernels to delay the signal accordingly.
void AudioProcessor::bypassMono (const double* in, double* out, int n)
{
    D::copy (in, out, n);
}

void AudioProcessor::bypassMonoToDual (const double* in, double* out1, double* out2, int n)
{
    // Both copies read from in, so it may be the same buffer as either output: one copy then lands
    // on itself and the other still finds the input intact.
    D::copy (in, out1, n);
    D::copy (in, out2, n);
}

void AudioProcessor::bypassMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    D::copy (in, out1, n);
    D::copy (in, out2, n);
}

// Each output may be its own input, but out1 must not be in2: the first copy would overwrite the
// second channel before it is read.
void AudioProcessor::bypassStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::copy (in1, out1, n);
    D::copy (in2, out2, n);
}

void AudioProcessor::bypassDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    D::copy (in1, out1, n);
    D::copy (in2, out2, n);
}

void AudioProcessor::bypassMono (const float* in, float* out, int n)
{
    D::copy (in, out, n);
}

void AudioProcessor::bypassMonoToDual (const float* in, float* out1, float* out2, int n)
{
    D::copy (in, out1, n);
    D::copy (in, out2, n);
}

void AudioProcessor::bypassMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    D::copy (in, out1, n);
    D::copy (in, out2, n);
}

void AudioProcessor::bypassStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::copy (in1, out1, n);
    D::copy (in2, out2, n);
}

// The same pairing rule as in bypassStereo holds: out1 may be in1 and out2 may be in2, but not
// crosswise.
void AudioProcessor::bypassDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    D::copy (in1, out1, n);
    D::copy (in2, out2, n);
}
} // namespace Vantor

#pragma once

#include "core/common/ProcessingDispatch.h"
#include "effects/graph/AudioComponent.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// Processing modes: the owner requests Active, Bypass or Mute; the state also takes RunIn (a silent
// warm-up) and Tail (a ring-out over the dry signal), each ending after transitionLength samples.
struct ProcessingMode
{
    enum : int
    {
        Active = 10,
        Bypass = 11,
        Mute = 12,
        RunIn = 13,
        Tail = 14
    };
};

// Channel shapes; the base treats each pair alike, a processor may give them different meanings.
struct ChannelShape
{
    enum : int
    {
        Mono = 0,
        MonoToDual = 1,
        MonoToStereo = 2,
        Stereo = 3,
        Dual = 4
    };
};

// Root of every block of the processing graph: channel counts, tempo, latency, a processing mode with
// timed run-in and tail transitions, and five channel shapes in float and double. Each public entry
// jumps through a per-object binding renewed only when the mode, state or shape changes, so no block
// tests the mode. A processor overrides the render kernels of its native type and the hooks, never the
// public entries; every entry accepts an output that is its input.
// Real time: entries are allocation-free and wait-free (a tail uses 32 samples per channel on the
// stack). setMode, setState, setShape, setTempo and setTransition may run on the thread that changes
// parameters while the audio thread is inside an entry: each binding is one atomic pointer, so a call
// runs either the former or the new kernel. setSampleRate and setMaximumBlockSize must not overlap a
// process call.
class AudioProcessor : public AudioComponent
{
public:
    AudioProcessor (int numInputs, int numOutputs, float sampleRate);

    void setSampleRate (float rate) override;

    virtual void processChannels (double** inputs, double** outputs, int numInputs, int numOutputs, int numSamples);
    virtual void processChannels (float** inputs, float** outputs, int numInputs, int numOutputs, int numSamples);
    virtual void processMono (const double* in, double* out, int n);
    virtual void processMono (const float* in, float* out, int n);
    virtual void processMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void processMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void processMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void processMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void processStereo (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void processStereo (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void processDual (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void processDual (const float* in1, const float* in2, float* out1, float* out2, int n);

    virtual bool isShapeSupported (int shape);
    // The bypass latency while the mode or the state is Bypass, else the active one (also while muted).
    virtual float getLatency();
    virtual float getActiveLatency() { return 0.0f; }
    virtual float getBypassLatency() { return 0.0f; }

    void setTempo (float bpm);
    // A mode change that is not immediate waits for a running run-in or tail to end.
    void setMode (int mode, bool immediate);
    void setState (int state);
    // Renews the channel-array bindings even for the current shape (unless bypassed or muted).
    void setShape (int shape);
    // Length ceilf (milliseconds x rate / 1000) and the state taken when a run-in or tail ends.
    void setTransition (float milliseconds, int stateAfter, bool restart);

    int getMode() const noexcept { return mode; }
    int getState() const noexcept { return state; }
    int getShape() const noexcept { return shape; }
    int getNumInputs() const noexcept { return numInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }
    float getTempo() const noexcept { return tempo; }
    int getTransitionPosition() const noexcept { return transitionPosition; }
    int getTransitionLength() const noexcept { return transitionLength; }
    int getStateAfterTransition() const noexcept { return stateAfterTransition; }
    float getTransitionSampleRate() const noexcept { return transitionSampleRate; }
    int getInputChannel() const noexcept { return inputChannel; }
    int getOutputChannel() const noexcept { return outputChannel; }

    template<typename T>
    using Entries = ProcessingDispatch::Entries<AudioProcessor, T>;

protected:
    virtual void tempoChanged (float bpm) {}
    virtual void modeWillChange (int newMode, bool immediate) {}
    virtual void modeChanged (int newMode) {}
    virtual void stateWillChange (int newState) {}
    virtual void stateChanged (int newState) {}
    virtual void shapeChanged (int newShape) {}
    virtual void ensureInputScratchChannels (int count) {}
    virtual void ensureOutputScratchChannels (int count) {}

    virtual void renderMono (const double* in, double* out, int n) {}
    virtual void renderMono (const float* in, float* out, int n) {}
    virtual void renderMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void renderMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void renderMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void renderMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n) {}
    virtual void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) {}
    virtual void renderDual (const double* in1, const double* in2, double* out1, double* out2, int n) {}
    virtual void renderDual (const float* in1, const float* in2, float* out1, float* out2, int n) {}
    virtual void muteMono (const double* in, double* out, int n);
    virtual void muteMono (const float* in, float* out, int n);
    virtual void muteMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void muteMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void muteMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void muteMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void muteStereo (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void muteStereo (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void muteDual (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void muteDual (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void runInMono (const double* in, double* out, int n);
    virtual void runInMono (const float* in, float* out, int n);
    virtual void runInMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void runInMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void runInMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void runInMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void runInStereo (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void runInStereo (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void runInDual (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void runInDual (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void tailMono (const double* in, double* out, int n);
    virtual void tailMono (const float* in, float* out, int n);
    virtual void tailMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void tailMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void tailMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void tailMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void tailStereo (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void tailStereo (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void tailDual (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void tailDual (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void bypassMono (const double* in, double* out, int n);
    virtual void bypassMono (const float* in, float* out, int n);
    virtual void bypassMonoToDual (const double* in, double* out1, double* out2, int n);
    virtual void bypassMonoToDual (const float* in, float* out1, float* out2, int n);
    virtual void bypassMonoToStereo (const double* in, double* out1, double* out2, int n);
    virtual void bypassMonoToStereo (const float* in, float* out1, float* out2, int n);
    virtual void bypassStereo (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void bypassStereo (const float* in1, const float* in2, float* out1, float* out2, int n);
    virtual void bypassDual (const double* in1, const double* in2, double* out1, double* out2, int n);
    virtual void bypassDual (const float* in1, const float* in2, float* out1, float* out2, int n);

    void updateProcessPointers();
    void updateChannelArrayEntries();

    // Read with relaxed loads from every thread: the setters run beside the audio thread.
    template<typename V>
    struct Shared
    {
        std::atomic<V> value;
        Shared (V v) noexcept : value (v) {}
        operator V() const noexcept { return value.load (std::memory_order_relaxed); }
        Shared& operator= (V v) noexcept
        {
            value.store (v, std::memory_order_relaxed);
            return *this;
        }
    };

    Entries<float> floatEntries{};
    Entries<double> doubleEntries{};
    Shared<int> mode = ProcessingMode::Active;
    Shared<int> state = ProcessingMode::Active;
    Shared<int> shape = ChannelShape::Mono;
    const int numInputs;
    const int numOutputs;
    Shared<float> tempo = 120.0f;
    Shared<int> transitionPosition = 0;
    Shared<int> stateAfterTransition = ProcessingMode::Active;
    Shared<int> transitionLength;
    Shared<float> transitionSampleRate;
    int inputChannel = 0;
    int outputChannel = 0;

private:
    template<typename T>
    struct Forms;
    void endTransition (int n);
};
} // namespace Vantor

#pragma once

#include "core/common/HashMap.h"
#include "core/common/String.h"
#include "core/common/TemporaryBufferHolder.h"
#include "dsp-library/fronts/FocusriteIsa110.h"
#include "effects/FilteredLongPlateReverb.h"
#include "effects/FilteredPingPongDelayEffect.h"
#include "effects/GuitarTuner.h"
#include "effects/NoiseGate.h"
#include "effects/PeakDetector.h"
#include "effects/PeakHolder.h"
#include "effects/PolyphaseIIROversamplerWrapper.h"
#include "framework/juce_ext/AudioApplication.h"
#include "online/PluginProcessorReporter.h"
#include "online/SharvaneManager.h"
#include "processor/ProcessorParameterBindings.h"
#include "processor/ProcessorParameters.h"
#include "simulation/amp/AmpSimulator.h"
#include "simulation/cabinet/CabSimulator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

/** The product's audio processor: owns every module for its whole life, holds the routing and the
    mixer, defines the 287-parameter default program, routes parameter changes to the modules, runs
    each block through the input stage, tuner, gate, pre-amplifier delay and reverb, the amplifier
    chains with their cabinets, the mixer, the post-amplifier delay and reverb, the equaliser and the
    output stage, and saves and restores its state.

    Threads: construction and destruction on the message thread (or the host's); parameters and
    metadata from the message thread, host threads or the audio thread (MIDI bindings).
    Real time: processAudio never allocates, locks, waits or touches files in any routing mode.
    Module parameters cross by the modules' own hand-over; the mixer fields, gains and routing are
    atomics read afresh each block. What cannot run beside a block (module resets, internal-cabinet
    loads) is handed to the audio thread as a request or done while processing is suspended
    (performStateChange, ScopedSuspension). Routing never suspends: an internal cabinet that a
    locked amplifier change asks for loads at once only inside a suspension the routing thread
    already holds (a restore, a preparation), otherwise the processor's timer loads it on the
    message thread.
    One thread routes parameter values into the modules at a time (they take one writer); a value
    that comes while another thread routes is left to that thread, so nothing waits for it. The
    timers' work, the message pump and the editor's timer tick run under the state lock, never
    waiting for it (a busy tick is skipped); the editor's user actions and a page shown by a click
    wait for it. The destructor stops the timers first and waits for a tick that has begun. The
    order of the locks is written where the state lock is declared (AudioApplication). */
class CRVSonmoraAFAudioProcessor : public Vantor::juce_ext::AudioApplication
{
public:
    CRVSonmoraAFAudioProcessor();
    /** usageHandler takes the per-block usage records instead of the process-wide report handler
        (null: the shared handler, as the default constructor does). */
    explicit CRVSonmoraAFAudioProcessor (std::shared_ptr<IPluginProcReportHandler> usageHandler);
    ~CRVSonmoraAFAudioProcessor() override;

    // juce::AudioProcessor
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Vantor::juce_ext::AudioApplication
    const Vantor::ApplicationDescriptor* getDescriptor() const override;
    Vantor::Result setProgramMetadata (const Vantor::String& key, const Vantor::Variant& value) override;
    void loadProgram (Vantor::Program& program) override;
    void parameterChanged (int index, float value) override;
    Vantor::Result validateMetadata (const Vantor::String& key, const Vantor::Variant& value) override;
    void metadataChanged (const Vantor::String& key, const Vantor::Variant& value) override;
    void sessionMetadataChanged (const Vantor::String& key, const Vantor::Variant& value) override;
    void resetProcessing() override;
    void prepareSampleRate (float sampleRate) override;
    void prepareBlockSize (int maximumBlockSize) override;
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void performSpecialActionAsync (const Vantor::MidiBinding& binding) override;
    void performSpecialAction (int target, const Vantor::Variant& data) override;

    // The collection's structural changes, serialised with state changes from other threads.
    void selectProgram (const Vantor::String& name, bool force) override;
    void selectProgram (int index, bool force) override;
    void selectProgramBank (const Vantor::String& name, bool applyProgram) override;
    void selectProgramBank (int index, bool applyProgram) override;
    void setCurrentProgramBankIndex (int index) override;
    void applyCurrentProgram() override;

    // juce::AudioProcessorParameter::Listener
    void parameterValueChanged (int index, float value) override;

    /** Runs change (a restore, a reset of the state, a change of the bank collection) so that no
        audio block runs meanwhile and no other such change runs at once, on whatever thread the
        host calls from: it holds the processor's state lock and suspends processing (blocks that
        come meanwhile are silent). Nestable on one thread. Never on the audio thread. */
    void performStateChange (const std::function<void()>& change);

    /** Processing suspended for the scope's life, counted, so that nested scopes (a cabinet change
        inside a restore) resume only at the outermost end; the state lock is held with it. Never on
        the audio thread. */
    class ScopedSuspension
    {
    public:
        explicit ScopedSuspension (CRVSonmoraAFAudioProcessor& processor);
        ~ScopedSuspension();
        ScopedSuspension (const ScopedSuspension&) = delete;
        ScopedSuspension& operator= (const ScopedSuspension&) = delete;

    private:
        CRVSonmoraAFAudioProcessor& processor;
    };

    // Factory banks (written where missing) and the upgrade of older programs.
    bool installFactoryBanks();
    Vantor::Result upgradeLegacyProgram (Vantor::Program& program);
    void upgradeBank (Vantor::ProgramBank& bank);

    /** The oversampling factor asked of the oversamplers at a rate: ceil (4 x 44100 / rate), at
        least 1 (the oversampler rounds it up to a power of two and caps it at its maximum). */
    static int oversamplingFactorFor (float sampleRate) noexcept;
    /** The input gain of a normalised session "InputLevel": 2 x 10^((-12 + 24 v) / 20). */
    static float inputGainFor (float inputLevel) noexcept;
    /** "Mono" 0, "Mono/Stereo" 1, "Stereo" 2, any other text 0. */
    static int routingModeFor (const Vantor::String& text) noexcept;

    /** A tap of the standalone program's tap tempo taken at timeMs (wall clock): handed to the
        message thread, which feeds the process-wide detector and stores a complete series' tempo
        as "Preset BPM" with undo. Wait-free and allocation-free (one producer, the MIDI thread);
        a tap that finds the queue full is dropped. */
    void queueTapTempo (std::int64_t timeMs) noexcept;

    // Raised when the current program turns modified while an editor exists; nothing reads it yet.
    std::atomic<bool> presetChangedFlag{false};
    // The product's editor counts itself here while it exists: code under the state lock or a
    // parameter's listener lock asks this, not JUCE's getActiveEditor (whose lock an editor's
    // construction holds while it takes the state lock).
    void editorOpened() noexcept { openEditors.fetch_add (1); }
    void editorClosed() noexcept { openEditors.fetch_sub (1); }
    bool hasOpenEditor() const noexcept { return openEditors.load() > 0; }

    // ---- members, in construction order (read by the views without accessors) ----
    Vantor::PeakHolder<float> inputHold;
    Vantor::GuitarTuner tuner;
    Vantor::NoiseGate noiseGateL, noiseGateR;
    Vantor::FilteredPingPongDelayEffect<double> delayL, delayR, delayStereo;
    Vantor::FilteredLongPlateReverb reverbL, reverbR, reverbStereo;
    Vantor::PolyphaseIIROversamplerWrapper<double, 1> oversamplerA, oversamplerB;
    Vantor::PeakDetector<float> inputMeterL, inputMeterR, outputMeterL, outputMeterR;
    CabSimulator cabSimulatorA, cabSimulatorB;
    Vantor::FocusriteIsa110 equalizerL, equalizerR;
    std::atomic<float> inputGain{2.0f};
    std::atomic<float> outputGain{1.0f};
    TunerParameterBindings tunerBindings;
    NoiseGateParameterBindings noiseGateBindings;
    DelayParameterBindings delayBindings;
    ReverbParameterBindings reverbBindings;
    OverdriveParameterBindings overdriveBindings;
    AmpSimAParameterBindings ampSimABindings;
    AmpSimBParameterBindings ampSimBBindings;
    CabSimAParameterBindings cabSimABindings;
    CabSimBParameterBindings cabSimBBindings;
    EqualizerParameterBindings equalizerBindings;
    FuzzParameterBindings fuzzBindings;
    std::atomic<std::int32_t> routingMode{0};
    std::atomic<bool> dualMode{false};
    std::atomic<float> chainALevel{0.5f}, chainBLevel{0.5f};
    std::atomic<float> chainASolo{0.0f}, chainBSolo{0.0f};
    std::atomic<float> chainBlend{0.5f};
    Vantor::TemporaryBufferHolder<float, 4> scratchBuffers{512};
    Vantor::HashMap<Vantor::String, Vantor::String> legacyCabinetNames{16, 0.75f};
    SharvaneManager sharvaneManager;
    PluginProcessorReporter usageReporter;

protected:
    void pumpMessages() override;
    void stopMessageThreadCalls() override;

private:
    // Requests of work that must run on the audio thread, taken at the start of its next block.
    enum PendingReset : std::uint32_t
    {
        resetDelays = 1u,
        resetReverbs = 2u,
        resetEverything = 4u
    };

    void defineModuleParameters();
    void fillLegacyCabinetNames();
    Vantor::Program makeDefaultProgram() const;

    AmpSimulator& ampSimulator (Vantor::PolyphaseIIROversamplerWrapper<double, 1>& oversampler, int channel) const;
    void forEachAmpSimulator (const std::function<void (AmpSimulator&)>& fn);
    float storedValue (int index);
    Vantor::Program* currentProgram();
    bool onAudioThread() const noexcept;
    void requestReset (std::uint32_t what);
    void takePendingResets() noexcept;
    void resetNow() noexcept;
    void switchEffect (int statusIndex, int positionIndex, float value,
                       Vantor::ProgrammableSpecializedAudioProcessor<double>& left,
                       Vantor::ProgrammableSpecializedAudioProcessor<double>& right,
                       Vantor::ProgrammableSpecializedAudioProcessor<double>& post, std::uint32_t resetBit);
    void placeEffect (int statusIndex, float position, Vantor::AudioProcessor& left, Vantor::AudioProcessor& right,
                      Vantor::AudioProcessor& post);
    void routeLeftValues();
    void routeParameter (int index, float value);
    bool isCabinetLocked (const Vantor::String& key);
    void lockCabinetToAmplifier (CabSimulator& cabinet, float modelValue, std::atomic<int> (&pending)[2]);
    void setInternalCabinet (CabSimulator& cabinet, int slot, const Vantor::String& name);
    void handlePendingWork();
    void pumpPendingWork();
    void forwardCabinetMetadata (const Vantor::String& key, const Vantor::Variant& value);
    void checkOutput (float* const* channels, int numChannels, int numSamples) noexcept;
    void processSection (float* x, float* y, int numOutputs, int n) noexcept;
    void setRoutingFromText (const Vantor::Variant& value);

    // The state lock (the base's) is always taken before this one, as ScopedSuspension and
    // performStateChange take them; JUCE's callback lock (suspendProcessing) comes after both.
    // Routing takes neither unless its thread already holds both.
    std::recursive_mutex suspensionLock;
    int suspensionDepth = 0;
    std::atomic<int> openEditors{0};
    std::atomic<std::uint32_t> pendingResets{0};
    // Per slot, the cabinet number (1..6) that a locked amplifier change left to the timer, 0 for none.
    std::atomic<int> pendingCabinetA[2]{}, pendingCabinetB[2]{};
    // Wall-clock times of tap-tempo bindings from the MIDI thread, in order, for the timer.
    static constexpr int tapQueueSize = 16;
    std::int64_t tapTimes[tapQueueSize]{};
    juce::AbstractFifo tapQueue{tapQueueSize};
    // Values waiting to be routed (the latest of each), one bit per parameter, and whether a thread
    // routes now.
    static constexpr int numRoutingWords = (ProcessorParameters::numParameters + 63) / 64;
    std::atomic<float> unroutedValues[ProcessorParameters::numParameters]{};
    std::atomic<std::uint64_t> unrouted[numRoutingWords]{};
    std::atomic<bool> routing{false};
    // Does on the message thread the work left to it: the cabinets of a locked amplifier change that
    // a thread routed outside a suspension of its own (the audio thread, a host's, the message thread
    // itself), and the taps of the tap tempo from the MIDI thread.
    Vantor::juce_ext::GuardedTimer cabinetPump{[this] { pumpPendingWork(); }};
};

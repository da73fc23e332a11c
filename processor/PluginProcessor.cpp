/*
 * Runs the guitar signal path and keeps it in step with programs, host parameters and metadata. A
 * parameter value goes from parameterValueChanged through parameterChanged and routeLeftValues to
 * routeParameter, which sets the modules or the atomics that processSection loads. Metadata goes
 * through setProgramMetadata, which validates it, lets metadataChanged act on it and then stores
 * it. Work that a thread may not do itself is left in atomics and a queue: resets for the next
 * block, cabinet loads and tempo taps for handlePendingWork. Where several locks are needed,
 * stateLock comes first, then the suspension.
 */
#include "processor/PluginProcessor.h"

#include "framework/MidiLearnHandler.h"
#include "framework/PluginProperties.h"
#include "framework/TapTempoDetector.h"
#include "gui/RigloftLookAndFeel.h"
#include "online/SharvanePluginImpl.h"
#include "processor/FactoryBanks.h"
#include "processor/ProcessorParameters.h"
#include "processor/StandaloneBasicAudioPlayHead.h"

#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"

#include <algorithm>
#include <cmath>
#include <thread>

using Vantor::Program;
using Vantor::Result;
using Vantor::String;
using Vantor::Variant;

// Program metadata keys.
const String internalCabinetAKey ("InternalCabinetA");
const String irPathAKey ("IRPathA");
// While this value is true, a change of amplifier A's model also moves both slots of cabinet
// simulator A to the matching cabinet; routeParameter reads it through isCabinetLocked.
const String ampCabinetALockedKey ("AmpCabinetALocked");
const String internalCabinetBKey ("InternalCabinetB");
const String irPathBKey ("IRPathB");
const String ampCabinetBLockedKey ("AmpCabinetBLocked");
// The keys with a 2 address the second slot of the same simulator: InternalCabinetA2 ends at
// cabSimulatorA under cabSimulatorInternalCabinet2Key.
const String internalCabinetA2Key ("InternalCabinetA2");
const String irPathA2Key ("IRPathA2");
const String internalCabinetB2Key ("InternalCabinetB2");
const String irPathB2Key ("IRPathB2");
const String cabsALinkDistanceKey ("CabsALinkDistance");
const String cabsALinkHPFKey ("CabsALinkHPF");
const String cabsALinkLPFKey ("CabsALinkLPF");
const String cabsBLinkDistanceKey ("CabsBLinkDistance");
const String cabsBLinkHPFKey ("CabsBLinkHPF");
const String cabsBLinkLPFKey ("CabsBLinkLPF");
// Takes a text: "Mono/Stereo" and "Stereo" choose modes 1 and 2, other non-empty texts mode 0, and
// an empty one changes nothing.
const String routingKey ("Routing");
const String presetBpmKey ("Preset BPM");
const String midiBindingsKey ("MIDI Bindings");

// Session metadata keys.
const String inputLevelKey ("InputLevel");
const String tunerSensitivityKey ("TunerSensitivity");
const String tunerMiniVisibilityKey ("TunerMiniVisibility");
const String guiScalingFactorKey ("GUIScalingFactor");
// Any value but null locks the routing: validateMetadata then refuses the Routing key. A text also
// sets the mode through sessionMetadataChanged.
const String routingLockedKey ("RoutingLocked");
const String activeViewKey ("ActiveView");

namespace
{
using Oversampler = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
using Vantor::ProcessingMode;

constexpr float constructionRate = 44100.0f;
constexpr float meterReleaseMs = 200.0f;
const char* const defaultBankName = "01 Fenwright Guitar Tones";

// Parameter indices the routing handles by hand.
enum Index
{
    // These numbers index the processor's parameter list directly, as in
    // getParameters()[delayBpmSync], so a parameter that is inserted or moved there has to be
    // followed here.
    noiseGateThreshold = 3,
    stompsStatus = 4,
    delayStatus = 5,
    delayBpmSync = 8,
    delayPosition = 15,
    reverbStatus = 16,
    reverbPosition = 24,
    ampAModel = 28,
    ampBModel = 30,
    cabAModel = 213,
    cabBModel = 215,
    mixerMode = 216,
    mixerChainALevel = 217,
    mixerChainBLevel = 218,
    mixerChainASolo = 219,
    mixerChainBSolo = 220,
    mixerLevel = 221,
    outputLevel = 236,
    cabA2Model = 255,
    cabB2Model = 265
};

Result ok()
{
    return Result (true, "OK");
}

Result failure (const char* message)
{
    return Result (false, message);
}

// Set while this thread runs processAudio.
thread_local bool inAudioCallback = false;
// How many suspensions this thread holds.
thread_local int suspensionsHeld = 0;

// Model number 1..6 of a normalised selector value: min (5, int (6 v)).
int amplifierIndex (float value) noexcept
{
    // The result is zero-based, 0 to 5: 0.4 gives 2.4 and so 2, while 1.0 gives 6.0 and is held at
    // 5.
    const float scaled = 6.0f * value;
    // Written as a negated comparison so that NaN also ends at 0; casting it to int would be
    // undefined.
    if (!(scaled >= 0.0f))
        return 0;
    return std::min (5, (int)scaled);
}

// The cabinet that goes with an amplifier: models 1 to 5 their own, the sixth "Cab 1".
int matchingCabinet (float modelValue) noexcept
{
    const int k = amplifierIndex (modelValue);
    // A value of 0.5 gives k = 3 and cabinet 4; a value of 1.0 gives k = 5, which falls back to
    // cabinet 1.
    return k < 5 ? k + 1 : 1;
}

Result validateCabinet (CabSimulator& simulator, const String& key, const Variant& value)
{
    return static_cast<Vantor::ProgrammableComponent&> (simulator).validateMetadata (key, value);
}

void multiply (float* samples, float gain, int n) noexcept
{
    juce::FloatVectorOperations::multiply (samples, gain, n);
}
} // namespace

//==============================================================================
CRVSonmoraAFAudioProcessor::CRVSonmoraAFAudioProcessor() : CRVSonmoraAFAudioProcessor (nullptr)
{
}

// The steps depend on each other: the factory files are written before loadBanks reads the folder,
// and the default program is made before the banks, the host parameters and the MIDI handler that
// take it. The initialiser of usageReporter calls into sharvaneManager, and members are built in
// the order of their declaration, so sharvaneManager has to be declared before it. A handler
// passed in replaces only the report handler; the account provider still comes from the manager.
CRVSonmoraAFAudioProcessor::CRVSonmoraAFAudioProcessor (std::shared_ptr<IPluginProcReportHandler> usageHandler)
    : AudioApplication (&PluginProperties::getInstance(),
                        BusesProperties()
                            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                            .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      tuner ("Guitar Tuner", constructionRate),
      noiseGateL ("Noise Gate", constructionRate),
      noiseGateR ("Noise Gate", constructionRate),
      delayL ("Filtered Ping Pong Delay", 0.01f, 1000.0f, constructionRate),
      delayR ("Filtered Ping Pong Delay", 0.01f, 1000.0f, constructionRate),
      delayStereo ("Filtered Ping Pong Delay", 0.01f, 1000.0f, constructionRate),
      reverbL ("Long Plate Reverb", constructionRate),
      reverbR ("Long Plate Reverb", constructionRate),
      reverbStereo ("Long Plate Reverb", constructionRate),
      oversamplerA (Oversampler::defaultPrototypes(), constructionRate),
      oversamplerB (Oversampler::defaultPrototypes(), constructionRate),
      inputMeterL (constructionRate, meterReleaseMs),
      inputMeterR (constructionRate, meterReleaseMs),
      outputMeterL (constructionRate, meterReleaseMs),
      outputMeterR (constructionRate, meterReleaseMs),
      cabSimulatorA (constructionRate),
      cabSimulatorB (constructionRate),
      equalizerL (constructionRate),
      equalizerR (constructionRate),
      // Joining the online services never waits for the network: the first account check runs on
      // the sign-in manager's own thread.
      sharvaneManager (std::make_unique<SharvanePluginImpl> (this)),
      usageReporter (usageHandler != nullptr ? std::move (usageHandler)
                                             : std::shared_ptr<IPluginProcReportHandler> (sharvaneManager.getReportHandler()),
                     sharvaneManager.getAccountProvider())
{
    auto& lookAndFeel = RigloftLookAndFeel::getInstance();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &lookAndFeel)
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);

    // The stand-alone application has no host transport, so the shared play head supplies position
    // and tempo; metadataChanged sends the preset tempo to it.
    if (juce::JUCEApplicationBase::isStandaloneApp())
        setPlayHead (&Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance());

    // The result is not used: without the first factory bank, loadBanks still ends with a Default
    // bank.
    installFactoryBanks();

    // Each oversampler gets two amplifier simulators, one per channel. ampSimulator casts without
    // a check, so no other processor type may be added here.
    for (auto* oversampler : {&oversamplerA, &oversamplerB})
        for (int channel = 0; channel < 2; ++channel)
            oversampler->addProcessor (new AmpSimulator (constructionRate));

    defineModuleParameters();
    fillLegacyCabinetNames();

    const Program defaultProgram = makeDefaultProgram();
    FactoryBanks::loadBanks (*this, PluginProperties::getInstance().getBanksFolder(), defaultProgram,
                             [this] (Vantor::ProgramBank& bank) { upgradeBank (bank); });
    createHostParameters (defaultProgram);
    setMidiLearnHandler (std::make_unique<Vantor::MidiLearnHandler> (
        defaultProgram, PluginProperties::getInstance().getGlobalMidiBindingsFile(), midiBindingsKey));

    storeSessionMetadata (inputLevelKey, Variant (0.5));
    storeSessionMetadata (tunerSensitivityKey, Variant (0.5));
    storeSessionMetadata (tunerMiniVisibilityKey, Variant (false));
    storeSessionMetadata (guiScalingFactorKey, Variant (0.75));
    storeSessionMetadata (routingLockedKey, Variant::getNull());
    storeSessionMetadata (activeViewKey, Variant ("AmpA"));

    applyCurrentProgram();

    // Started last, so that the first tick finds the banks, the parameters and the applied program
    // in place.
    cabinetPump.start (20);
}

CRVSonmoraAFAudioProcessor::~CRVSonmoraAFAudioProcessor()
{
    // The wrapper's message thread may be in a tick while the host destroys the instance: nothing
    // of the message thread reaches the members once this returns.
    CRVSonmoraAFAudioProcessor::stopMessageThreadCalls();
}

void CRVSonmoraAFAudioProcessor::stopMessageThreadCalls()
{
    cabinetPump.stop();
    AudioApplication::stopMessageThreadCalls();
}

const Vantor::ApplicationDescriptor* CRVSonmoraAFAudioProcessor::getDescriptor() const
{
    return &PluginProperties::getInstance();
}

// Accepts mono to mono, mono to stereo and stereo to stereo. Stereo into mono fails on the size
// test (2 <= 1), and a disabled main bus fails because its empty set equals neither layout.
bool CRVSonmoraAFAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();
    const bool outOk = out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
    const bool inOk = in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
    return outOk && inOk && in.size() <= out.size();
}

// Gives the left, right and post copies of each effect the same ranges and defaults, because
// routeParameter sends one normalised value to all of them and they have to read it alike.
void CRVSonmoraAFAudioProcessor::defineModuleParameters()
{
    for (auto* gate : {&noiseGateL, &noiseGateR})
    {
        gate->setParameterRange (Vantor::NoiseGate::Threshold, Vantor::ParameterRange (-90.0f, 0.0f));
        // Normalised 0 is the low end, -90. routeParameter also switches the gate off at this
        // value.
        gate->setParameter (Vantor::NoiseGate::Threshold, 0.0f);
        gate->setParameterRange (Vantor::NoiseGate::Attack, Vantor::ParameterRange (0.01f, 50.0f));
        gate->setParameterPlainValue (Vantor::NoiseGate::Attack, 5.0);
        gate->setParameterRange (Vantor::NoiseGate::Decay, Vantor::ParameterRange (1.0f, 200.0f));
        gate->setParameterPlainValue (Vantor::NoiseGate::Decay, 10.0);
        gate->storeAsDefaults();
    }

    for (auto* meter : {&inputMeterL, &inputMeterR, &outputMeterL, &outputMeterR})
    {
        meter->timeMs = meterReleaseMs;
        meter->coefficient = Vantor::PeakDetector<float>::coefficientFor (meter->sampleRate, meterReleaseMs);
    }

    Vantor::ParameterRange lowCut (20.0f, 1000.0f, 1);
    lowCut.shape = 9.0f;
    Vantor::ParameterRange highCut (1000.0f, 22050.0f, 1);
    highCut.shape = 9.0f;

    // The delays keep their modulation excursion (0.2 ms at the rate) themselves; their lines are
    // reserved for the longest tempo-synchronised delay, so the wider time range allocates nothing.
    using Delay = Vantor::FilteredPingPongDelayEffect<double>;
    for (auto* delay : {&delayL, &delayR, &delayStereo})
    {
        delay->setParameterRange (Delay::DelayTime, Vantor::ParameterRange (1.0f, 2000.0f));
        delay->setParameterRange (Delay::HpfFrequency, lowCut);
        delay->setParameterRange (Delay::LpfFrequency, highCut);
        delay->setParameterDefault (Delay::Status, 0.0f);
        delay->setParameter (Delay::ModulationType, 0.1f);
        delay->storeAsDefaults();
    }

    using Reverb = Vantor::FilteredLongPlateReverb;
    for (auto* reverb : {&reverbL, &reverbR, &reverbStereo})
    {
        reverb->setParameterRange (Reverb::HpfFrequency, lowCut);
        reverb->setParameterRange (Reverb::LpfFrequency, highCut);
        reverb->setParameterRange (Reverb::WetLevel, Vantor::ParameterRange (0.0f, 2.0f));
        reverb->setParameterDefault (Reverb::Status, 0.0f);
        reverb->setParameterDefault (Reverb::Decay, 0.45f);
        reverb->setParameterDefault (Reverb::Bandwidth, 0.559f);
        reverb->setParameterDefault (Reverb::Density, 0.445f);
        reverb->storeAsDefaults();
    }
}

// Builds a table from file names such as "03 Name IR.wav" to the keys of the built-in responses.
// The number counts the responses of one category in the handler's order and starts again at 1 in
// the next category; apostrophes become underscores. A third entry called Singer's Cab is filed as
// "03 Singer_s Cab IR.wav". Changing the order of the built-in responses therefore changes these
// names.
void CRVSonmoraAFAudioProcessor::fillLegacyCabinetNames()
{
    const auto& handler = CabSimulator::CabinetHandler::getInstance();
    const auto& catalogue = handler.getBuiltInIRs();
    const auto& categories = handler.getCategories();
    for (int c = 0; c < categories.size(); ++c)
    {
        const String& category = categories.getReference (c);
        int number = 0;
        for (int i = 0; i < handler.getNumBuiltInIRs(); ++i)
        {
            const String& key = handler.getKeyAt (i);
            auto* entry = catalogue.findEntry (key);
            if (entry == nullptr || entry->value == nullptr || !(entry->value->category == category))
                continue;
            ++number;
            const juce::String title =
                juce::String::fromUTF8 (entry->value->name.toUTF8()).replaceCharacter ('\'', '_');
            const juce::String file = juce::String (number).paddedLeft ('0', 2) + " " + title + " IR.wav";
            legacyCabinetNames.set (String (file.toRawUTF8()), key);
        }
    }
}

Program CRVSonmoraAFAudioProcessor::makeDefaultProgram() const
{
    return ProcessorParameters::createDefaultProgram();
}

//==============================================================================
// Threads and hand-over

bool CRVSonmoraAFAudioProcessor::onAudioThread() const noexcept
{
    // The flag is thread-local and processAudio sets it for its own duration, so each thread gets
    // an answer about itself.
    return inAudioCallback;
}

// The state lock first, as performStateChange takes them: an editor's collection edit on the message
// thread and a host's restore on its own thread take the two in one order.
CRVSonmoraAFAudioProcessor::ScopedSuspension::ScopedSuspension (CRVSonmoraAFAudioProcessor& p) : processor (p)
{
    processor.stateLock.lock();
    processor.suspensionLock.lock();
    // Counted per thread, so requestReset and lockCabinetToAmplifier can tell that this very
    // thread has stopped the processing and may touch the modules at once.
    ++suspensionsHeld;
    if (processor.suspensionDepth++ == 0)
        processor.suspendProcessing (true); // waits for a running block to end
}

CRVSonmoraAFAudioProcessor::ScopedSuspension::~ScopedSuspension()
{
    // Suspensions nest: setInternalCabinet inside performStateChange takes the depth from 1 to 2
    // and back, and only the step to 0 lets blocks run again.
    if (--processor.suspensionDepth == 0)
        processor.suspendProcessing (false);
    --suspensionsHeld;
    processor.suspensionLock.unlock();
    processor.stateLock.unlock();
}

// Runs a change with no block beside it. On the audio thread it runs at once and without locks,
// since waiting there for another thread would stall the block; elsewhere the state lock and a
// suspension surround it.
void CRVSonmoraAFAudioProcessor::performStateChange (const std::function<void()>& change)
{
    if (onAudioThread())
    {
        change();
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    const ScopedSuspension suspension (*this);
    change();
    // Nothing ran beside the change: what it asked of the audio thread can be done here.
    takePendingResets();
}

// The selection overrides only put the state lock around the framework's work. The lock is
// recursive, so the framework may come back into other overrides, such as applyCurrentProgram, on
// the same thread.
void CRVSonmoraAFAudioProcessor::selectProgram (const String& name, bool force)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::selectProgram (name, force);
}

void CRVSonmoraAFAudioProcessor::selectProgram (int index, bool force)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::selectProgram (index, force);
}

void CRVSonmoraAFAudioProcessor::selectProgramBank (const String& name, bool applyProgram)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::selectProgramBank (name, applyProgram);
}

void CRVSonmoraAFAudioProcessor::selectProgramBank (int index, bool applyProgram)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::selectProgramBank (index, applyProgram);
}

void CRVSonmoraAFAudioProcessor::pumpMessages()
{
    // Never waits for a host thread's change: this tick is skipped, the next one drains.
    const std::unique_lock<std::recursive_mutex> lock (stateLock, std::try_to_lock);
    if (lock.owns_lock())
        AudioApplication::pumpMessages();
}

// Skips the tick when the lock is taken, as pumpMessages does; cabinet numbers stay in their
// atomics and taps in the queue until a later tick.
void CRVSonmoraAFAudioProcessor::pumpPendingWork()
{
    const std::unique_lock<std::recursive_mutex> lock (stateLock, std::try_to_lock);
    if (lock.owns_lock())
        handlePendingWork();
}

void CRVSonmoraAFAudioProcessor::performSpecialAction (int target, const Variant& data)
{
    // The preset actions change the collection, as a host's restore does.
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::performSpecialAction (target, data);
}

void CRVSonmoraAFAudioProcessor::setCurrentProgramBankIndex (int index)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::setCurrentProgramBankIndex (index);
}

void CRVSonmoraAFAudioProcessor::applyCurrentProgram()
{
    if (onAudioThread())
    {
        AudioApplication::applyCurrentProgram();
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    AudioApplication::applyCurrentProgram();
}

void CRVSonmoraAFAudioProcessor::requestReset (std::uint32_t what)
{
    // For these two callers no block runs beside them, so they clear the modules now. Any other
    // thread leaves its bit for processAudio: a delay switched on from a UI thread is cleared at
    // the start of the next block that runs.
    if (onAudioThread() || suspensionsHeld > 0)
    {
        pendingResets.fetch_or (what);
        takePendingResets();
        return;
    }
    pendingResets.fetch_or (what);
}

void CRVSonmoraAFAudioProcessor::takePendingResets() noexcept
{
    // The exchange takes all bits in one step; a bit set just afterwards stays for the next call.
    // Only the audio thread, or a thread during whose call no block runs, may come here.
    const std::uint32_t what = pendingResets.exchange (0);
    if (what == 0)
        return;
    if ((what & resetEverything) != 0)
    {
        resetNow();
        return;
    }
    if ((what & resetDelays) != 0)
        for (auto* delay : {&delayL, &delayR, &delayStereo})
            delay->reset();
    if ((what & resetReverbs) != 0)
        for (auto* reverb : {&reverbL, &reverbR, &reverbStereo})
            reverb->reset();
}

//==============================================================================
// Preparation and reset

int CRVSonmoraAFAudioProcessor::oversamplingFactorFor (float sampleRate) noexcept
{
    if (!(sampleRate > 0.0f) || !std::isfinite (sampleRate))
        return 1;
    // Aims at four times 44100 Hz whatever the rate: 44100 gives 4, 48000 gives 3.675 and so 4,
    // 96000 gives 1.8375 and so 2, 192000 gives 1. A rate of 100 would give 1764 and is held at
    // 1024.
    const double factor = std::ceil (44100.0 / (double)sampleRate * 4.0);
    return factor < 1.0 ? 1 : (factor > 1024.0 ? 1024 : (int)factor);
}

void CRVSonmoraAFAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A host may restore a state or set values on other threads while it prepares (its UI thread
    // beside setup calls, an LV2 host re-creating instances): the modules are prepared with neither
    // running, and a value set meanwhile is routed after.
    const ScopedSuspension suspension (*this);
    // Holding the routing flag keeps other threads from routing values into modules that are being
    // prepared; a pass already running is waited for. Values that arrive meanwhile stay marked in
    // unrouted.
    while (routing.exchange (true))
        std::this_thread::yield();
    AudioApplication::prepareToPlay (sampleRate, maximumBlockSize);
    // The flag has to be free again before routeLeftValues, which would otherwise find it taken
    // and leave the values unrouted.
    routing.store (false);
    routeLeftValues();
}

void CRVSonmoraAFAudioProcessor::prepareSampleRate (float rate)
{
    const int factor = oversamplingFactorFor (rate);
    tuner.setSampleRate (rate);
    noiseGateL.setSampleRate (rate);
    noiseGateR.setSampleRate (rate);
    delayL.setSampleRate (rate);
    delayR.setSampleRate (rate);
    delayStereo.setSampleRate (rate);
    reverbL.setSampleRate (rate);
    reverbR.setSampleRate (rate);
    reverbStereo.setSampleRate (rate);
    for (auto* oversampler : {&oversamplerA, &oversamplerB})
    {
        // The oversampler raises a factor that is not a power of two (6 at 32 kHz) to the next one.
        oversampler->setOversamplingFactor ((unsigned)std::min (oversampler->getMaxFactor(), factor));
        oversampler->setSampleRate (rate);
    }
    cabSimulatorA.setSampleRate (rate);
    cabSimulatorB.setSampleRate (rate);
    for (auto* equalizer : {&equalizerL, &equalizerR})
    {
        equalizer->sampleRate = rate;
        equalizer->setSampleRate (rate);
    }
    // The meters keep their release time in milliseconds at every rate.
    for (auto* meter : {&inputMeterL, &inputMeterR, &outputMeterL, &outputMeterR})
        meter->setSampleRate (rate);
}

void CRVSonmoraAFAudioProcessor::prepareBlockSize (int samples)
{
    tuner.setMaximumBlockSize (samples);
    noiseGateL.setMaximumBlockSize (samples);
    noiseGateR.setMaximumBlockSize (samples);
    delayL.setMaximumBlockSize (samples);
    delayR.setMaximumBlockSize (samples);
    delayStereo.setMaximumBlockSize (samples);
    reverbL.setMaximumBlockSize (samples);
    reverbR.setMaximumBlockSize (samples);
    reverbStereo.setMaximumBlockSize (samples);
    oversamplerA.setMaximumBlockSize (samples);
    oversamplerB.setMaximumBlockSize (samples);
    cabSimulatorA.setMaximumBlockSize (samples);
    cabSimulatorB.setMaximumBlockSize (samples);
    for (auto* equalizer : {&equalizerL, &equalizerR})
    {
        equalizer->maximumBlockSize = samples;
        equalizer->setMaximumBlockSize (samples);
    }
    scratchBuffers.setSize (samples);
    // No block runs while the host prepares.
    takePendingResets();
}

void CRVSonmoraAFAudioProcessor::resetProcessing()
{
    requestReset (resetEverything);
}

// Clears the running state of the whole chain, meters included. It takes no lock and relies on its
// caller, takePendingResets, to run where no block is under way. A module that is added to the
// chain and keeps state belongs here too, or old sound would return after a reset.
void CRVSonmoraAFAudioProcessor::resetNow() noexcept
{
    inputHold.clear();
    tuner.reset();
    noiseGateL.reset();
    noiseGateR.reset();
    delayL.reset();
    delayR.reset();
    delayStereo.reset();
    reverbL.reset();
    reverbR.reset();
    reverbStereo.reset();
    oversamplerA.reset();
    oversamplerB.reset();
    cabSimulatorA.reset();
    cabSimulatorB.reset();
    equalizerL.reset();
    equalizerR.reset();
    for (auto* meter : {&inputMeterL, &inputMeterR, &outputMeterL, &outputMeterR})
        meter->reset();
}

//==============================================================================
// Parameters

Program* CRVSonmoraAFAudioProcessor::currentProgram()
{
    // Null without a current bank. The pointer leads into the collection, which a restore may
    // change, so it is used under the state lock, as in setProgramMetadata.
    auto* bank = getProgramBankAggregator().getCurrentBank();
    return bank != nullptr ? bank->getCurrentProgram() : nullptr;
}

// Through the guarded view: routing runs on any thread, beside a restore that moves the programs.
float CRVSonmoraAFAudioProcessor::storedValue (int index)
{
    // The value stays 0 while the view gives no program; switchEffect then sees an effect that is
    // off and placed before the amplifiers.
    float value = 0.0f;
    readLiveProgram ([&] (const Program* program)
                     {
                         if (program != nullptr)
                             value = program->getParameterValue (index);
                     });
    return value;
}

bool CRVSonmoraAFAudioProcessor::isCabinetLocked (const String& key)
{
    bool locked = false;
    readLiveProgram ([&] (const Program* program) { locked = program != nullptr && program->getMetadataValue (key).getBool(); });
    return locked;
}

namespace
{
// Set while the base stores a value that the processor has already routed.
thread_local bool storingRoutedValue = false;
} // namespace

void CRVSonmoraAFAudioProcessor::parameterValueChanged (int index, float value)
{
    // Any thread, and nothing waited for: the program is read through the framework's guarded view,
    // which a restore or a change of the collection withdraws first. While it is withdrawn the value
    // is stored and routed as the framework does; the change then applies its program after.
    bool live = false;
    float stored = 0.0f;
    bool wasModified = false;
    readLiveProgram ([&] (const Program* program)
                     {
                         if (program == nullptr || index < 0 || index >= program->getNumParameters())
                             return;
                         live = true;
                         stored = program->getParameterValue (index);
                         wasModified = program->isModified();
                     });
    if (!live)
    {
        AudioApplication::parameterValueChanged (index, value);
        return;
    }
    // An unchanged value is neither routed nor stored, so it does not raise the preset-changed
    // flag either.
    if (stored == value)
        return;
    // Routed before it is stored, because switchEffect compares with the stored status: going from
    // 0 to 1 it still reads 0 here and sees the switch-on.
    parameterChanged (index, value);
    {
        // parameterChanged returns at once while this is set, so the framework's own notification
        // does not route the value a second time.
        const juce::ScopedValueSetter<bool> storing (storingRoutedValue, true);
        AudioApplication::parameterValueChanged (index, value);
    }
    if (!wasModified && hasOpenEditor())
        presetChangedFlag.store (true);
}

AmpSimulator& CRVSonmoraAFAudioProcessor::ampSimulator (Oversampler& oversampler, int channel) const
{
    return *static_cast<AmpSimulator*> (oversampler.getProcessor (channel));
}

// The stomp parameters go through here, since both chains and both channels share them: four
// simulators in all.
void CRVSonmoraAFAudioProcessor::forEachAmpSimulator (const std::function<void (AmpSimulator&)>& fn)
{
    for (auto* oversampler : {&oversamplerA, &oversamplerB})
        for (int channel = 0; channel < oversampler->getNumProcessors(); ++channel)
            fn (ampSimulator (*oversampler, channel));
}

// Handles an effect being switched on. Copies of it stand before the amplifiers (left and right)
// and after the cabinets (post); parameter 0 becomes 1 on the side the stored position names and 0
// on the other. Position 0.2 gives left and right 1 and post 0.
void CRVSonmoraAFAudioProcessor::switchEffect (int statusIndex, int positionIndex, float value,
                                              Vantor::ProgrammableSpecializedAudioProcessor<double>& left,
                                              Vantor::ProgrammableSpecializedAudioProcessor<double>& right,
                                              Vantor::ProgrammableSpecializedAudioProcessor<double>& post,
                                              std::uint32_t resetBit)
{
    // Already on: a repeated on value must not cut the echoes that are sounding.
    if (storedValue (statusIndex) >= 0.5f)
        return;
    const bool pre = storedValue (positionIndex) < 0.5f;
    left.setParameter (0, pre ? 1.0f : 0.0f);
    right.setParameter (0, pre ? 1.0f : 0.0f);
    post.setParameter (0, pre ? 0.0f : 1.0f);
    // No old echoes: cleared by the audio thread at its next block.
    requestReset (resetBit);
}

// Moves an effect between its places. With the status on, a position of 0.7 bypasses left and
// right and activates post; with the status off, all three are bypassed.
void CRVSonmoraAFAudioProcessor::placeEffect (int statusIndex, float position, Vantor::AudioProcessor& left,
                                             Vantor::AudioProcessor& right, Vantor::AudioProcessor& post)
{
    const bool on = storedValue (statusIndex) >= 0.5f;
    const int preState = position < 0.5f && on ? ProcessingMode::Active : ProcessingMode::Bypass;
    const int postState = position >= 0.5f && on ? ProcessingMode::Active : ProcessingMode::Bypass;
    left.setState (preState);
    right.setState (preState);
    post.setState (postState);
}

// Loads a named cabinet into the first slot (0) or the second. The suspension keeps blocks out
// while the response is exchanged, and it nests when the caller already holds one.
void CRVSonmoraAFAudioProcessor::setInternalCabinet (CabSimulator& cabinet, int slot, const String& name)
{
    const ScopedSuspension suspension (*this);
    cabinet.setMetadata (slot == 0 ? String (cabSimulatorInternalCabinetKey) : String (cabSimulatorInternalCabinet2Key),
                         Variant (name));
}

void CRVSonmoraAFAudioProcessor::lockCabinetToAmplifier (CabSimulator& cabinet, float modelValue,
                                                        std::atomic<int> (&pending)[2])
{
    const int n = matchingCabinet (modelValue);
    // A cabinet loads its response (allocation) only while processing is suspended, and routing never
    // suspends it: it runs under a parameter's listener lock, which a block's MIDI binding waits for
    // while the wrapper holds the callback lock that a suspension takes. Inside a suspension this
    // thread already holds (a restore, a preparation) it loads at once and takes no lock it lacks;
    // otherwise the processor's timer loads it on the message thread.
    if (!onAudioThread() && suspensionsHeld > 0)
    {
        const String name = String ("Cab ") + n;
        for (int slot = 0; slot < 2; ++slot)
        {
            // An older number left for the timer would otherwise replace this choice at its next
            // tick.
            pending[slot].store (0);
            setInternalCabinet (cabinet, slot, name);
        }
    }
    else
    {
        // matchingCabinet returns 1 to 5, which leaves 0 free to mean that nothing is waiting.
        for (auto& p : pending)
            p.store (n);
    }
    cabinet.setParameter (CabSimulator::CabModel, 0.0f);
    cabinet.setParameter (CabSimulator::Cab2Model, 0.0f);
}

// Does what other threads left behind: loads the waiting cabinets, then feeds the taps to the
// detector. pumpPendingWork calls it with the state lock held; setInternalCabinet can take that
// lock again because it is recursive.
void CRVSonmoraAFAudioProcessor::handlePendingWork()
{
    for (auto [cabinet, pending] : {std::pair<CabSimulator*, std::atomic<int>*> (&cabSimulatorA, pendingCabinetA),
                                    std::pair<CabSimulator*, std::atomic<int>*> (&cabSimulatorB, pendingCabinetB)})
        for (int slot = 0; slot < 2; ++slot)
        {
            const int n = pending[slot].exchange (0);
            if (n > 0)
                setInternalCabinet (*cabinet, slot, String ("Cab ") + n);
        }

    // Every tap in order: two in one block are two taps.
    static Vantor::TapTempoDetector detector (3, 3000, 2.0, 960.0);
    while (tapQueue.getNumReady() > 0)
    {
        std::int64_t time = 0;
        tapQueue.read (1).forEach ([this, &time] (int index) { time = tapTimes[index]; });
        if (detector.addTap (time))
            setProgramMetadataWithUndo (presetBpmKey, Variant (detector.getTempo()));
    }
}

void CRVSonmoraAFAudioProcessor::queueTapTempo (std::int64_t timeMs) noexcept
{
    // If the queue is full, the write covers no element and the tap is dropped; nothing waits.
    tapQueue.write (1).forEach ([this, timeMs] (int index) { tapTimes[index] = timeMs; });
}

void CRVSonmoraAFAudioProcessor::parameterChanged (int index, float value)
{
    if (storingRoutedValue || index < 0 || index >= ProcessorParameters::numParameters)
        return;
    // The value is left for whichever thread routes; if none does, this one takes the routing and
    // routes everything left until nothing is (a value left just as another thread let go is seen
    // by the check after the release).
    unroutedValues[index].store (value);
    // The value is stored before its bit, so whoever takes the bit loads this value or a newer
    // one. Index 213 marks word 3, bit 21 (213 - 3 * 64).
    unrouted[index / 64].fetch_or (std::uint64_t{1} << (index % 64));
    routeLeftValues();
}

// One thread at a time routes and none waits: whoever finds the flag taken returns. Several
// changes of one parameter before a sweep are routed once, with the last value.
void CRVSonmoraAFAudioProcessor::routeLeftValues()
{
    auto anyUnrouted = [this]
    {
        for (const auto& word : unrouted)
            if (word.load() != 0)
                return true;
        return false;
    };
    while (anyUnrouted() && !routing.exchange (true))
    {
        // Each word is emptied in one step; bits & (bits - 1) then drops the lowest mark per
        // round. Marks 1010 in binary give indices 1 and 3, so a sweep routes by index, not in the
        // order of arrival.
        for (int w = 0; w < numRoutingWords; ++w)
            for (std::uint64_t bits = unrouted[w].exchange (0); bits != 0; bits &= bits - 1)
            {
                // The count of trailing zeros is undefined for 0, which the loop condition
                // excludes.
                const int i = w * 64 + __builtin_ctzll (bits);
                routeParameter (i, unroutedValues[i].load());
            }
        routing.store (false);
    }
}

// Sends one value to the modules it concerns. The binders are asked first and a match ends the
// search; the switch below serves indices that no binder holds. It can run inside an audio block,
// so whether a cabinet is loaded now or later is left to lockCabinetToAmplifier.
void CRVSonmoraAFAudioProcessor::routeParameter (int index, float value)
{
    if (tunerBindings.isApplicationIndexBound (index))
    {
        tuner.setParameter (tunerBindings.getModuleIndex (index), value);
        return;
    }
    if (delayBindings.isApplicationIndexBound (index))
    {
        // Switching on goes to switchEffect, which picks the copies by position and clears old
        // echoes. Switching off and the other bound delay values go to all three copies, so the
        // copy not in use is up to date when the position changes.
        if (index == delayStatus && value >= 0.5f)
            switchEffect (delayStatus, delayPosition, value, delayL, delayR, delayStereo, resetDelays);
        else
            for (auto* delay : {&delayL, &delayR, &delayStereo})
                delay->setParameter (delayBindings.getModuleIndex (index), value);
        return;
    }
    if (reverbBindings.isApplicationIndexBound (index))
    {
        if (index == reverbStatus && value >= 0.5f)
            switchEffect (reverbStatus, reverbPosition, value, reverbL, reverbR, reverbStereo, resetReverbs);
        else
            for (auto* reverb : {&reverbL, &reverbR, &reverbStereo})
                reverb->setParameter (reverbBindings.getModuleIndex (index), value);
        return;
    }
    if (overdriveBindings.isApplicationIndexBound (index))
    {
        const int m = overdriveBindings.getModuleIndex (index);
        forEachAmpSimulator ([m, value] (AmpSimulator& a) { a.setParameter (m, value); });
        return;
    }
    if (fuzzBindings.isApplicationIndexBound (index))
    {
        const int m = fuzzBindings.getModuleIndex (index);
        forEachAmpSimulator ([m, value] (AmpSimulator& a) { a.setParameter (m, value); });
        return;
    }
    if (ampSimABindings.isApplicationIndexBound (index))
    {
        const int m = ampSimABindings.getModuleIndex (index);
        for (int c = 0; c < oversamplerA.getNumProcessors(); ++c)
            ampSimulator (oversamplerA, c).setParameter (m, value);
        if (index == ampAModel && isCabinetLocked (ampCabinetALockedKey))
            lockCabinetToAmplifier (cabSimulatorA, value, pendingCabinetA);
        return;
    }
    if (ampSimBBindings.isApplicationIndexBound (index))
    {
        const int m = ampSimBBindings.getModuleIndex (index);
        for (int c = 0; c < oversamplerB.getNumProcessors(); ++c)
            ampSimulator (oversamplerB, c).setParameter (m, value);
        if (index == ampBModel && isCabinetLocked (ampCabinetBLockedKey))
            lockCabinetToAmplifier (cabSimulatorB, value, pendingCabinetB);
        return;
    }
    if (cabSimABindings.isApplicationIndexBound (index) || cabSimBBindings.isApplicationIndexBound (index))
    {
        const bool a = cabSimABindings.isApplicationIndexBound (index);
        CabSimulator& cabinet = a ? cabSimulatorA : cabSimulatorB;
        const Vantor::ParameterBinder& binding = a ? static_cast<const Vantor::ParameterBinder&> (cabSimABindings) : cabSimBBindings;
        // A slot's source switch too: the simulator keeps both sources prepared, so it allocates
        // nothing on whatever thread it comes (a block's MIDI binding, a host's audio thread).
        cabinet.setParameter (binding.getModuleIndex (index), value);
        return;
    }
    if (equalizerBindings.isApplicationIndexBound (index))
    {
        const int i = equalizerBindings.getModuleIndex (index);
        for (auto* equalizer : {&equalizerL, &equalizerR})
            if (i >= 0 && i < equalizer->numParameters)
            {
                equalizer->parameters[i].value = value;
                equalizer->setParameter (i, value);
            }
        return;
    }

    switch (index)
    {
        case noiseGateThreshold:
            for (auto* gate : {&noiseGateL, &noiseGateR})
            {
                gate->setParameter (Vantor::NoiseGate::Threshold, value);
                // The threshold doubles as the gate's switch: at 0 the gate is off, at any higher
                // value on.
                gate->setParameter (Vantor::NoiseGate::Status, value > 0.0f ? 1.0f : 0.0f);
            }
            break;
        case stompsStatus:
        {
            const int mode = value >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass;
            for (Vantor::AudioProcessor* effect : std::initializer_list<Vantor::AudioProcessor*>{
                     &delayL, &delayR, &delayStereo, &reverbL, &reverbR, &reverbStereo})
                effect->setMode (mode, true);
            const bool active = value >= 0.5f;
            forEachAmpSimulator ([active] (AmpSimulator& a) { a.setChildrenActive (active); });
            break;
        }
        case delayPosition:
            // The new position comes as the value, since the program may still hold the old one;
            // the status is read from the program.
            placeEffect (delayStatus, value, delayL, delayR, delayStereo);
            break;
        case reverbPosition:
            placeEffect (reverbStatus, value, reverbL, reverbR, reverbStereo);
            break;
        case mixerMode: dualMode.store (value >= 0.5f); break;
        // Twice the value, so the middle of a level control, 0.5, is a gain of 1.
        case mixerChainALevel: chainALevel.store (2.0f * value); break;
        case mixerChainBLevel: chainBLevel.store (2.0f * value); break;
        // Kept as 0 or 1 so that processSection can multiply the other chain by 1 minus this.
        case mixerChainASolo: chainASolo.store (value >= 0.5f ? 1.0f : 0.0f); break;
        case mixerChainBSolo: chainBSolo.store (value >= 0.5f ? 1.0f : 0.0f); break;
        case mixerLevel: chainBlend.store (value); break;
        case outputLevel: outputGain.store (2.0f * value); break;
        default: break; // "Input Level", "Noise Gate Status", "Routing": stored only
    }
}

//==============================================================================
// Metadata

float CRVSonmoraAFAudioProcessor::inputGainFor (float v) noexcept
{
    // Spans -12 to +12 dB around a fixed factor of 2: 0 gives about 0.50, 0.5 gives 2.0 and 1
    // gives about 7.96.
    const double decibels = -12.0 + 24.0 * (double)v;
    return (float)(2.0 * std::pow (10.0, decibels / 20.0));
}

int CRVSonmoraAFAudioProcessor::routingModeFor (const String& text) noexcept
{
    // The result selects the path in processSection: 0 mono throughout, 1 mono up to the post
    // effects and stereo after, 2 stereo throughout. Unknown text falls to 0.
    if (text == String ("Mono/Stereo"))
        return 1;
    if (text == String ("Stereo"))
        return 2;
    return 0;
}

void CRVSonmoraAFAudioProcessor::setRoutingFromText (const Variant& value)
{
    if (!value.isString())
        return;
    const String text = value.getString();
    if (text.isEmpty())
        return;
    routingMode.store (routingModeFor (text));
}

// A refused value changes nothing. An accepted one takes effect first and is stored second, and it
// takes effect even when no program is current.
Result CRVSonmoraAFAudioProcessor::setProgramMetadata (const String& key, const Variant& value)
{
    // A host may read the state on its own thread while the editor writes a value.
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    Result result = validateMetadata (key, value);
    if (!result.success)
        return result;
    metadataChanged (key, value);
    if (auto* program = currentProgram())
    {
        // Read before the write, which can itself mark the program as modified.
        const bool wasModified = program->isModified();
        program->setMetadataValue (key, value);
        if (!wasModified && hasOpenEditor())
            presetChangedFlag.store (true);
    }
    return result;
}

// Answers whether a value may be set, without setting it. The first matching key decides, and a
// key that matches nothing is accepted, so a new key with rules needs its own test here.
Result CRVSonmoraAFAudioProcessor::validateMetadata (const String& key, const Variant& value)
{
    // Its callers hold the state lock.
    if (key == routingKey && !storedSessionMetadata (routingLockedKey).isNull())
        return failure ("Routing Locked");

    struct CabinetKey
    {
        const String& key;
        const char* message;
        CabSimulator& simulator;
        const char* simulatorKey;
    };
    const CabinetKey cabinets[] = {
        {internalCabinetAKey, "CabA1Model metadata value must be a string or null", cabSimulatorA,
         cabSimulatorInternalCabinetKey},
        {internalCabinetA2Key, "CabA2Model metadata value must be a string or null", cabSimulatorA,
         cabSimulatorInternalCabinet2Key},
        {internalCabinetBKey, "CabB1Model metadata value must be a string or null", cabSimulatorB,
         cabSimulatorInternalCabinetKey},
        {internalCabinetB2Key, "CabB2Model metadata value must be a string or null", cabSimulatorB,
         cabSimulatorInternalCabinet2Key},
    };
    for (const auto& c : cabinets)
        if (key == c.key)
        {
            if (!(value.isString() || value.isNull()))
                return failure (c.message);
            return validateCabinet (c.simulator, String (c.simulatorKey), value);
        }

    if (key == irPathAKey)
        return validateCabinet (cabSimulatorA, String (cabSimulatorIRPathKey), value);
    if (key == irPathA2Key)
        return validateCabinet (cabSimulatorA, String (cabSimulatorIRPath2Key), value);
    if (key == irPathBKey)
        return validateCabinet (cabSimulatorB, String (cabSimulatorIRPathKey), value);
    if (key == irPathB2Key)
        return validateCabinet (cabSimulatorB, String (cabSimulatorIRPath2Key), value);

    const String* links[] = {&cabsALinkDistanceKey, &cabsALinkHPFKey, &cabsALinkLPFKey,
                             &cabsBLinkDistanceKey, &cabsBLinkHPFKey, &cabsBLinkLPFKey};
    for (const String* link : links)
        if (key == *link)
        {
            if (value.isBool())
                return ok();
            return Result (false, *link + " metadata value must be a boolean value");
        }

    if (key == presetBpmKey && !(value.isNumber()))
        return failure ("PresetBPM metadata value must be a numeric value");
    return ok();
}

void CRVSonmoraAFAudioProcessor::forwardCabinetMetadata (const String& key, const Variant& value)
{
    struct Forward
    {
        const String& key;
        CabSimulator& simulator;
        const char* simulatorKey;
    };
    // The internal cabinet keys are not in this table: metadataChanged handles them first, because
    // they need a suspension and have to cancel a waiting cabinet number. A key found in no row is
    // ignored.
    const Forward forwards[] = {
        {irPathAKey, cabSimulatorA, cabSimulatorIRPathKey},
        {irPathBKey, cabSimulatorB, cabSimulatorIRPathKey},
        {irPathA2Key, cabSimulatorA, cabSimulatorIRPath2Key},
        {irPathB2Key, cabSimulatorB, cabSimulatorIRPath2Key},
        {cabsALinkDistanceKey, cabSimulatorA, cabSimulatorCabsLinkDistanceKey},
        {cabsBLinkDistanceKey, cabSimulatorB, cabSimulatorCabsLinkDistanceKey},
        {cabsALinkHPFKey, cabSimulatorA, cabSimulatorCabsLinkHPFKey},
        {cabsBLinkHPFKey, cabSimulatorB, cabSimulatorCabsLinkHPFKey},
        {cabsALinkLPFKey, cabSimulatorA, cabSimulatorCabsLinkLPFKey},
        {cabsBLinkLPFKey, cabSimulatorB, cabSimulatorCabsLinkLPFKey},
    };
    for (const auto& f : forwards)
        if (key == f.key)
        {
            f.simulator.setMetadata (String (f.simulatorKey), value);
            return;
        }
}

// Puts a metadata value into effect; setProgramMetadata does the storing. Routing, internal
// cabinets, cabinet locks and tempo have their own branches, and whatever is left goes to
// forwardCabinetMetadata.
void CRVSonmoraAFAudioProcessor::metadataChanged (const String& key, const Variant& value)
{
    if (key == routingKey)
    {
        setRoutingFromText (value);
        return;
    }

    struct Internal
    {
        const String& key;
        CabSimulator& simulator;
        const char* simulatorKey;
        std::atomic<int>& pending;
    };
    const Internal internals[] = {
        {internalCabinetAKey, cabSimulatorA, cabSimulatorInternalCabinetKey, pendingCabinetA[0]},
        {internalCabinetBKey, cabSimulatorB, cabSimulatorInternalCabinetKey, pendingCabinetB[0]},
        {internalCabinetA2Key, cabSimulatorA, cabSimulatorInternalCabinet2Key, pendingCabinetA[1]},
        {internalCabinetB2Key, cabSimulatorB, cabSimulatorInternalCabinet2Key, pendingCabinetB[1]},
    };
    for (const auto& c : internals)
        if (key == c.key)
        {
            const ScopedSuspension suspension (*this);
            // Written after the amplifier change that left its cabinet to the timer (the footers'
            // sync, a program's own entry): this choice stands.
            c.pending.store (0);
            c.simulator.setMetadata (String (c.simulatorKey), value);
            return;
        }

    if (key == ampCabinetALockedKey || key == ampCabinetBLockedKey)
    {
        if (!(value.isBool() && value.getBool()))
            return;
        const bool a = key == ampCabinetALockedKey;
        const auto& parameters = getParameters();
        const float model = parameters[a ? ampAModel : ampBModel]->getValue();
        // The same rule as matchingCabinet: 0.5 gives 3 and "Cab 4", while 0.9 gives 5, which
        // becomes 0 and "Cab 1".
        int k = std::min ((int)std::floor (6.0f * model), 5);
        if (k == 5 || k < 0)
            k = 0;
        // The selectors are host parameters, so the host is told of their new values; both slots
        // then get the same cabinet.
        parameters[a ? cabAModel : cabBModel]->setValueNotifyingHost (0.0f);
        parameters[a ? cabA2Model : cabB2Model]->setValueNotifyingHost (0.0f);
        const Variant name (String ("Cab ") + (k + 1));
        setProgramMetadataWithUndo (a ? internalCabinetAKey : internalCabinetBKey, name);
        setProgramMetadataWithUndo (a ? internalCabinetA2Key : internalCabinetB2Key, name);
        return;
    }

    if (key == presetBpmKey)
    {
        if (!juce::JUCEApplicationBase::isStandaloneApp())
            return;
        auto& head = Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance();
        if (getPlayHead() != &head)
            return;
        // A value that is no number becomes 0 and is then raised to the lowest tempo, 2.
        const double bpm = value.isInt() ? (double)value.getInt() : (value.isNumber() ? value.getDouble() : 0.0);
        head.setTempo (std::clamp (bpm, 2.0, 960.0));
        return;
    }

    forwardCabinetMetadata (key, value);
}

// These values act on the processor directly, without a program. A value of the wrong type is
// ignored, and clearing the routing lock with null keeps the mode that was in force.
void CRVSonmoraAFAudioProcessor::sessionMetadataChanged (const String& key, const Variant& value)
{
    const bool numeric = value.isNumber();
    const double number = value.isInt() ? (double)value.getInt() : (value.isNumber() ? value.getDouble() : 0.0);
    if (key == inputLevelKey && numeric)
        inputGain.store (inputGainFor ((float)number));
    else if (key == tunerSensitivityKey && numeric)
        tuner.setParameter (Vantor::GuitarTuner::Sensitivity, (float)number);
    else if (key == routingLockedKey && value.isString())
        routingMode.store (routingModeFor (value.getString()));
}

void CRVSonmoraAFAudioProcessor::performSpecialActionAsync (const Vantor::MidiBinding& binding)
{
    AudioApplication::performSpecialActionAsync (binding);
    if (!juce::JUCEApplicationBase::isStandaloneApp() || binding.target != Vantor::MidiBinding::tapTempo)
        return;
    // Taken at once on the calling thread; the message thread's timer feeds the detector.
    queueTapTempo (Vantor::TapTempoDetector::currentTimeMillis());
}

//==============================================================================
// Block processing

void CRVSonmoraAFAudioProcessor::checkOutput (float* const* channels, int numChannels, int numSamples) noexcept
{
    bool broken = false;
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = channels[c];
        // One sum tests the whole channel, because a NaN or an infinity in any sample keeps the
        // sum from being finite. Finite samples whose sum overflows also count as broken; they
        // stay as they are, but the state is reset.
        float sum = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            sum += x[i];
        if (std::isfinite (sum))
            continue;
        broken = true;
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite (x[i]))
                x[i] = 0.0f;
    }
    // The modules may hold the bad value in their own memory, so silencing the samples is not
    // enough; without a reset it could come back in the next block.
    if (broken)
        resetState();
}

void CRVSonmoraAFAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedValueSetter<bool> audioThread (inAudioCallback, true);
    const int n = buffer.getNumSamples();

    // A block that a host runs beside a state change (without the callback lock) stays silent.
    if (isSuspended())
    {
        buffer.clear();
        return;
    }
    // Placed after the suspension test: a silent block touches no module that another thread may
    // be changing.
    takePendingResets();

    usageReporter.reportBlock (getSampleRate(), n);

    // Before the processing, so that values set by this block's MIDI can already count in it.
    applyMidiBindings (midi);

    if (getPlayHead() != nullptr)
        if (auto* sync = getParameters()[delayBpmSync]; sync != nullptr && sync->getValue() >= 0.5f)
        {
            // The tempo is read before and after the update, and the delays hear of it here only
            // when it moved; a NaN on either side counts as a change.
            const double before = getHostPosition().bpm;
            const double after = updateHostPosition().bpm;
            if (after != before || std::isnan (after) || std::isnan (before))
                for (auto* delay : {&delayL, &delayR, &delayStereo})
                    delay->setTempo ((float)after);
        }

    const int numOutputs = getTotalNumOutputChannels();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;
    float* x = buffer.getWritePointer (0);
    float* y = numOutputs >= 2 && buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;
    // A host may hand a longer block than it announced: the scratch buffers bound each section.
    const int section = std::max (1, (int)scratchBuffers.getCapacity());
    // The lower bound of 1 on the section keeps this loop moving when the buffers have no
    // capacity. With a capacity of 512, a block of 1200 runs as 512, 512 and 176.
    for (int start = 0; start < n; start += section)
        processSection (x + start, y != nullptr ? y + start : nullptr, numOutputs, std::min (section, n - start));
}

// Processes one section in place through the path chosen by the routing mode. The modes and gains
// are loaded once at the top, so a change of these from another thread takes effect at the next
// section and not in the middle of one.
void CRVSonmoraAFAudioProcessor::processSection (float* x, float* y, int numOutputs, int n) noexcept
{
    const int mode = routingMode.load();
    const bool stereoOut = y != nullptr;
    const bool dual = dualMode.load();
    // The blend favours chain A towards 1 and chain B towards 0, and a solo on one chain silences
    // the other. With both level controls at 0.5 and a blend of 0.25, gA is 0.25 and gB is 0.75.
    const float gA = chainALevel.load() * chainBlend.load() * (1.0f - chainBSolo.load());
    const float gB = chainBLevel.load() * (1.0f - chainBlend.load()) * (1.0f - chainASolo.load());
    const float outGain = outputGain.load();
    const float inGain = inputGain.load();

    // In the stereo dual path b0 and b2 carry chain A, b1 and b3 chain B, left before right; the
    // single-channel front keeps the input for its meter in b2 instead.
    float* b0 = scratchBuffers.getBuffer (0);
    float* b1 = scratchBuffers.getBuffer (1);
    float* b2 = scratchBuffers.getBuffer (2);
    float* b3 = scratchBuffers.getBuffer (3);

    // Everything from the input to the end of the cabinets on one channel. Only x is read, so a
    // right input has no part in modes 0 and 1.
    auto monoFront = [&]
    {
        inputHold.processBlock (x, n);
        multiply (x, inGain, n);
        // The input meter reads this block beside the output meter at the end (b2 is free in the
        // single-channel front): the two followers' recursions then overlap.
        juce::FloatVectorOperations::copy (b2, x, n);
        // The right meter has no signal of its own here and would otherwise keep its last reading.
        inputMeterR.reset();
        tuner.processMono (x, x, n);
        noiseGateL.processMono (x, x, n);
        delayL.processMono (x, x, n);
        reverbL.processMono (x, x, n);
        if (!dual)
        {
            oversamplerA.processMono (x, x, n);
            cabSimulatorA.processMono (x, x, n);
        }
        else
        {
            // Both chains start from the same x, so each needs its own output buffer; x is written
            // only when both amplifiers have read it.
            oversamplerA.processMono (x, b0, n);
            oversamplerB.processMono (x, b1, n);
            cabSimulatorA.processMono (b0, x, n);
            cabSimulatorB.processMono (b1, b1, n);
            multiply (x, gA, n);
            multiply (b1, gB, n);
            juce::FloatVectorOperations::add (x, b1, n);
        }
    };

    // The stages after the cabinets: post effects, equaliser, output gain, meters. checkOutput
    // comes last, since it judges what leaves the processor.
    auto monoBack = [&]
    {
        delayStereo.processMono (x, x, n);
        reverbStereo.processMono (x, x, n);
        equalizerL.processMono (x, x, n);
        multiply (x, outGain, n);
        Vantor::PeakDetector<float>::analyseBlocks (inputMeterL, b2, outputMeterL, x, n);
        outputMeterR.setValue (outputMeterL.envelope);
        float* channels[] = {x};
        checkOutput (channels, 1, n);
    };

    // Mode 0 and a missing right channel take the mono path whatever else is set; a second output
    // then gets a copy.
    if (numOutputs == 1 || mode == 0 || !stereoOut)
    {
        monoFront();
        monoBack();
        if (numOutputs == 2 && y != nullptr)
            juce::FloatVectorOperations::copy (y, x, n);
        return;
    }

    if (mode == 1)
    {
        monoFront();
        // The first active post effect makes two channels out of one. An active delay does it and
        // the reverb works in stereo; otherwise the reverb gets the mono signal.
        if (delayStereo.getState() == ProcessingMode::Active)
        {
            delayStereo.processMonoToStereo (x, x, y, n);
            reverbStereo.processStereo (x, y, x, y, n);
        }
        else
            reverbStereo.processMonoToStereo (x, x, y, n);
        equalizerL.processMono (x, x, n);
        equalizerR.processMono (y, y, n);
        multiply (x, outGain, n);
        multiply (y, outGain, n);
        Vantor::PeakDetector<float>::analyseBlocks (inputMeterL, b2, outputMeterL, x, n);
        outputMeterR.analyseBlock (y, n);
        float* channels[] = {x, y};
        checkOutput (channels, 2, n);
        return;
    }

    // Stereo
    inputHold.processBlock (x, n);
    multiply (x, inGain, n);
    multiply (y, inGain, n);
    Vantor::PeakDetector<float>::analyseBlocks (inputMeterL, x, inputMeterR, y, n);
    tuner.processStereo (x, y, x, y, n);
    noiseGateL.processMono (x, x, n);
    noiseGateR.processMono (y, y, n);
    delayL.processMono (x, x, n);
    delayR.processMono (y, y, n);
    reverbL.processMono (x, x, n);
    reverbR.processMono (y, y, n);
    if (!dual)
    {
        oversamplerA.processStereo (x, y, x, y, n);
        cabSimulatorA.processStereo (x, y, x, y, n);
    }
    else
    {
        // The amplifiers write to four buffers, because chain B still needs x and y after chain A
        // has run.
        oversamplerA.processStereo (x, y, b0, b2, n);
        oversamplerB.processStereo (x, y, b1, b3, n);
        cabSimulatorA.processStereo (b0, b2, x, y, n);
        cabSimulatorB.processStereo (b1, b3, b1, b3, n);
        // Weighted and added after the cabinets, so the post effects, equaliser and output gain
        // work on the sum of both chains.
        multiply (x, gA, n);
        multiply (y, gA, n);
        multiply (b1, gB, n);
        multiply (b3, gB, n);
        juce::FloatVectorOperations::add (x, b1, n);
        juce::FloatVectorOperations::add (y, b3, n);
    }
    delayStereo.processStereo (x, y, x, y, n);
    reverbStereo.processStereo (x, y, x, y, n);
    equalizerL.processMono (x, x, n);
    equalizerR.processMono (y, y, n);
    multiply (x, outGain, n);
    multiply (y, outGain, n);
    Vantor::PeakDetector<float>::analyseBlocks (outputMeterL, x, outputMeterR, y, n);
    float* channels[] = {x, y};
    checkOutput (channels, 2, n);
}

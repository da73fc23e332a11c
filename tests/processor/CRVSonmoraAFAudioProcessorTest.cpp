#include "processor/PluginProcessor.h"
#include "core/JSON.h"
#include "gui/RigloftLookAndFeel.h"
#include "processor/StandaloneBasicAudioPlayHead.h"
#include "tests/processor/ProcessorTestEnvironment.h"
#include "tests/support/AllocationCounter.h"
#include "tools/testphrase/TestPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Vantor::ProcessingMode;
using Vantor::String;
using Vantor::Variant;

namespace
{
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new VantorTest::ProcessorEnvironment);

using Processor = CRVSonmoraAFAudioProcessor;

class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<Processor>();
        // One chain, no solo, unity levels: the tests change from here what they look at.
        for (auto [index, value] : {std::pair{5, 0.0f}, {16, 0.0f}, {216, 0.0f}, {217, 0.5f}, {218, 0.5f}, {219, 0.0f}, {220, 0.0f},
                                    {221, 0.5f}, {236, 0.5f}})
            set (index, value);
    }
    void TearDown() override { processor.reset(); }

    // Through the host parameter, as the editor, MIDI and automation do.
    void set (int index, float value) { processor->getParameters()[index]->setValueNotifyingHost (value); }

    void prepare (double rate, int block, int inputs, int outputs)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (outputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        ASSERT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        this->rate = rate;
        this->block = block;
    }

    // Blocks of the test sine through processBlock as a host wrapper runs it (under the callback lock).
    juce::AudioBuffer<float> run (int blocks)
    {
        juce::AudioBuffer<float> buffer (std::max (2, processor->getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            VantorTest::fillSine (buffer, phase, rate);
            const juce::ScopedLock lock (processor->getCallbackLock());
            processor->processBlock (buffer, midi);
        }
        return buffer;
    }

    AmpSimulator& amp (bool chainB, int channel)
    {
        auto& oversampler = chainB ? processor->oversamplerB : processor->oversamplerA;
        return *static_cast<AmpSimulator*> (oversampler.getProcessor (channel));
    }

    std::unique_ptr<Processor> processor;
    double rate = 44100.0;
    int block = 256;
    double phase = 0.0;
};

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

TEST_F (ProcessorTest, HasTheProductsParametersAndDescriptor)
{
    EXPECT_EQ (processor->getParameters().size(), 287);
    EXPECT_EQ (processor->getDescriptor()->getVersionNumber(), 2000);
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getProgramName (0), juce::String ("Default"));
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_EQ (processor->legacyCabinetNames.size(), 100);
}

TEST (ProcessorRates, OversamplingFactorFollowsTheRateAsAPowerOfTwo)
{
    struct Case
    {
        double rate;
        int asked;
        int used;
    };
    // 6 at 32 kHz and 3 at 64 kHz are not powers of two: the stages double, so they run at 8 and 4.
    const Case cases[] = {{44100, 4, 4}, {48000, 4, 4}, {88200, 2, 2}, {96000, 2, 2}, {192000, 1, 1},
                          {22050, 8, 8}, {11025, 16, 8}, {32000, 6, 8}, {64000, 3, 4}};
    Processor processor;
    for (const auto& c : cases)
    {
        EXPECT_EQ (Processor::oversamplingFactorFor ((float)c.rate), c.asked) << c.rate;
        processor.prepareToPlay (c.rate, 256);
        EXPECT_EQ (processor.oversamplerA.getOversamplingFactor(), c.used) << c.rate;
        EXPECT_EQ (processor.oversamplerB.getOversamplingFactor(), c.used) << c.rate;
        EXPECT_FLOAT_EQ (processor.oversamplerA.getProcessor (1)->getSampleRate(), (float)(c.rate * c.used)) << c.rate;
    }
}

TEST_F (ProcessorTest, MetersKeepTheirReleaseTimeAtEveryRate)
{
    for (double r : {44100.0, 96000.0})
    {
        processor->prepareToPlay (r, 256);
        for (auto* meter : {&processor->inputMeterL, &processor->outputMeterR})
        {
            EXPECT_FLOAT_EQ (meter->timeMs, 200.0f);
            EXPECT_FLOAT_EQ (meter->coefficient, Vantor::PeakDetector<float>::coefficientFor ((float)r, 200.0f)) << r;
        }
    }
}

TEST_F (ProcessorTest, PrepareBlockSizeOnlyGrowsTheScratchBuffers)
{
    processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor->scratchBuffers.getCapacity(), 512);
    EXPECT_EQ (processor->scratchBuffers.getSize(), 256);
    processor->prepareToPlay (44100.0, 1024);
    EXPECT_EQ (processor->scratchBuffers.getCapacity(), 1024);
    processor->prepareToPlay (44100.0, 128);
    EXPECT_EQ (processor->scratchBuffers.getCapacity(), 1024);
    EXPECT_EQ (processor->scratchBuffers.getSize(), 128);
}

// One change of one parameter, and where it must land.
struct RoutingCase
{
    int index;
    float value;
    std::function<float (Processor&)> read;
    float expected;
};

TEST_F (ProcessorTest, ParameterChangesReachTheirModules)
{
    auto ampParameter = [] (bool b, int ch, int m)
    {
        return [=] (Processor& p)
        { return static_cast<AmpSimulator*> ((b ? p.oversamplerB : p.oversamplerA).getProcessor (ch))->getParameterValue (m); };
    };
    const std::vector<RoutingCase> cases = {
        {1, 0.25f, [] (Processor& p) { return p.tuner.getParameterValue (0); }, 0.25f},
        {6, 0.25f, [] (Processor& p) { return p.delayL.getParameterValue (1); }, 0.25f},
        {6, 0.3f, [] (Processor& p) { return p.delayStereo.getParameterValue (1); }, 0.3f},
        {10, 0.25f, [] (Processor& p) { return p.delayR.getParameterValue (6); }, 0.25f},
        {14, 0.75f, [] (Processor& p) { return p.delayStereo.getParameterValue (12); }, 0.75f},
        {17, 0.25f, [] (Processor& p) { return p.reverbL.getParameterValue (2); }, 0.25f},
        {19, 0.75f, [] (Processor& p) { return p.reverbStereo.getParameterValue (9); }, 0.75f},
        {23, 0.75f, [] (Processor& p) { return p.reverbR.getParameterValue (14); }, 0.75f},
        {33, 0.25f, ampParameter (true, 1, 8), 0.25f},
        {33, 0.3f, ampParameter (false, 0, 8), 0.3f},
        {27, 0.25f, ampParameter (false, 1, 4), 0.25f},
        {40, 0.25f, ampParameter (false, 0, 23), 0.25f},
        {124, 0.75f, ampParameter (false, 1, 107), 0.75f},
        {125, 0.25f, ampParameter (true, 0, 21), 0.25f},
        {211, 0.75f, ampParameter (true, 1, 107), 0.75f},
        {279, 0.75f, ampParameter (true, 0, 13), 0.75f},
        {286, 0.25f, ampParameter (false, 1, 20), 0.25f},
        {237, 0.75f, [] (Processor& p) { return p.cabSimulatorA.getParameterValue (2); }, 0.75f},
        {252, 0.25f, [] (Processor& p) { return p.cabSimulatorA.getParameterValue (10); }, 0.25f},
        {264, 0.25f, [] (Processor& p) { return p.cabSimulatorA.getParameterValue (20); }, 0.25f},
        {250, 0.75f, [] (Processor& p) { return p.cabSimulatorB.getParameterValue (8); }, 0.75f},
        {276, 0.25f, [] (Processor& p) { return p.cabSimulatorB.getParameterValue (21); }, 0.25f},
        {225, 0.25f, [] (Processor& p) { return p.equalizerL.parameters[3].value; }, 0.25f},
        {227, 0.75f, [] (Processor& p) { return p.equalizerR.parameters[5].value; }, 0.75f},
        {234, 0.25f, [] (Processor& p) { return p.equalizerR.parameters[12].value; }, 0.25f},
        {3, 0.25f, [] (Processor& p) { return p.noiseGateR.getParameterValue (1); }, 0.25f},
        {3, 0.001f, [] (Processor& p) { return p.noiseGateL.getParameterValue (0); }, 1.0f},
        {3, 0.0f, [] (Processor& p) { return p.noiseGateR.getParameterValue (0); }, 0.0f},
        {216, 0.75f, [] (Processor& p) { return p.dualMode.load() ? 1.0f : 0.0f; }, 1.0f},
        {216, 0.25f, [] (Processor& p) { return p.dualMode.load() ? 1.0f : 0.0f; }, 0.0f},
        {217, 1.0f, [] (Processor& p) { return p.chainALevel.load(); }, 2.0f},
        {218, 0.25f, [] (Processor& p) { return p.chainBLevel.load(); }, 0.5f},
        {219, 0.75f, [] (Processor& p) { return p.chainASolo.load(); }, 1.0f},
        {220, 0.25f, [] (Processor& p) { return p.chainBSolo.load(); }, 0.0f},
        {221, 0.3f, [] (Processor& p) { return p.chainBlend.load(); }, 0.3f},
        {236, 0.0f, [] (Processor& p) { return p.outputGain.load(); }, 0.0f},
        {236, 0.75f, [] (Processor& p) { return p.outputGain.load(); }, 1.5f},
    };
    for (const auto& c : cases)
    {
        set (c.index, c.value);
        EXPECT_FLOAT_EQ (c.read (*processor), c.expected) << "parameter " << c.index << " = " << c.value;
    }
    // Chain B's amplifiers did not take chain A's knob.
    set (40, 0.125f);
    EXPECT_NE (amp (true, 0).getParameterValue (23), 0.125f);
}

// No parameter hook allocates: not the delays' wider time range, not a model switch, not a cabinet
// slot's source switch at a rate its new source never played (the locks are off here: a locked
// amplifier loads its cabinet).
TEST_F (ProcessorTest, NoParameterChangeAllocates)
{
    prepare (48000.0, 256, 2, 2);
    processor->setProgramMetadata ("AmpCabinetALocked", Variant (false));
    processor->setProgramMetadata ("AmpCabinetBLocked", Variant (false));
    for (int index = 0; index < 287; ++index)
        for (float value : {0.0f, 0.9f, 0.35f})
        {
            SCOPED_TRACE (index);
            EXPECT_NO_ALLOCATION (set (index, value));
        }
    auto out = run (2);
    EXPECT_TRUE (allFinite (out));
}

// A VST3 host applies automation on its audio thread before it runs the block: a cabinet slot's
// source switch from there (neither the message thread nor inside a block) allocates nothing and
// takes effect at once.
TEST_F (ProcessorTest, ACabinetSourceSwitchOnAHostsAudioThreadAllocatesNothing)
{
    prepare (96000.0, 512, 2, 2);
    run (1);
    std::thread host ([this]
    {
        for (int index : {213, 255, 215, 265})
            for (float value : {1.0f, 0.0f, 1.0f})
            {
                SCOPED_TRACE (index);
                EXPECT_NO_ALLOCATION (set (index, value));
            }
    });
    host.join();
    EXPECT_EQ (processor->cabSimulatorA.getMerger (0).getProcessor (0), &processor->cabSimulatorA.getExternalCabinet (0, 0));
    EXPECT_EQ (processor->cabSimulatorB.getMerger (1).getProcessor (1), &processor->cabSimulatorB.getExternalCabinet (1, 1));
    EXPECT_EQ (processor->cabSimulatorA.getExternalCabinet (0, 0).getSampleRate(), 96000.0f);
    auto out = run (2);
    EXPECT_TRUE (allFinite (out));
}

// A MIDI binding that switches a cabinet slot's source inside a block: the block allocates nothing
// and makes the switch itself.
TEST_F (ProcessorTest, ACabinetSourceSwitchFromABlockAllocatesNothing)
{
    prepare (48000.0, 256, 1, 1);
    const auto bindings = Vantor::JSON::parse (String ("{ \"CC\" : [ { \"9\" : \"Cab A Model\", \"Min\" : 0, \"Max\" : 1 } ] }"));
    processor->getMidiLearnHandler()->readBindings (bindings, false);
    VantorTest::pumpMessages (50);
    run (2);
    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 9, 127), 0);
    EXPECT_NO_ALLOCATION (processor->processBlock (buffer, midi));
    EXPECT_EQ (processor->cabSimulatorA.getParameterValue (CabSimulator::CabModel), 1.0f);
    EXPECT_EQ (processor->cabSimulatorA.getMerger (0).getProcessor (0), &processor->cabSimulatorA.getExternalCabinet (0, 0));
    VantorTest::pumpMessages (100);
    EXPECT_EQ (processor->getParameters()[213]->getValue(), 1.0f);
}

TEST_F (ProcessorTest, StoredOnlyParametersChangeNoModule)
{
    const float gain = processor->inputGain.load();
    const int routing = processor->routingMode.load();
    for (int index : {0, 2, 235})
        set (index, 0.875f);
    EXPECT_EQ (processor->inputGain.load(), gain);
    EXPECT_EQ (processor->routingMode.load(), routing);
    EXPECT_NE (processor->noiseGateL.getParameterValue (0), 0.875f);
}

TEST_F (ProcessorTest, DelayAndReverbRunWhereTheirPositionPutsThem)
{
    struct Effect
    {
        int status, position;
        Vantor::AudioProcessor *left, *right, *post;
    };
    const Effect effects[] = {{5, 15, &processor->delayL, &processor->delayR, &processor->delayStereo},
                              {16, 24, &processor->reverbL, &processor->reverbR, &processor->reverbStereo}};
    for (const auto& e : effects)
    {
        set (e.status, 0.0f);
        set (e.position, 1.0f);
        set (e.status, 1.0f);
        EXPECT_EQ (e.post->getState(), ProcessingMode::Active);
        EXPECT_EQ (e.left->getState(), ProcessingMode::Bypass);
        EXPECT_EQ (e.right->getState(), ProcessingMode::Bypass);

        set (e.position, 0.25f); // moved while on
        EXPECT_EQ (e.left->getState(), ProcessingMode::Active);
        EXPECT_EQ (e.right->getState(), ProcessingMode::Active);
        EXPECT_EQ (e.post->getState(), ProcessingMode::Bypass);

        set (e.status, 0.0f);
        set (e.position, 0.75f); // moved while off
        for (auto* m : {e.left, e.right, e.post})
            EXPECT_EQ (m->getState(), ProcessingMode::Bypass);
    }
}

TEST_F (ProcessorTest, StompsSwitchBypassesEveryPedalAtOnce)
{
    set (4, 0.0f);
    for (Vantor::AudioProcessor* m : std::initializer_list<Vantor::AudioProcessor*>{
             &processor->delayL, &processor->delayStereo, &processor->reverbR, &processor->reverbStereo})
        EXPECT_EQ (m->getMode(), ProcessingMode::Bypass);
    EXPECT_EQ (amp (false, 0).getOverdrive().getMode(), ProcessingMode::Bypass);
    EXPECT_EQ (amp (true, 1).getOverdrive().getMode(), ProcessingMode::Bypass);
    set (4, 1.0f);
    EXPECT_EQ (processor->delayL.getMode(), ProcessingMode::Active);
    EXPECT_EQ (amp (true, 1).getOverdrive().getMode(), ProcessingMode::Active);
}

// The cabinet comes a timer tick later: a parameter's listener never loads one.
TEST_F (ProcessorTest, ALockedAmplifierBringsItsCabinet)
{
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetALocked", Variant (true)).success);
    struct Case
    {
        float model;
        const char* cabinet;
    };
    for (const Case& c : {Case{0.5f, "Cab 4"}, Case{0.9f, "Cab 1"}, Case{1.0f, "Cab 1"}, Case{0.2f, "Cab 2"}})
    {
        set (28, c.model);
        VantorTest::pumpMessages (100);
        EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (cabSimulatorInternalCabinetKey).getString(),
                   String (c.cabinet))
            << c.model;
        EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (cabSimulatorInternalCabinet2Key).getString(),
                   String (c.cabinet));
        EXPECT_EQ (processor->cabSimulatorA.getParameterValue (CabSimulator::CabModel), 0.0f);
    }
    // Unlocked, chain B's amplifier leaves its cabinet alone.
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetBLocked", Variant (false)).success);
    const String before = processor->cabSimulatorB.getMetadataValue (cabSimulatorInternalCabinetKey).getString();
    set (30, 0.55f);
    VantorTest::pumpMessages (100);
    EXPECT_EQ (processor->cabSimulatorB.getMetadataValue (cabSimulatorInternalCabinetKey).getString(), before);
}

TEST_F (ProcessorTest, ACabinetAskedForOffTheMessageThreadIsLoadedByTheMessageThread)
{
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetALocked", Variant (true)).success);
    set (28, 0.0f);
    std::thread host ([this] { set (28, 0.5f); });
    host.join();
    VantorTest::pumpMessages (200);
    EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (cabSimulatorInternalCabinetKey).getString(), String ("Cab 4"));
}

// The footers' sync writes its own pairing (the sixth model "Cab 6") right after the model change:
// the timer's load of the processor's pairing, asked for earlier, must not replace it.
TEST_F (ProcessorTest, ACabinetWrittenAfterALockedAmplifierChangeStands)
{
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetALocked", Variant (true)).success);
    set (28, 0.95f);
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("InternalCabinetA", Variant ("Cab 6")).success);
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("InternalCabinetA2", Variant ("Cab 6")).success);
    VantorTest::pumpMessages (100);
    for (const char* key : {cabSimulatorInternalCabinetKey, cabSimulatorInternalCabinet2Key})
        EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (key).getString(), String ("Cab 6")) << key;
    // Only the slot written stands; the other takes the pairing.
    set (28, 0.5f);
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("InternalCabinetA2", Variant ("Cab 2")).success);
    VantorTest::pumpMessages (100);
    EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (cabSimulatorInternalCabinetKey).getString(), String ("Cab 4"));
    EXPECT_EQ (processor->cabSimulatorA.getMetadataValue (cabSimulatorInternalCabinet2Key).getString(), String ("Cab 2"));
}

TEST_F (ProcessorTest, LockingAChainPairsItsCabinetWithTheAmplifier)
{
    set (30, 0.5f);
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetBLocked", Variant (false)).success);
    ASSERT_TRUE (processor->setProgramMetadata ("InternalCabinetB", Variant ("Cab 9")).success);
    set (215, 1.0f);
    ASSERT_TRUE (processor->setProgramMetadata ("AmpCabinetBLocked", Variant (true)).success);
    EXPECT_EQ (processor->getProgramMetadata ("InternalCabinetB").getString(), String ("Cab 4"));
    EXPECT_EQ (processor->getProgramMetadata ("InternalCabinetB2").getString(), String ("Cab 4"));
    EXPECT_EQ (processor->getParameters()[215]->getValue(), 0.0f);
    EXPECT_EQ (processor->cabSimulatorB.getMetadataValue (cabSimulatorInternalCabinetKey).getString(), String ("Cab 4"));
}

struct ValidationCase
{
    const char* key;
    Variant value;
    bool success;
    const char* message;
};

TEST_F (ProcessorTest, MetadataIsValidatedBeforeItIsTaken)
{
    const ValidationCase cases[] = {
        {"InternalCabinetA", Variant (true), false, "CabA1Model metadata value must be a string or null"},
        {"InternalCabinetA2", Variant (1), false, "CabA2Model metadata value must be a string or null"},
        {"InternalCabinetB", Variant (2.5), false, "CabB1Model metadata value must be a string or null"},
        {"InternalCabinetB2", Variant (false), false, "CabB2Model metadata value must be a string or null"},
        {"InternalCabinetA", Variant ("Cab 200"), false, "Cabinet named 'Cab 200' does not exist"},
        {"InternalCabinetB", Variant ("Cab 12"), true, "OK"},
        {"IRPathA", Variant ("/nonexistent/cabinet.wav"), false, "File: /nonexistent/cabinet.wav does not exist"},
        {"CabsALinkDistance", Variant ("yes"), false, "CabsALinkDistance metadata value must be a boolean value"},
        {"CabsBLinkLPF", Variant (1), false, "CabsBLinkLPF metadata value must be a boolean value"},
        {"CabsBLinkHPF", Variant (true), true, "OK"},
        {"Preset BPM", Variant ("fast"), false, "PresetBPM metadata value must be a numeric value"},
        {"Preset BPM", Variant (140), true, "OK"},
        {"Routing", Variant ("Stereo"), true, "OK"},
        {"MIDI Bindings", Variant::getNull(), true, "OK"},
        {"AmpCabinetALocked", Variant (7), true, "OK"},
    };
    for (const auto& c : cases)
    {
        const auto result = processor->validateMetadata (c.key, c.value);
        EXPECT_EQ (result.success, c.success) << c.key;
        EXPECT_EQ (juce::String (result.message.toUTF8()), juce::String (c.message)) << c.key;
    }
    // A refused value is neither applied nor stored.
    const String before = processor->getProgramMetadata ("InternalCabinetA").getString();
    const auto refused = processor->setProgramMetadata ("InternalCabinetA", Variant ("Cab 200"));
    EXPECT_FALSE (refused.success);
    EXPECT_EQ (processor->getProgramMetadata ("InternalCabinetA").getString(), before);
}

TEST_F (ProcessorTest, RoutingFollowsTheProgramUnlessLocked)
{
    struct Case
    {
        const char* text;
        int mode;
    };
    for (const Case& c : {Case{"Stereo", 2}, Case{"Mono/Stereo", 1}, Case{"stereo", 0}, Case{"Mono", 0}})
    {
        ASSERT_TRUE (processor->setProgramMetadata ("Routing", Variant (c.text)).success);
        EXPECT_EQ (processor->routingMode.load(), c.mode) << c.text;
    }
    processor->setProgramMetadata ("Routing", Variant ("Stereo"));
    processor->setProgramMetadata ("Routing", Variant (""));
    EXPECT_EQ (processor->routingMode.load(), 2);

    processor->setSessionMetadata ("RoutingLocked", Variant ("Mono/Stereo"));
    EXPECT_EQ (processor->routingMode.load(), 1);
    const auto locked = processor->setProgramMetadata ("Routing", Variant ("Mono"));
    EXPECT_FALSE (locked.success);
    EXPECT_EQ (juce::String (locked.message.toUTF8()), "Routing Locked");
    EXPECT_EQ (processor->routingMode.load(), 1);
    processor->setSessionMetadata ("RoutingLocked", Variant::getNull());
    EXPECT_EQ (processor->routingMode.load(), 1);
}

TEST_F (ProcessorTest, SessionValuesSetTheInputGainAndTheTuner)
{
    EXPECT_FLOAT_EQ (processor->inputGain.load(), 2.0f);
    processor->setSessionMetadata ("InputLevel", Variant (0.0));
    EXPECT_NEAR (processor->inputGain.load(), 2.0 * std::pow (10.0, -0.6), 1e-5);
    processor->setSessionMetadata ("InputLevel", Variant (1));
    EXPECT_NEAR (processor->inputGain.load(), 2.0 * std::pow (10.0, 0.6), 1e-4);
    processor->setSessionMetadata ("InputLevel", Variant ("loud"));
    EXPECT_NEAR (processor->inputGain.load(), 2.0 * std::pow (10.0, 0.6), 1e-4);
    processor->setSessionMetadata ("TunerSensitivity", Variant (0.25));
    EXPECT_FLOAT_EQ (processor->tuner.getParameterValue (Vantor::GuitarTuner::Sensitivity), 0.25f);
}

TEST_F (ProcessorTest, PresetTempoMovesNothingInThePlugIn)
{
    ASSERT_TRUE (processor->setProgramMetadata ("Preset BPM", Variant (1000)).success);
    EXPECT_EQ (Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance().getTempo(), 120.0);
}

// The standalone program for a test's life: JUCE's application factory is set, the play head is
// the standalone one (at 120 BPM, as it is left).
class StandaloneProgram
{
public:
    StandaloneProgram() { juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; }; }
    ~StandaloneProgram()
    {
        juce::JUCEApplicationBase::createInstance = nullptr;
        Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance().setTempo (120.0);
    }
};

// Tap times far apart between the tests: the process-wide detector starts every test with a gap.
std::int64_t freshTapSeries()
{
    static std::int64_t base = 1000000000000; // long before any wall-clock tap
    base += 1000000;
    return base;
}

double presetTempo (Processor& p)
{
    return p.getProgramMetadata ("Preset BPM").getDouble();
}

// Taps reach the standalone program's tempo through "Preset BPM": a complete series of three taps
// within 3000 ms of each other sets 60000 / the average interval, limited to 2..960 BPM.
TEST (ProcessorTapTempo, TapSeriesSetTheStandaloneTempo)
{
    const StandaloneProgram standalone;
    Processor processor;
    auto& head = Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance();
    ASSERT_EQ (processor.getPlayHead(), &head);
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> offsets;
        double tempo; // 0: unchanged
    } cases[] = {
        {"two taps", {0, 500}, 0.0},
        {"three taps", {0, 500, 1000}, 120.0},
        {"uneven", {0, 400, 1000}, 120.0},
        {"a fourth tap averages the last two intervals", {0, 500, 1000, 1250}, 60000.0 / 375.0},
        {"slowest", {0, 3000, 6000}, 20.0},
        {"a gap too long", {0, 500, 3501}, 0.0},
        {"a gap too long, then a new series", {0, 3001, 3501, 4001}, 120.0},
        {"a gap too long first", {0, 3001, 3601}, 0.0},
        {"fastest", {0, 10, 20}, 960.0},
        {"all at once", {0, 0, 0}, 960.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setProgramMetadata ("Preset BPM", Variant (100.0));
        const std::int64_t start = freshTapSeries();
        for (auto offset : c.offsets)
            processor.queueTapTempo (start + offset);
        VantorTest::pumpMessages (60);
        const double expected = c.tempo == 0.0 ? 100.0 : c.tempo;
        EXPECT_DOUBLE_EQ (presetTempo (processor), expected);
        EXPECT_DOUBLE_EQ (head.getTempo(), expected);
    }
}

// A "Tap Tempo" binding: the block takes the time and queues the tap without allocating; three
// taps in one block make a complete series at the highest tempo. In the plug-in the binding moves
// no tempo.
TEST (ProcessorTapTempo, ATapBindingActsInTheStandaloneProgramOnly)
{
    for (bool isStandalone : {true, false})
    {
        SCOPED_TRACE (isStandalone ? "standalone" : "plug-in");
        std::optional<StandaloneProgram> standalone;
        if (isStandalone)
            standalone.emplace();
        Processor processor;
        processor.setRateAndBufferSizeDetails (44100.0, 256);
        processor.prepareToPlay (44100.0, 256);
        const auto bindings = Vantor::JSON::parse (String ("{ \"CC\" : [ { \"20\" : \"Tap Tempo\", \"Min\" : 0, \"Max\" : 1 } ] }"));
        processor.getMidiLearnHandler()->readBindings (bindings, true);
        processor.queueTapTempo (freshTapSeries()); // an old tap, long before
        VantorTest::pumpMessages (50);
        const double before = presetTempo (processor);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        for (int i = 0; i < 3; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, i % 2 == 0 ? 127 : 0), i);
        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi); // the first block may arm what it uses
            buffer.clear();
            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
            EXPECT_NO_ALLOCATION (processor.processBlock (buffer, midi));
        }
        VantorTest::pumpMessages (100);
        if (isStandalone)
        {
            EXPECT_DOUBLE_EQ (presetTempo (processor), 960.0);
            EXPECT_DOUBLE_EQ (Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance().getTempo(), 960.0);
        }
        else
        {
            EXPECT_EQ (processor.getPlayHead(), nullptr);
            EXPECT_DOUBLE_EQ (presetTempo (processor), before);
            EXPECT_DOUBLE_EQ (Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance().getTempo(), 120.0);
        }
    }
}

// Takes a processor's usage records into fixed storage; refuses those beyond `accepted`, as a full
// queue does.
class RecordingUsageHandler : public IPluginProcReportHandler
{
public:
    static constexpr int capacity = 16;
    explicit RecordingUsageHandler (int acceptedRecords = capacity) : accepted (acceptedRecords) {}
    bool enqueueReport (ReportProducer& producer, const PluginProcReport& record) noexcept override
    {
        ++offered;
        lastProducer = &producer;
        if (count >= accepted || count >= capacity)
            return false;
        records[count++] = record;
        return true;
    }
    std::uint32_t nextInstanceId() override { return 4711; }
    std::unique_ptr<ReportProducer> makeProducer() override { return std::make_unique<ReportProducer>(); }

    PluginProcReport records[capacity];
    int count = 0, offered = 0, accepted;
    const ReportProducer* lastProducer = nullptr;
};

void runBlocks (Processor& p, juce::AudioBuffer<float>& buffer, double& phase, int blocks)
{
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        VantorTest::fillSine (buffer, phase, p.getSampleRate());
        const juce::ScopedLock lock (p.getCallbackLock());
        p.processBlock (buffer, midi);
    }
}

// One record per block, as the block found it: the rate in whole hertz (truncated), the block's
// length, the instance id the handler gave at construction and the wall-clock time; handing it over
// allocates nothing.
TEST (ProcessorUsage, EveryBlockSendsOneRecordWithItsRateLengthInstanceAndTime)
{
    auto handler = std::make_shared<RecordingUsageHandler>();
    Processor processor (handler);
    EXPECT_EQ (processor.usageReporter.getInstanceId(), 4711u);
    processor.setRateAndBufferSizeDetails (44100.9, 256);
    processor.prepareToPlay (44100.9, 256);
    juce::AudioBuffer<float> first (2, 256), shorter (2, 100), single (2, 1);
    double phase = 0.0;
    runBlocks (processor, first, phase, 1);
    ASSERT_EQ (handler->count, 1);

    const std::int64_t before = juce::Time::currentTimeMillis();
    juce::MidiBuffer midi;
    for (auto* buffer : {&first, &shorter, &single})
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        EXPECT_NO_ALLOCATION (processor.processBlock (*buffer, midi));
    }
    const std::int64_t after = juce::Time::currentTimeMillis();
    ASSERT_EQ (handler->count, 4);
    const std::uint32_t lengths[] = {256, 256, 100, 1};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto& record = handler->records[i];
        EXPECT_EQ (record.sampleRate, 44100u);
        EXPECT_EQ (record.numSamples, lengths[i]);
        EXPECT_EQ (record.instanceId, 4711u);
        if (i > 0)
        {
            EXPECT_GE (record.timeMs, before);
            EXPECT_LE (record.timeMs, after);
        }
    }
    EXPECT_NE (handler->lastProducer, nullptr);
}

// A handler that refuses the records (its queue full) changes nothing that is heard.
TEST (ProcessorUsage, ARefusedRecordLeavesTheBlockAlone)
{
    auto refusing = std::make_shared<RecordingUsageHandler> (0);
    auto accepting = std::make_shared<RecordingUsageHandler>();
    Processor a (refusing), b (accepting);
    juce::AudioBuffer<float> x (2, 256), y (2, 256);
    double phaseA = 0.0, phaseB = 0.0;
    for (auto* p : {&a, &b})
    {
        p->setRateAndBufferSizeDetails (48000.0, 256);
        p->prepareToPlay (48000.0, 256);
    }
    for (int k = 0; k < 6; ++k)
    {
        runBlocks (a, x, phaseA, 1);
        runBlocks (b, y, phaseB, 1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (x.getSample (c, i), y.getSample (c, i)) << k;
    }
    EXPECT_EQ (refusing->offered, 6);
    EXPECT_EQ (refusing->count, 0);
    EXPECT_EQ (accepting->count, 6);
    float peak = 0.0f;
    for (int i = 0; i < 256; ++i)
        peak = std::max (peak, std::abs (x.getSample (0, i)));
    EXPECT_GT (peak, 0.001f);
}

TEST_F (ProcessorTest, AnEqualHostValueLeavesTheProgramUnmodified)
{
    auto* program = processor->getProgramBankAggregator().getCurrentBank()->getCurrentProgram();
    ASSERT_NE (program, nullptr);
    program->resetToDefaults (false); // clears the modified flag
    const float stored = program->getParameterValue (236);
    processor->parameterValueChanged (236, stored);
    EXPECT_FALSE (program->isModified());
    processor->parameterValueChanged (236, 0.125f);
    EXPECT_TRUE (program->isModified());
    EXPECT_FLOAT_EQ (program->getParameterValue (236), 0.125f);
    EXPECT_FLOAT_EQ (processor->outputGain.load(), 0.25f);
    EXPECT_FALSE (processor->presetChangedFlag.load()); // no editor
}

TEST_F (ProcessorTest, TheEditorHearsOnlyTheFirstChangeOfAnUnmodifiedProgram)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto* program = processor->getProgramBankAggregator().getCurrentBank()->getCurrentProgram();
    program->resetToDefaults (false);
    processor->presetChangedFlag = false;
    set (236, 0.25f);
    EXPECT_TRUE (processor->presetChangedFlag.load());
    processor->presetChangedFlag = false;
    set (236, 0.375f);
    EXPECT_FALSE (processor->presetChangedFlag.load());
}

TEST (ProcessorInstances, TwoProcessorsShareTheProcessWideServicesWithTheirOwnIds)
{
    Processor first, second;
    EXPECT_NE (first.usageReporter.getInstanceId(), second.usageReporter.getInstanceId());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&RigloftLookAndFeel::getInstance()));
    EXPECT_NE (&first.cabSimulatorA, &second.cabSimulatorA);
}

// Every routing, output count and chain mode, with the pedals on and off, before and after the
// amplifiers: audio comes out, and no block allocates.
TEST_F (ProcessorTest, EveryRoutingAndLayoutProcessesWithoutAllocating)
{
    struct Layout
    {
        int inputs, outputs;
    };
    for (const Layout layout : {Layout{1, 1}, Layout{1, 2}, Layout{2, 2}})
        for (const char* routing : {"Mono", "Mono/Stereo", "Stereo"})
            for (float dual : {0.0f, 1.0f})
                for (float position : {0.0f, 1.0f})
                {
                    const std::string what = std::to_string (layout.inputs) + "-" + std::to_string (layout.outputs) +
                                             " " + routing + " dual " + std::to_string (dual) + " position " +
                                             std::to_string (position);
                    prepare (48000.0, 256, layout.inputs, layout.outputs);
                    ASSERT_TRUE (processor->setProgramMetadata ("Routing", Variant (routing)).success);
                    set (216, dual);
                    set (15, position);
                    set (24, position);
                    set (5, 1.0f);
                    set (16, 1.0f);
                    set (3, 0.2f);
                    auto out = run (8);
                    EXPECT_TRUE (allFinite (out)) << what;
                    EXPECT_GT (out.getMagnitude (0, 0, block), 1.0e-4f) << what;
                    // Stereo routing of a mono input: the second channel is silent (cleared by the host).
                    if (layout.outputs == 2 && !(layout.inputs == 1 && std::string (routing) == "Stereo"))
                    {
                        EXPECT_GT (out.getMagnitude (1, 0, block), 1.0e-4f) << what;
                    }

                    juce::AudioBuffer<float> buffer (2, block);
                    VantorTest::fillSine (buffer, phase, rate);
                    juce::MidiBuffer midi;
                    EXPECT_NO_ALLOCATION (processor->processBlock (buffer, midi));
                    set (5, 0.0f);
                    set (16, 0.0f);
                    set (3, 0.0f);
                }
}

TEST_F (ProcessorTest, MonoRoutingCopiesTheOutputToTheSecondChannel)
{
    prepare (44100.0, 256, 2, 2);
    processor->setProgramMetadata ("Routing", Variant ("Mono"));
    auto out = run (4);
    for (int i = 0; i < block; ++i)
        ASSERT_EQ (out.getSample (1, i), out.getSample (0, i)) << i;
    EXPECT_EQ (processor->inputMeterR.envelope, 0.0f);
    EXPECT_EQ (processor->outputMeterR.envelope, processor->outputMeterL.envelope);
}

TEST_F (ProcessorTest, StereoInputHoldSeesTheFirstChannelOnly)
{
    prepare (44100.0, 256, 2, 2);
    processor->setProgramMetadata ("Routing", Variant ("Stereo"));
    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    buffer.setSample (0, 3, 0.25f);
    buffer.setSample (1, 5, -0.75f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor->inputHold.peak, 0.25f);
    EXPECT_GT (processor->inputMeterR.envelope, 0.0f);
}

// In the dual-chain mix, soloed chain A at level 1 and blend 1 is chain A alone, scaled by its gain.
TEST_F (ProcessorTest, DualChainMixerScalesEachChain)
{
    prepare (48000.0, 256, 1, 1);
    set (5, 0.0f);
    set (16, 0.0f);
    set (217, 0.75f); // chain A level 1.5
    set (221, 0.8f);  // blend 0.8
    run (40);         // every hand-over and cross-fade of the program done
    processor->resetProcessing();
    phase = 0.0;
    const auto single = run (6);

    processor->resetProcessing();
    phase = 0.0;
    set (216, 1.0f);
    set (219, 1.0f); // chain A solo silences chain B
    const auto dual = run (6);
    const float gA = 1.5f * 0.8f;
    for (int i = 0; i < block; i += 7)
        EXPECT_NEAR (dual.getSample (0, i), gA * single.getSample (0, i), 1.0e-5f + 1.0e-4f * std::abs (single.getSample (0, i)))
            << i;

    set (220, 1.0f); // both soloed: silence
    const auto silent = run (20); // past the equaliser's ring
    EXPECT_LT (silent.getMagnitude (0, 0, block), 1.0e-6f);
}

TEST_F (ProcessorTest, NonFiniteOutputIsCleanedAndResetsTheModules)
{
    prepare (44100.0, 256, 2, 2);
    processor->setProgramMetadata ("Routing", Variant ("Stereo"));
    run (4);
    ASSERT_GT (processor->outputMeterL.envelope, 0.0f);
    // Every stage switched off lets a NaN through to the output.
    for (int index : {1, 3, 4, 25, 27, 212, 222, 277})
        set (index, 0.0f);
    run (4);
    juce::AudioBuffer<float> buffer (2, block);
    VantorTest::fillSine (buffer, phase, rate);
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    EXPECT_NO_ALLOCATION (processor->processBlock (buffer, midi));
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_EQ (processor->outputMeterL.envelope, 0.0f);
    EXPECT_EQ (processor->inputHold.peak, 0.0f);
    const auto next = run (4);
    EXPECT_TRUE (allFinite (next));
    EXPECT_GT (next.getMagnitude (0, 0, block), 1.0e-4f);
}

class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm.load());
        return info;
    }
    std::atomic<double> bpm{90.0};
};

TEST_F (ProcessorTest, SyncedDelaysFollowTheHostTempo)
{
    FixedTempoPlayHead head;
    processor->setPlayHead (&head);
    prepare (44100.0, 256, 1, 2);
    set (8, 1.0f);
    run (1);
    EXPECT_FLOAT_EQ (processor->delayL.getTempo(), 90.0f);
    EXPECT_FLOAT_EQ (processor->delayStereo.getTempo(), 90.0f);
    set (8, 0.25f);
    head.bpm = 140.0;
    run (1);
    EXPECT_FLOAT_EQ (processor->delayR.getTempo(), 90.0f);
    set (8, 0.75f);
    run (1);
    EXPECT_FLOAT_EQ (processor->delayR.getTempo(), 140.0f);
    processor->setPlayHead (nullptr);
}

TEST_F (ProcessorTest, MidiBindingsMoveParametersFromTheBlock)
{
    prepare (44100.0, 256, 1, 1);
    auto* handler = processor->getMidiLearnHandler();
    ASSERT_NE (handler, nullptr);
    const auto bindings = Vantor::JSON::parse (String ("{ \"CC\" : [ { \"7\" : \"Output Level\", \"Min\" : 0, \"Max\" : 1 } ] }"));
    handler->readBindings (bindings, false);
    VantorTest::pumpMessages (50);
    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    processor->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor->outputGain.load(), 0.0f);
}

// A host restoring state on its own thread while blocks run: blocks wait or stay silent, and the
// restore lands whole.
TEST_F (ProcessorTest, StateRestoredOnAHostThreadWhileBlocksRunThread)
{
    prepare (44100.0, 128, 2, 2);
    juce::MemoryBlock first, second;
    processor->getStateInformation (first);
    set (236, 0.125f);
    processor->setProgramMetadata ("InternalCabinetA", Variant ("Cab 7"));
    processor->getStateInformation (second);

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            double ph = 0.0;
            while (!stop.load())
            {
                VantorTest::fillSine (buffer, ph, 44100.0);
                const juce::ScopedLock lock (processor->getCallbackLock());
                if (!processor->isSuspended())
                    processor->processBlock (buffer, midi);
            }
        });
    std::thread host (
        [&]
        {
            for (int i = 0; i < 6; ++i)
            {
                const auto& state = i % 2 == 0 ? first : second;
                processor->setStateInformation (state.getData(), (int)state.getSize());
            }
        });
    host.join();
    stop = true;
    audio.join();
    EXPECT_FLOAT_EQ (processor->outputGain.load(), 0.25f);
    EXPECT_FALSE (processor->isSuspended());
}
} // namespace

namespace
{
// The default program over the test phrase, listened to with numbers: a level in the range of a
// guitar amplifier, no clipping, no DC, nothing broken. Written to the build tree as a WAV.
TEST_F (ProcessorTest, DefaultProgramPlaysThePhraseCleanly)
{
    const char refused = 'x';
    processor->setStateInformation (&refused, 1); // the default program with its default values
    prepare (48000.0, 256, 2, 2);
    const auto phrase = Vantor::TestPhrase::guitar (48000.0);
    juce::AudioBuffer<float> all (2, (int)(phrase.size() / 256 * 256));
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int at = 0; at + 256 <= all.getNumSamples(); at += 256)
    {
        for (int i = 0; i < 256; ++i)
            buffer.setSample (0, i, (float)phrase[(size_t)(at + i)]), buffer.setSample (1, i, (float)phrase[(size_t)(at + i)]);
        processor->processBlock (buffer, midi);
        all.copyFrom (0, at, buffer, 0, 0, 256);
        all.copyFrom (1, at, buffer, 1, 0, 256);
    }
    const int n = all.getNumSamples();
    double sum = 0.0, squares = 0.0;
    for (int i = n / 8; i < n; ++i)
    {
        sum += all.getSample (0, i);
        squares += (double)all.getSample (0, i) * all.getSample (0, i);
    }
    const double rms = std::sqrt (squares / (n - n / 8));
    const double mean = sum / (n - n / 8);
    const float peak = all.getMagnitude (0, 0, n);
    std::printf ("default program: RMS %.1f dBFS, peak %.1f dBFS, DC %.2g\n", 20.0 * std::log10 (rms),
                 20.0 * std::log10 (peak), mean);
    EXPECT_TRUE (allFinite (all));
    EXPECT_GT (rms, 0.01);
    EXPECT_LT (peak, 1.0f);
    EXPECT_LT (std::abs (mean), 0.01 * rms + 1.0e-4);
    if (const char* dir = std::getenv ("VANTOR_RENDER_DIR"))
    {
        const juce::File file = juce::File (dir).getChildFile ("processor-default-program.wav");
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 24, {}, 0));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (all, 0, n);
    }
}
} // namespace

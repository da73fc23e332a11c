// The processor between a host's threads and the plug-in's message thread (here the test's main
// thread): instances made, programmed, restored and destroyed on a host thread while the message
// thread pumps, the message thread held inside a timer's work while the host destroys the instance,
// two host threads setting the same parameters, the editor opening beside a host thread's program
// changes and automation, and a model picked on the message thread while blocks' MIDI moves it.
// Meant for the sanitizers as much as for the expectations.
#include "processor/PluginProcessor.h"

#include "core/JSON.h"
#include "tests/processor/ProcessorTestEnvironment.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

using Vantor::String;
using Vantor::Variant;

namespace
{
using Processor = CRVSonmoraAFAudioProcessor;

// Runs the message loop on this (the message) thread until the thread ends.
void pumpUntilJoined (std::thread& thread, std::atomic<bool>& done)
{
    while (!done.load())
        VantorTest::pumpMessages (5);
    thread.join();
}

void runBlocks (Processor& processor, int blocks, const juce::MidiBuffer& events = {})
{
    juce::AudioBuffer<float> buffer (2, 128);
    double phase = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        VantorTest::fillSine (buffer, phase, processor.getSampleRate());
        juce::MidiBuffer midi (events);
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
    }
}

// What a host does on a thread of its own: make instances, prepare them, change programs, save and
// restore their state and drop them, while the message thread runs the instances' timers and reads
// their meters as the editor's footer does.
TEST (ProcessorThreads, InstancesMadeProgrammedAndDroppedOnAHostThreadWhileTheMessageThreadPumps)
{
    std::mutex liveLock; // the editor's view goes before its instance
    Processor* live = nullptr;
    std::atomic<bool> done{false};
    std::atomic<int> instances{0};
    std::thread host (
        [&]
        {
            for (int round = 0; round < 2; ++round)
            {
                auto processor = std::make_unique<Processor>();
                processor->setRateAndBufferSizeDetails (48000.0, 128);
                processor->prepareToPlay (48000.0, 128);
                {
                    const std::lock_guard<std::mutex> guard (liveLock);
                    live = processor.get();
                }
                juce::MemoryBlock state;
                processor->getStateInformation (state);
                const int programs = processor->getProgramBankAggregator().getCurrentBank()->getNumPrograms();
                for (int i = 0; i < 8; ++i)
                {
                    processor->selectProgram ((round + i) % programs, true);
                    runBlocks (*processor, 2);
                    if (i % 4 == 3)
                        processor->setStateInformation (state.getData(), (int)state.getSize());
                }
                {
                    const std::lock_guard<std::mutex> guard (liveLock);
                    live = nullptr;
                }
                processor.reset();
                ++instances;
            }
            done = true;
        });
    float level = 0.0f;
    while (!done.load())
    {
        {
            const std::lock_guard<std::mutex> guard (liveLock);
            if (live != nullptr)
                level += live->outputMeterL.envelope;
        }
        VantorTest::pumpMessages (2);
    }
    host.join();
    EXPECT_EQ (instances.load(), 2);
    EXPECT_TRUE (std::isfinite (level));
}

// Holds the message thread inside the pump's or the cabinet timer's work once armed, long enough
// for the host thread to destroy the instance meanwhile.
struct Hold
{
    std::atomic<bool> armed{false};
    std::atomic<bool> entered{false};

    void here()
    {
        if (!juce::MessageManager::existsAndIsCurrentThread() || !armed.exchange (false))
            return;
        entered = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
    }
};

class HeldProcessor : public Processor
{
public:
    explicit HeldProcessor (Hold& h) : hold (h) {}
    ~HeldProcessor() override { stopMessageThreadCalls(); } // the timers reach these overrides

    // The cabinet timer's taps end in "Preset BPM"; the pump's special actions in the preset steps.
    void metadataChanged (const String& key, const Variant& value) override
    {
        if (key == String ("Preset BPM"))
            hold.here();
        Processor::metadataChanged (key, value);
    }
    void performSpecialAction (int target, const Variant& data) override
    {
        hold.here();
        Processor::performSpecialAction (target, data);
    }

private:
    Hold& hold;
};

enum class Timer
{
    cabinetTimer,
    messagePump
};

class ProcessorTimers : public ::testing::TestWithParam<Timer>
{
};

// The host destroys the instance on its own thread while the message thread is inside a tick of
// a timer: the destructor waits for the tick to return before anything it reaches goes.
TEST_P (ProcessorTimers, DestroyedOnAHostThreadWhileATickRunsThread)
{
    Hold hold;
    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            auto processor = std::make_unique<HeldProcessor> (hold);
            processor->setRateAndBufferSizeDetails (48000.0, 128);
            processor->prepareToPlay (48000.0, 128);
            hold.armed = true;
            if (GetParam() == Timer::cabinetTimer)
            {
                static std::int64_t series = 2000000000000; // a series of its own, long before any wall-clock tap
                series += 1000000;
                for (int i = 0; i < 3; ++i)
                    processor->queueTapTempo (series + 500 * i);
            }
            else
            {
                const auto bindings = Vantor::JSON::parse (
                    String ("{ \"CC\" : [ { \"21\" : \"Preset - Next\", \"Min\" : 0, \"Max\" : 1 } ] }"));
                processor->getMidiLearnHandler()->readBindings (bindings, true);
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 127), 0);
                runBlocks (*processor, 1, midi);
            }
            for (int waited = 0; !hold.entered.load() && waited < 5000; ++waited)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            EXPECT_TRUE (hold.entered.load());
            processor.reset();
            done = true;
        });
    pumpUntilJoined (host, done);
}

INSTANTIATE_TEST_SUITE_P (Timers, ProcessorTimers, ::testing::Values (Timer::cabinetTimer, Timer::messagePump),
                          [] (const auto& info) { return info.param == Timer::cabinetTimer ? "cabinetTimer" : "messagePump"; });

// Two host threads (a host's message thread and its processing thread, as a VST3 host has) set the
// same parameters at once while blocks run: one thread routes into the modules at a time, and what
// each module holds at the end is the value set last.
TEST (ProcessorThreads, TwoHostThreadsSetTheSameParametersAtOnceThread)
{
    Processor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 128);
    processor.prepareToPlay (48000.0, 128);
    const int indices[] = {3, 29, 33, 236}; // gate threshold, two amplifier controls, output level
    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            while (!stop.load())
                runBlocks (processor, 1);
        });
    auto setter = [&] (float offset)
    {
        for (int i = 0; i < 200; ++i)
            for (const int index : indices)
                processor.getParameters()[index]->setValueNotifyingHost (
                    std::fmod (offset + 0.013f * (float)i, 1.0f));
    };
    std::thread first (setter, 0.0f);
    std::thread second (setter, 0.5f);
    first.join();
    second.join();
    processor.getParameters()[236]->setValueNotifyingHost (0.375f);
    stop = true;
    audio.join();
    EXPECT_FLOAT_EQ (processor.outputGain.load(), 0.75f);
}

// The editor opens on the message thread while a host thread changes programs and automates a value
// of the program it chose, and the editor then changes a program's metadata: JUCE holds its editor
// lock while the editor's construction takes the state lock, so neither the state lock nor a
// parameter's listener lock may be held while the processor asks whether an editor is open
// (ThreadSanitizer reports the cycle of the three otherwise). The flag still rises.
TEST (ProcessorThreads, TheEditorOpensBesideAHostThreadsProgramChangesAndAutomationThread)
{
    Processor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 128);
    processor.prepareToPlay (48000.0, 128);
    auto* level = processor.getParameters()[236];
    const int programs = processor.getProgramBankAggregator().getCurrentBank()->getNumPrograms();
    ASSERT_GE (programs, 4);
    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            // Each program fresh (unmodified) when its value is automated.
            for (int i = 0; i < 3; ++i)
            {
                processor.selectProgram (i, true);
                level->setValueNotifyingHost (0.125f * (float)(i + 1));
            }
            done = true;
        });
    auto* editor = processor.createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    pumpUntilJoined (host, done);

    processor.presetChangedFlag = false;
    processor.selectProgram (programs - 1, true);
    EXPECT_TRUE (processor.setProgramMetadataWithUndo (String ("Preset BPM"), Variant (99.0)).success);
    EXPECT_TRUE (processor.presetChangedFlag.load());
    // Closed as a host closes it.
    processor.editorBeingDeleted (editor);
    delete editor;
    processor.presetChangedFlag = false;
    processor.selectProgram (programs - 2, true);
    level->setValueNotifyingHost (0.9f);
    EXPECT_FALSE (processor.presetChangedFlag.load()); // no editor open
}

// The cabinet locked to amplifier A, a controller bound to "Amp A Model", and the model picked on the
// message thread while blocks carry that controller: the pick holds the parameter's listener lock
// while the block holds the callback lock and waits for the listener lock, so the pick must not wait
// for the callback lock (a cabinet load suspends processing). The last pick's cabinet plays after the
// timer ran, in both slots, which the lock took off the user's response.
TEST (ProcessorThreads, AModelPickedWhileBlocksBindingMovesTheSameModelThread)
{
    const VantorTest::Watchdog watchdog (std::chrono::seconds (90), "the model picks beside the blocks");
    Processor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 128);
    processor.prepareToPlay (48000.0, 128);
    ASSERT_TRUE (processor.setProgramMetadataWithUndo (String ("AmpCabinetALocked"), Variant (true)).success);
    const auto bindings =
        Vantor::JSON::parse (String ("{ \"CC\" : [ { \"9\" : \"Amp A Model\", \"Min\" : 0, \"Max\" : 1 } ] }"));
    ASSERT_TRUE (processor.getMidiLearnHandler()->readBindings (bindings, false).success);
    VantorTest::pumpMessages (50);
    auto* model = processor.getParameters()[ProcessorParameters::ampAModel];
    // Both slots of cabinet A on the user's response: the lock must bring them back to the internal one.
    for (int index : {ProcessorParameters::cabAModel, ProcessorParameters::cabA2Model})
        processor.getParameters()[index]->setValueNotifyingHost (1.0f);
    VantorTest::pumpMessages (50);
    ASSERT_EQ (processor.cabSimulatorA.getParameterValue (CabSimulator::CabModel), 1.0f);
    ASSERT_EQ (processor.cabSimulatorA.getParameterValue (CabSimulator::Cab2Model), 1.0f);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio (
        [&]
        {
            for (int b = 0; !stop.load(); ++b)
            {
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 9, (b * 37) % 128), 0);
                runBlocks (processor, 1, midi);
                ++blocks;
            }
        });
    while (blocks.load() < 4)
        std::this_thread::yield();
    const int blocksBefore = blocks.load();
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 6; ++i)
        {
            model->setValueNotifyingHost ((float)i / 6.0f + 1.0f / 12.0f);
            VantorTest::pumpMessages (5);
        }
    const int blocksDuring = blocks.load() - blocksBefore;
    stop = true;
    audio.join();
    EXPECT_GT (blocksDuring, 0) << "no block ran beside the picks";

    // The fourth model: "Cab 4" in both slots, both slots on the internal cabinet.
    model->setValueNotifyingHost (3.0f / 6.0f + 1.0f / 12.0f);
    VantorTest::pumpMessages (100);
    for (const char* key : {cabSimulatorInternalCabinetKey, cabSimulatorInternalCabinet2Key})
        EXPECT_EQ (processor.cabSimulatorA.getMetadataValue (key).getString(), String ("Cab 4")) << key;
    EXPECT_EQ (processor.cabSimulatorA.getParameterValue (CabSimulator::CabModel), 0.0f);
    EXPECT_EQ (processor.cabSimulatorA.getParameterValue (CabSimulator::Cab2Model), 0.0f);
}
} // namespace

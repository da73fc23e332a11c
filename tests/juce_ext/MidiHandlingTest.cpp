/*
 * Drives MIDI bindings from learning to storage and action. Messages enter through processBlock,
 * which reaches applyMidiBindings by way of processAudio; handlePendingMidiMessages then finishes
 * the posted work on the message thread. Ordinary parameter bindings take effect inside the block,
 * while learned bindings, special actions and taps need that second step. Scope 0 keeps a binding
 * in the current program's metadata, and scope 1 keeps it in a global file in the fixture's
 * temporary folder.
 */
#include "framework/juce_ext/AudioApplication.h"

#include "core/JSON.h"
#include "framework/AudioApplicationDescriptor.h"
#include "framework/TapTempoDetector.h"
#include "tests/core/TemporaryFolder.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Vantor::File;
using Vantor::JSON;
using Vantor::MidiBinding;
using Vantor::MidiLearnHandler;
using Vantor::MidiLearnMessage;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;
using VantorTest::TemporaryFolder;

namespace juce
{
// The message loop's own step (one message, or false when none is waiting).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop on this (the message) thread until done() holds or about 5 s passed.
template<typename Predicate>
void runMessageLoopUntil (Predicate done)
{
    // Only polls that find no message count towards the limit, each sleeping at least 1 ms. A
    // timeout returns silently, so the caller's next expectations have to catch it.
    for (int idle = 0; !done() && idle < 5000;)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            ++idle;
        }
}

// The enumerators are the parameter indices, so their order must match the names array in
// templateProgram; numParameters comes out as 4.
enum
{
    gain,
    tone,
    level,
    delay,
    numParameters
};

Vantor::AudioApplicationDescriptor& descriptorOfTests()
{
    static Vantor::AudioApplicationDescriptor descriptor;
    // Initialising a static from the lambda configures the descriptor exactly once, however often
    // the function is called.
    static const bool configured = []
    {
        descriptor.setName ("Midi Test");
        descriptor.setNumParameters (numParameters);
        return true;
    }();
    (void)configured;
    return descriptor;
}

Program templateProgram()
{
    Program program ("Default", numParameters, "Midi Test");
    const char* names[] = {"gain", "tone", "level", "delay"};
    // Each parameter starts at 0.5 over a range of 0 to 1, which is where the toggle test's tone
    // value begins.
    for (int i = 0; i < numParameters; ++i)
        program.defineParameter (i, names[i], 0.5f, Vantor::ParameterRange (0.0f, 1.0f), names[i]);
    // The key must equal the one given to the MidiLearnHandler, since preset bindings are stored
    // in and restored from this entry.
    program.defineMetadata ("MIDI Bindings", Variant());
    return program;
}

// A product as the processor is: its block processing hands every message to the bindings.
class MidiApplication : public Vantor::juce_ext::AudioApplication
{
public:
    explicit MidiApplication (const File& globalFile) : AudioApplication (&descriptorOfTests())
    {
        const Program t = templateProgram();
        ProgramBank bank ("Factory", t, descriptor);
        const char* names[] = {"DEFAULT", "Clean", "Crunch", "Lead"};
        for (int i = 0; i < 4; ++i) // distinct names first: the bank merges names equal ignoring case
        {
            Program program = Program::createUserCopy (String ("p") + i, t);
            // Gains run 0.1, 0.2, 0.3, 0.4, so a test can tell from the gain which program is
            // applied.
            program.setParameterValue (gain, 0.1f * static_cast<float> (i + 1));
            // Must follow the gain change, so that the stored defaults include it.
            program.storeAsDefaults();
            bank.addProgram (program, false);
        }
        bank.removeProgram (0); // the template's own copy
        // Renaming waits until the template's "Default" is gone, and the indices now run from 0 to
        // 3 in step with the names.
        for (int i = 0; i < 4; ++i)
            bank.getProgram (i)->setName (names[i]);
        // Starts on Clean, whose gain is 0.2; several tests rely on both.
        bank.setCurrentProgramIndex (1);
        {
            CollectionChange change (*this);
            getProgramBankAggregator().addBank (bank, true);
        }
        createHostParameters (t);
        setMidiLearnHandler (std::make_unique<MidiLearnHandler> (t, globalFile, String ("MIDI Bindings")));
        applyCurrentProgram();
    }

    const Vantor::ApplicationDescriptor* getDescriptor() const override { return descriptor; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override { applyMidiBindings (midi); }

    // Records the target and the calling thread before the base class acts. The counter rises
    // partway through, but a message loop polling it on the same thread sees it only after the
    // whole call has returned.
    void performSpecialAction (int target, const Variant& data) override
    {
        actions.push_back (target);
        ++actionCount;
        onMessageThread.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread());
        AudioApplication::performSpecialAction (target, data);
    }

    float value (int index) { return getParameters()[index]->getValue(); }
    int currentProgram() { return getProgramBankAggregator().getCurrentBank()->getCurrentProgramIndex(); }
    Program& program() { return *getProgramBankAggregator().getCurrentBank()->getCurrentProgram(); }

    std::vector<int> actions;
    std::vector<bool> onMessageThread;
    std::atomic<int> actionCount{0};
};

juce::MidiMessage cc (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

juce::MidiMessage pc (int number, int channel = 1)
{
    return juce::MidiMessage::programChange (channel, number);
}

struct MidiHandling : ::testing::Test
{
    // The test binary's JUCE environment makes the test thread the message thread.
    TemporaryFolder folder;
    // The member order matters: the path needs the folder, and the application needs the path.
    // Destruction runs in reverse, so the folder outlives the application.
    File globalFile{String ((folder / "GlobalMidiBindings.rlmb").c_str())};
    std::unique_ptr<MidiApplication> app = std::make_unique<MidiApplication> (globalFile);
    juce::AudioBuffer<float> audio{2, 64};
    juce::MidiBuffer midi;

    MidiHandling()
    {
        // Reserves far more than the largest block here, the one with a 300 byte sysex message.
        midi.ensureSize (4096);
        app->prepareToPlay (48000.0, 64);
    }

    void fill (const std::vector<juce::MidiMessage>& messages)
    {
        midi.clear();
        // Successive sample positions keep the messages in the order given.
        int position = 0;
        for (const auto& m : messages)
            midi.addEvent (m, position++);
    }

    // One block through the application's processing.
    void process (const std::vector<juce::MidiMessage>& messages)
    {
        fill (messages);
        app->processBlock (audio, midi);
    }

    // Learns message for a target the way an editor control asks for it, then lets the message
    // thread apply what the block processing posted.
    void learn (int scope, int target, const juce::MidiMessage& message, float minimum = 0.0f, float maximum = 1.0f,
                const Variant& data = Variant())
    {
        MidiLearnRequest request;
        request.scope = scope;
        request.target = target;
        request.minimum = minimum;
        request.maximum = maximum;
        request.data = data;
        // Arms learning first, so the next block's message is taken as the binding instead of
        // being applied. Its kind and number are what count: learning gain from controller 1 with
        // value 0 leaves gain at 0.2.
        app->midiLearnRequested (request);
        process ({message});
        app->handlePendingMidiMessages();
    }

    MidiLearnHandler& handler() { return *app->getMidiLearnHandler(); }
};

TEST_F (MidiHandling, ControllersSetTheirParametersOverTheRangeBothWays)
{
    learn (1, gain, cc (20, 99), 0.2f, 0.8f);
    // A minimum above the maximum reverses the control: value 0 gives 0.8 and 127 gives 0.2.
    learn (1, tone, cc (21, 99, 16), 0.8f, 0.2f);
    const struct
    {
        int value;
        float gain, tone;
    } cases[] = {{0, 0.2f, 0.8f}, {64, 0.2f + 0.6f * 64 / 127.0f, 0.8f - 0.6f * 64 / 127.0f}, {127, 0.8f, 0.2f}};
    // At value 64 both ranges are just past their middle: gain is 0.2 + 0.302 = 0.502 and tone is
    // 0.8 - 0.302 = 0.498.
    for (const auto& c : cases)
    {
        process ({cc (20, c.value, 16), cc (21, c.value, 1)}); // the channel plays no part
        EXPECT_NEAR (app->value (gain), c.gain, 1e-5f) << c.value;
        EXPECT_NEAR (app->value (tone), c.tone, 1e-5f) << c.value;
        EXPECT_NEAR (app->program().getParameterValue (gain), c.gain, 1e-5f); // the program follows
    }
}

TEST_F (MidiHandling, ProgramChangesToggle)
{
    learn (1, level, pc (3), 0.0f, 1.0f);
    // The same program change also drives tone, showing that one message can apply several
    // bindings.
    learn (1, tone, pc (3), 1.0f, 0.0f);
    // From 0.3 the first message takes level to its maximum, and each later one flips it.
    app->getParameters()[level]->setValueNotifyingHost (0.3f);
    const float expected[] = {1.0f, 0.0f, 1.0f};
    for (float e : expected)
    {
        process ({pc (3)});
        EXPECT_FLOAT_EQ (app->value (level), e);
    }
    EXPECT_FLOAT_EQ (app->value (tone), 1.0f); // from 0.5: up, down, up
}

TEST_F (MidiHandling, LearningFromBlockProcessingInBothScopes)
{
    MidiLearnRequest request;
    // Scope 2 is neither preset nor global, so the request must not arm learning.
    request.scope = 2;
    request.target = gain;
    app->midiLearnRequested (request);
    EXPECT_FALSE (app->isMidiLearning());

    request.scope = 1;
    app->midiLearnRequested (request);
    // The note is passed over, and controller 7 with value 10 is learned. Value 127 would set gain
    // to 1.0 if the new binding were already in force.
    process ({juce::MidiMessage::noteOn (1, 60, 0.5f), cc (7, 10), cc (7, 127)});
    EXPECT_FALSE (app->isMidiLearning());      // the controller was taken; the note left learning armed
    EXPECT_FLOAT_EQ (app->value (gain), 0.2f); // the later message of the block is not applied yet
    app->handlePendingMidiMessages();
    ASSERT_NE (handler().findBinding (1, 0, gain, 7), nullptr);
    // The global file is already written when the pending messages have been handled.
    EXPECT_NE (TemporaryFolder::readFile (folder / "GlobalMidiBindings.rlmb").find ("\"7\" : \"gain\""),
               std::string::npos);

    learn (0, tone, pc (5), 0.25f, 0.75f);
    ASSERT_NE (handler().findBinding (0, 1, tone, 5), nullptr);
    EXPECT_STREQ (JSON::toString (app->program().getMetadataValue ("MIDI Bindings")).toUTF8(),
                  "{ \"PC\" : [ { \"5\" : \"tone\", \"Min\" : 0.250000, \"Max\" : 0.750000, \"Data\" : null, "
                  "\"Tap\" : false } ] }");

    // Re-learning the listed global binding on another number moves it.
    app->startMidiLearn (1, gain, 0.0f, 1.0f, Variant(), false, MidiLearnMessage{0, 7});
    // Learning was started with controller 7 as the binding to replace, so controller 8 takes its
    // place instead of joining it.
    process ({cc (8, 1)});
    app->handlePendingMidiMessages();
    EXPECT_EQ (handler().findBinding (1, 0, gain, 7), nullptr);
    EXPECT_NE (handler().findBinding (1, 0, gain, 8), nullptr);

    // Removing the preset binding stores the (now empty) preset bindings into the program.
    handler().removePresetBinding (tone, {1, 5});
    EXPECT_STREQ (JSON::toString (app->program().getMetadataValue ("MIDI Bindings")).toUTF8(), "{ \"PC\" : [  ] }");
}

TEST_F (MidiHandling, PresetBindingsFollowTheCurrentProgram)
{
    learn (1, gain, cc (1, 0));
    // Uses the same controller as the global binding on purpose, so the two scopes compete for it.
    learn (0, tone, cc (1, 0));
    process ({cc (1, 127)});
    EXPECT_FLOAT_EQ (app->value (tone), 1.0f);
    EXPECT_FLOAT_EQ (app->value (gain), 0.2f); // hidden by the preset binding

    app->selectProgram (2, false); // no preset bindings stored: cleared
    process ({cc (1, 0)});
    // Crunch starts with gain 0.3, so 0.0 can only come from the global binding, which is no
    // longer hidden.
    EXPECT_FLOAT_EQ (app->value (gain), 0.0f);

    // Clean kept its binding in its own metadata, so controller 1 moves tone again without being
    // learned anew.
    app->selectProgram (1, false); // its stored bindings come back
    process ({cc (1, 0)});
    EXPECT_FLOAT_EQ (app->value (tone), 0.0f);
}

TEST_F (MidiHandling, SpecialActionsRunOnTheMessageThread)
{
    // The learned value of 127 sets no condition: a later value of 0 triggers the action as well.
    learn (1, MidiBinding::presetNext, cc (64, 127));
    learn (1, MidiBinding::presetPrevious, pc (0));
    ASSERT_EQ (app->currentProgram(), 1);

    // A footswitch sends 127 and 0: two steps, on the message thread once it runs.
    std::thread audioThread ([this] { process ({cc (64, 127), cc (64, 0)}); });
    audioThread.join();
    // The audio thread has finished but only posted its two actions, so the program has not moved
    // yet.
    EXPECT_EQ (app->currentProgram(), 1);
    app->handlePendingMidiMessages();
    EXPECT_EQ (app->currentProgram(), 3);
    EXPECT_EQ (app->onMessageThread, (std::vector<bool>{true, true}));

    process ({cc (64, 127)}); // from the last program over "DEFAULT" to "Clean"
    app->handlePendingMidiMessages();
    EXPECT_EQ (app->currentProgram(), 1);

    process ({pc (0)}); // back over "DEFAULT" to the last
    app->handlePendingMidiMessages();
    EXPECT_EQ (app->currentProgram(), 3);
}

TEST_F (MidiHandling, TheMessageLoopAppliesWhatTheAudioThreadPosted)
{
    learn (1, MidiBinding::presetNext, cc (64, 127));
    std::thread audioThread ([&] { process ({cc (64, 127)}); });
    // Joining first ensures that the action is posted before the loop starts. The test never calls
    // handlePendingMidiMessages itself.
    audioThread.join();
    runMessageLoopUntil ([&] { return app->actionCount.load() > 0; }); // the application's timer drains it
    EXPECT_EQ (app->actions, std::vector<int>{MidiBinding::presetNext});
    EXPECT_EQ (app->onMessageThread, std::vector<bool>{true});
    EXPECT_EQ (app->currentProgram(), 2);
}

TEST_F (MidiHandling, BindingsFromElsewhereArePostedAsCopies)
{
    MidiBinding next;
    next.target = MidiBinding::presetNext;
    app->performSpecialActionAsync (next);
    auto second = std::make_unique<MidiApplication> (globalFile);
    second->performSpecialActionAsync (next);
    // Destroys the application while its call is still queued, so the call must not reach the
    // deleted object.
    second.reset(); // its posted call must not run
    std::atomic<bool> ran{false};
    juce::MessageManager::callAsync ([&] { ran = true; }); // runs after the calls posted before it
    // Waits for the marker instead of an action, so the queue has passed both earlier calls before
    // the checks.
    runMessageLoopUntil ([&] { return ran.load(); });
    EXPECT_EQ (app->actions, std::vector<int>{MidiBinding::presetNext});
    EXPECT_EQ (app->currentProgram(), 2);
}

TEST_F (MidiHandling, ChosenPresetReappliesAndDiscardsChanges)
{
    // The lower case "lead" still finds the program named "Lead" at index 3.
    const Variant lead = JSON::parse (String ("{ \"Bank\" : \"Factory\", \"Preset\" : \"lead\" }"));
    learn (1, MidiBinding::presetUserSelected, cc (9, 1), 0.0f, 1.0f, lead);
    process ({cc (9, 1)});
    app->handlePendingMidiMessages();
    ASSERT_EQ (app->currentProgram(), 3);
    EXPECT_FLOAT_EQ (app->value (gain), 0.4f);

    app->getParameters()[gain]->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (app->program().isModified());
    // Lead is already current, yet the same message must load it again and drop the changed gain
    // of 0.9.
    process ({cc (9, 1)});
    app->handlePendingMidiMessages();
    EXPECT_FLOAT_EQ (app->value (gain), 0.4f);
    EXPECT_FLOAT_EQ (app->program().getParameterValue (gain), 0.4f);
}

TEST_F (MidiHandling, TapsSetTheIntervalFromTimedTaps)
{
    // The request is filled by hand because learn() has no tap argument. With a range of 0 to
    // 1000, a 200 ms interval becomes 0.2.
    MidiLearnRequest request;
    request.scope = 1;
    request.target = delay;
    request.minimum = 0.0f;
    request.maximum = 1000.0f;
    request.tap = true;
    app->midiLearnRequested (request);
    process ({cc (30, 127)});
    app->handlePendingMidiMessages();
    ASSERT_NE (handler().findBinding (1, 0, delay, 30), nullptr);
    ASSERT_TRUE (handler().findBinding (1, 0, delay, 30)->tap);

    // Three taps fill the process-wide detector's history, whatever came before.
    for (int i = 0; i < 3; ++i)
    {
        // Only the gaps between taps are waited for, so three taps give two intervals of about 200
        // ms.
        if (i > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        process ({cc (30, 127)});
    }
    // All three taps are drained together here, so their times must come from block processing;
    // timing them now would give intervals near zero.
    app->handlePendingMidiMessages();
    EXPECT_NEAR (app->value (delay), 0.2f, 0.03f);

    // Taps of another binding continue the same series.
    const auto now = Vantor::TapTempoDetector::currentTimeMillis();
    // The intervals average 300 ms, and over 100 to 2000 that is 200 / 1900, about 0.105.
    app->applyTap (now + 400, 100.0f, 2000.0f, tone); // intervals ~200 and ~400
    EXPECT_NEAR (app->value (tone), (300.0f - 100.0f) / 1900.0f, 0.02f);
    app->applyTap (now + 500, 100.0f, 2000.0f, 99); // no such parameter: skipped
}

TEST_F (MidiHandling, BlockProcessingAllocatesNothing)
{
    learn (1, gain, cc (20, 1));
    learn (1, level, pc (2));
    learn (1, MidiBinding::presetNext, cc (64, 1));
    MidiLearnRequest tap;
    tap.scope = 1;
    tap.target = delay;
    tap.maximum = 1000.0f;
    tap.tap = true;
    app->midiLearnRequested (tap);
    process ({cc (30, 1)});
    app->handlePendingMidiMessages();
    // A message of 300 bytes does not fit in a juce::MidiMessage's inline storage, so copying it
    // into one would allocate.
    std::vector<std::uint8_t> sysex (300, 0x11);
    // The block holds each bound kind, an unbound controller and a sysex message. It is filled
    // before the measured call, so building the messages is not counted.
    fill ({cc (20, 100), pc (2), cc (64, 127), cc (30, 127), cc (99, 5),
           juce::MidiMessage::createSysExMessage (sysex.data(), static_cast<int> (sysex.size()))});
    EXPECT_NO_ALLOCATION (app->processBlock (audio, midi));

    MidiLearnRequest request;
    request.scope = 0;
    request.target = tone;
    // Arms learning outside the measured call, so the second measurement covers only capturing the
    // message in the block.
    app->midiLearnRequested (request);
    fill ({cc (21, 100)});
    EXPECT_NO_ALLOCATION (app->processBlock (audio, midi)); // learning
    app->handlePendingMidiMessages();
}

// A product that handles a further message of its own while acting on a binding.
class RelayingApplication : public MidiApplication
{
public:
    using MidiApplication::MidiApplication;
    void performSpecialActionAsync (const MidiBinding& binding) override
    {
        // Enters message handling again while the outer message's bindings are still being worked
        // through. Controller 99 is bound to nothing, so it adds no action, but the nested call
        // must leave the outer list intact.
        handleMidiMessage (cc (99, 0));
        MidiApplication::performSpecialActionAsync (binding);
    }
};

TEST_F (MidiHandling, AReentrantCallLeavesTheOuterBindingsPostedWithoutAllocating)
{
    RelayingApplication relay (globalFile);
    relay.prepareToPlay (48000.0, 64);
    // Both targets are learned on controller 30. The second learning block also sends that
    // controller, but learning takes the message, so the first binding does not fire.
    for (const auto& [target, tap] : {std::pair<int, bool>{MidiBinding::presetNext, false}, {delay, true}})
    {
        MidiLearnRequest request;
        request.scope = 0;
        request.target = target;
        request.maximum = 1000.0f;
        request.tap = tap;
        relay.midiLearnRequested (request);
        fill ({cc (30, 1)});
        relay.processBlock (audio, midi);
        relay.handlePendingMidiMessages();
    }
    // Confirms that the tap binding exists beside the special action; without it no binding would
    // remain after the nested call.
    ASSERT_NE (relay.getMidiLearnHandler()->findBinding (0, 0, delay, 30), nullptr);

    fill ({cc (30, 127)}); // the special action first, then the tap
    EXPECT_NO_ALLOCATION (relay.processBlock (audio, midi));
    relay.handlePendingMidiMessages();
    // Exactly one action also shows that neither learning block triggered presetNext.
    EXPECT_EQ (relay.actions, std::vector<int>{MidiBinding::presetNext});
}
} // namespace

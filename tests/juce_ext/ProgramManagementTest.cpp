#include "tests/juce_ext/FixtureApplication.h"

#include <thread>
#include <utility>
#include <vector>

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;
using VantorTest::FixtureApplication;

namespace
{
Program programFrom (const char* name, const char* bankName, float gain)
{
    Program program = Program::createUserCopy (name, FixtureApplication::makeTemplate(), bankName, 3);
    program.setParameterValue (0, gain);
    return program;
}

TEST (ProgramManagementTest, SelectProgramAppliesOnlyOnChangeOrForce)
{
    FixtureApplication app;
    app.selectProgram (0, false);
    EXPECT_TRUE (app.log.empty());
    app.selectProgram (0, true);
    EXPECT_EQ (app.count ("programChanged"), 1);
    EXPECT_EQ (app.count ("parameter 0"), 1);
    app.clearLog();
    app.selectProgram ("clean 2", false);
    EXPECT_EQ (app.currentProgram().getName(), String ("Clean 2"));
    EXPECT_EQ (app.count ("metadata Colour"), 1);
    app.clearLog();
    app.selectProgram ("Missing", true);
    EXPECT_TRUE (app.log.empty());
}

TEST (ProgramManagementTest, SelectBankWithoutApplyingStillAnnouncesTheChange)
{
    FixtureApplication app;
    {
        FixtureApplication::CollectionChange change (app);
        app.getProgramBankAggregator().addBank (
            ProgramBank ("Second", FixtureApplication::makeTemplate(), app.getDescriptor()), false);
    }
    app.selectProgramBank ("second", false);
    EXPECT_EQ (app.getProgramBankAggregator().getCurrentBankIndex(), 1);
    EXPECT_EQ (app.count ("programChanged"), 1);
    EXPECT_EQ (app.count ("parameter 0"), 0);
    app.selectProgramBank (1, true);
    EXPECT_EQ (app.count ("programChanged"), 1);
}

TEST (ProgramManagementTest, ProgramFromAnUnknownBankJoinsTheCurrentBankUnderAFreeName)
{
    FixtureApplication app;
    Program program = programFrom ("Clean", "Elsewhere", 0.125f);
    app.loadProgram (program);
    app.applyCurrentProgram();
    auto* bank = app.getProgramBankAggregator().getCurrentBank();
    EXPECT_EQ (bank->getNumPrograms(), 3);
    EXPECT_EQ (app.currentProgram().getName(), String ("Clean 2 2"));
    EXPECT_TRUE (app.currentProgram().isTemporary());
    EXPECT_FLOAT_EQ (app.getParameters()[0]->getValue(), 0.125f);
}

TEST (ProgramManagementTest, DefaultProgramFromDefaultBankTakesTheUserNames)
{
    FixtureApplication app;
    ProgramBank user ("User Presets 1", FixtureApplication::makeTemplate(), app.getDescriptor());
    user.addProgram (Program::createUserCopy ("User Preset 1", FixtureApplication::makeTemplate()), false);
    {
        FixtureApplication::CollectionChange change (app);
        app.getProgramBankAggregator().addBank (user, false);
    }
    Program program = programFrom ("Default", "Default", 0.375f);
    app.loadProgram (program);
    auto* bank = app.getProgramBankAggregator().getCurrentBank();
    EXPECT_EQ (bank->getName(), String ("User Presets 1"));
    EXPECT_EQ (bank->getNumPrograms(), 2);
    EXPECT_EQ (app.currentProgram().getName(), String ("User Preset 1"));
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.375f);
    EXPECT_FALSE (app.currentProgram().isTemporary());
}

TEST (ProgramManagementTest, MetadataChangesAreValidatedAndUndoable)
{
    FixtureApplication app;
    auto& undo = app.getUndoRedoHandler();
    EXPECT_FALSE (app.setProgramMetadataWithUndo ("Colour", Variant ("Refused")).success);
    EXPECT_EQ (undo.getNumActions(), 0);
    EXPECT_EQ (app.getProgramMetadata ("Colour"), Variant ("Blue"));

    EXPECT_TRUE (app.setProgramMetadataWithUndo ("Colour", Variant ("Red")).success);
    EXPECT_EQ (app.getProgramMetadata ("Colour"), Variant ("Red"));
    EXPECT_TRUE (app.currentProgram().isModified());
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (app.getProgramMetadata ("Colour"), Variant ("Blue"));
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (app.getProgramMetadata ("Colour"), Variant ("Red"));
    EXPECT_EQ (undo.getNumActions(), 1);
}
} // namespace

//==============================================================================
namespace
{
// Stands in for a plug-in wrapper: what the host is told.
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    std::vector<std::pair<int, float>> changes;
    int gestures = 0;
};

// Clean 2 differs from Clean in gain and tone.
void makeSecondProgramDiffer (FixtureApplication& app)
{
    auto* second = app.getProgramBankAggregator().getCurrentBank()->getProgram (1);
    second->setParameterValue (0, 0.875f);
    second->setParameterValue (1, 0.125f);
}
} // namespace

TEST (ProgramManagementTest, ApplyingAProgramTellsTheHostEachChangedValueOnce)
{
    FixtureApplication app;
    makeSecondProgramDiffer (app);
    HostRecorder host;
    app.addListener (&host);
    app.getParameters()[0]->beginChangeGesture();
    app.getParameters()[0]->setValueNotifyingHost (0.5f);
    app.getParameters()[0]->endChangeGesture();
    host = HostRecorder();
    app.clearLog();

    app.selectProgram (1, false);
    const std::vector<std::pair<int, float>> expected{{0, 0.875f}, {1, 0.125f}};
    EXPECT_EQ (host.changes, expected);
    EXPECT_EQ (host.gestures, 0);
    EXPECT_EQ (app.count ("parameter 0"), 1);
    EXPECT_EQ (app.count ("parameter 1"), 1);
    EXPECT_EQ (app.count ("parameter 2"), 1);
    EXPECT_FALSE (app.getUndoRedoHandler().canUndo());
    EXPECT_FLOAT_EQ (app.getParameters()[0]->getValue(), 0.875f);

    // Applying the same values again tells the host nothing.
    host.changes.clear();
    app.selectProgram (1, true);
    EXPECT_TRUE (host.changes.empty());
    app.removeListener (&host);
}

TEST (ProgramManagementTest, AProgramAppliedOnAHostThreadIsAnnouncedAtOnce)
{
    FixtureApplication app;
    makeSecondProgramDiffer (app);
    HostRecorder host;
    app.addListener (&host);
    std::thread ([&] { app.selectProgram (1, false); }).join();
    const std::vector<std::pair<int, float>> expected{{0, 0.875f}, {1, 0.125f}};
    EXPECT_EQ (host.changes, expected);
    EXPECT_EQ (app.count ("parameter 0"), 1);
    app.removeListener (&host);
}

// The message pump (its own thread here) drains the values left for it while a host thread applies
// a program, forced between the pushes of the first and the second parameter: it must not take the
// values that thread announces itself (the wrapper expects them from that thread).
TEST (ProgramManagementTest, TheMessagePumpNeverAnnouncesWhatAHostThreadAppliesThread)
{
    struct PumpedApplication : FixtureApplication
    {
        void parameterChanged (int index, float value) override
        {
            FixtureApplication::parameterChanged (index, value);
            if (index == 1 && std::this_thread::get_id() == hostThread)
                std::thread ([this] { announcePendingHostValues(); }).join();
        }
        std::thread::id hostThread;
    } app;
    makeSecondProgramDiffer (app);
    struct ThreadRecorder : HostRecorder
    {
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
        {
            HostRecorder::audioProcessorParameterChanged (p, index, value);
            threads.push_back (std::this_thread::get_id());
        }
        std::vector<std::thread::id> threads;
    } host;
    app.addListener (&host);
    std::thread hostThread (
        [&]
        {
            app.hostThread = std::this_thread::get_id();
            app.selectProgram (1, false);
        });
    const auto id = hostThread.get_id();
    hostThread.join();
    const std::vector<std::pair<int, float>> expected{{0, 0.875f}, {1, 0.125f}};
    EXPECT_EQ (host.changes, expected);
    EXPECT_EQ (host.threads, std::vector<std::thread::id> (2, id));
    app.removeListener (&host);
}

// A program applied during block processing (a MIDI binding acting there) is announced later, by
// the message thread: telling the host takes locks of its wrapper.
TEST (ProgramManagementTest, AProgramAppliedDuringABlockIsAnnouncedOnTheMessageThread)
{
    struct SwitchingApplication : FixtureApplication
    {
        void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { selectProgram (1, false); }
    } app;
    makeSecondProgramDiffer (app);
    HostRecorder host;
    app.addListener (&host);
    juce::AudioBuffer<float> buffer (2, 16);
    juce::MidiBuffer midi;
    app.processBlock (buffer, midi);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FLOAT_EQ (app.getParameters()[0]->getValue(), 0.875f);

    app.announcePendingHostValues();
    const std::vector<std::pair<int, float>> expected{{0, 0.875f}, {1, 0.125f}};
    EXPECT_EQ (host.changes, expected);
    EXPECT_EQ (app.count ("parameter 0"), 1);
    app.announcePendingHostValues();
    EXPECT_EQ (host.changes.size(), 2u);
    app.removeListener (&host);
}

TEST (ProgramManagementTest, UnderAaxApplyingAProgramLeavesTheHostUntold)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    FixtureApplication app;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (app.wrapperType, juce::AudioProcessor::wrapperType_AAX);
    makeSecondProgramDiffer (app);
    HostRecorder host;
    app.addListener (&host);
    app.selectProgram (1, false);
    app.announcePendingHostValues();
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FLOAT_EQ (app.getParameters()[0]->getValue(), 0.875f);
    EXPECT_EQ (app.count ("parameter 0"), 1);
    app.removeListener (&host);
}

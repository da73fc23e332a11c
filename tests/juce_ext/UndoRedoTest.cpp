#include "tests/juce_ext/FixtureApplication.h"

#include <atomic>
#include <chrono>
#include <thread>

using Vantor::AbstractUndoRedoHandler;
using Vantor::Variant;
using VantorTest::FixtureApplication;

namespace
{
struct RecordingHandler : AbstractUndoRedoHandler
{
    void undoAction (const Action& action) override { undone.push_back (action.getKey().getInt()); }
    void redoAction (const Action& action) override { redone.push_back (action.getKey().getInt()); }
    std::vector<int> undone, redone;
};

AbstractUndoRedoHandler::Action action (int key)
{
    return AbstractUndoRedoHandler::Action (Variant ("Parameter"), Variant (key), Variant (0.0), Variant (1.0));
}

TEST (UndoRedoTest, NewActionAfterUndoDropsTheRedoTail)
{
    RecordingHandler history;
    EXPECT_FALSE (history.undo());
    EXPECT_FALSE (history.redo());
    history.addAction (action (1));
    history.addAction (action (2));
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (history.getCurrentIndex(), 0);
    EXPECT_TRUE (history.canRedo());
    history.addAction (action (3));
    EXPECT_EQ (history.getNumActions(), 2);
    EXPECT_FALSE (history.redo());
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (history.undo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (history.undone, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ (history.redone, (std::vector<int>{1}));
}

void drag (juce::AudioProcessorParameter& parameter, float to)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (to);
    parameter.endChangeGesture();
}

TEST (UndoRedoTest, GestureUndoRestoresTheStartValueAndTheProgramFollows)
{
    FixtureApplication app;
    auto& undo = app.getUndoRedoHandler();
    auto& gain = *app.getParameters()[0];
    drag (gain, 0.9f);
    ASSERT_EQ (undo.getNumActions(), 1);
    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (gain.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.5f);
    EXPECT_EQ (undo.getNumActions(), 1);
    ASSERT_TRUE (undo.redo());
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.9f);
}

TEST (UndoRedoTest, GesturesRecordInTheOrderTheyEnd)
{
    FixtureApplication app;
    auto& undo = app.getUndoRedoHandler();
    auto& gain = *app.getParameters()[0];
    auto& tone = *app.getParameters()[1];
    gain.beginChangeGesture();
    tone.beginChangeGesture();
    tone.setValueNotifyingHost (0.5f);
    tone.endChangeGesture();
    // A second start replaces the pending gesture: one action results.
    gain.beginChangeGesture();
    gain.setValueNotifyingHost (0.0f);
    gain.endChangeGesture();
    // An end without a start is ignored; a click without movement still records.
    tone.endChangeGesture();
    drag (tone, tone.getValue());
    ASSERT_EQ (undo.getNumActions(), 3);
    EXPECT_EQ (undo.getAction (0).getKey(), Variant (1));
    EXPECT_EQ (undo.getAction (1).getKey(), Variant (0));
    EXPECT_EQ (undo.getAction (2).getOldValue(), undo.getAction (2).getNewValue());
    EXPECT_EQ (undo.getNumPendingGestures(), 0);
}

// Stands in for a host thread inside its gesture: JUCE calls the newest listener first, under the
// parameter's listener lock, so this holds that lock until the undo has set the value (and is on its
// way to the same lock); then the application records the gesture start.
struct StallingListener : juce::AudioProcessorParameter::Listener
{
    explicit StallingListener (juce::AudioProcessorParameter& p) : parameter (p) {}
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override
    {
        if (!starting)
            return;
        entered.store (true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (parameter.getValue() != target && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    juce::AudioProcessorParameter& parameter;
    float target = 0.5f;
    std::atomic<bool> entered{false};
};

TEST (UndoRedoTest, UndoOnTheMessageThreadAndAGestureOnAHostThreadDoNotDeadlock)
{
    // Leaked when the threads deadlock, so that nothing they wait on is destroyed.
    auto* app = new FixtureApplication();
    auto& gain = *app->getParameters()[0];
    drag (gain, 0.9f);
    auto* stall = new StallingListener (gain);
    gain.addListener (stall);

    std::atomic<int> finished{0};
    std::thread host (
        [&]
        {
            gain.beginChangeGesture();
            ++finished;
        });
    while (!stall->entered.load())
        std::this_thread::yield();
    std::thread message (
        [&]
        {
            app->getUndoRedoHandler().undo();
            ++finished;
        });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (finished.load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    if (finished.load() < 2)
    {
        host.detach();
        message.detach();
        FAIL() << "undo and a gesture from another thread deadlocked";
    }
    host.join();
    message.join();
    EXPECT_FLOAT_EQ (app->currentProgram().getParameterValue (0), 0.5f);
    EXPECT_EQ (app->getUndoRedoHandler().getNumPendingGestures(), 1);
    gain.removeListener (stall);
    delete stall;
    delete app;
}

TEST (UndoRedoTest, SelectingAProgramClearsTheHistory)
{
    FixtureApplication app;
    auto& undo = app.getUndoRedoHandler();
    for (int i = 0; i < 1000; ++i)
        drag (*app.getParameters()[0], (float)(i % 10) / 10.0f);
    EXPECT_EQ (undo.getNumActions(), 1000);
    app.selectProgram (1, false);
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FALSE (undo.canRedo());
}

TEST (UndoRedoTest, SelectingABankWithoutApplyingItsProgramClearsTheHistory)
{
    // Otherwise an undo would write the old program's values into the new bank's program.
    FixtureApplication app;
    {
        FixtureApplication::CollectionChange change (app);
        app.getProgramBankAggregator().addBank (
            Vantor::ProgramBank ("Second", FixtureApplication::makeTemplate(), app.getDescriptor()), false);
    }
    drag (*app.getParameters()[0], 0.9f);
    app.selectProgramBank (1, false);
    app.currentProgram().setParameterValue (0, 0.3f);
    auto& undo = app.getUndoRedoHandler();
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FALSE (undo.undo());
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.3f);
}
} // namespace

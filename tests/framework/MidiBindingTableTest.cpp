#include "framework/MidiLearnHandler.h"

#include "tests/core/TemporaryFolder.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Vantor::File;
using Vantor::MidiBinding;
using Vantor::MidiLearnHandler;
using Vantor::Program;
using Vantor::String;
using VantorTest::TemporaryFolder;

namespace
{
struct Posted : MidiLearnHandler::PendingActionReceiver
{
    void specialActionPosted (const MidiBinding& b) override { actions.push_back (b.target); }
    void tapPosted (const MidiBinding& b, std::int64_t timeMs) override
    {
        taps.push_back (b.target);
        times.push_back (timeMs);
    }
    std::vector<int> actions, taps;
    std::vector<std::int64_t> times;
};

struct Tables : ::testing::Test
{
    TemporaryFolder folder;
    MidiLearnHandler handler{Program ("Default", 8, "Test App"), File (String ((folder / "g.rlmb").c_str())),
                             String ("MIDI Bindings")};

    void learn (int scope, int target, int type, int number)
    {
        MidiBinding b;
        b.scope = scope;
        b.target = target;
        b.tap = target == 2;
        handler.startLearning (b);
        handler.learn ({type, static_cast<std::uint8_t> (number)}, true);
    }
};

TEST_F (Tables, PublishedTableFollowsPresetOverGlobal)
{
    learn (1, 7, 0, 1);
    learn (1, 6, 0, 1);
    learn (1, MidiBinding::presetNext, 1, 5);
    {
        MidiLearnHandler::TableReader reader (handler);
        const auto cc1 = reader.getTable().getControllerBindings (1);
        ASSERT_EQ (cc1.size(), 2);
        EXPECT_EQ (cc1.first[0].target, 7);
        EXPECT_EQ (cc1.first[1].target, 6);
        EXPECT_EQ (reader.getTable().getProgramChangeBindings (5).size(), 1);
        EXPECT_TRUE (reader.getTable().getControllerBindings (200).isEmpty());
    }
    learn (0, 3, 0, 1);
    MidiLearnHandler::TableReader reader (handler);
    const auto cc1 = reader.getTable().getControllerBindings (1);
    ASSERT_EQ (cc1.size(), 1);
    EXPECT_EQ (cc1.first[0].target, 3);
}

TEST_F (Tables, MidiThreadSideAllocatesNothing)
{
    learn (1, MidiBinding::presetUserSelected, 0, 10);
    learn (1, 2, 0, 11);
    MidiBinding next;
    next.scope = 1;
    next.target = MidiBinding::presetNext;
    handler.startLearning (next);

    bool taken = false;
    EXPECT_NO_ALLOCATION ({
        MidiLearnHandler::TableReader reader (handler);
        taken = handler.learnFromMidiThread ({1, 4}, true);
        for (const auto& b : reader.getTable().getControllerBindings (10))
            reader.postSpecialAction (b);
        for (const auto& b : reader.getTable().getControllerBindings (11))
            reader.postTap (b, 1234);
    });
    EXPECT_TRUE (taken);
    EXPECT_FALSE (handler.isLearning()); // disarmed at once: later messages apply bindings again
    EXPECT_FALSE (handler.learnFromMidiThread ({1, 5}, true));
    EXPECT_EQ (handler.findBinding (1, 1, MidiBinding::presetNext, 4), nullptr); // not before the message thread

    Posted posted;
    handler.handlePendingMessages (&posted);
    EXPECT_NE (handler.findBinding (1, 1, MidiBinding::presetNext, 4), nullptr);
    EXPECT_EQ (posted.actions, std::vector<int>{MidiBinding::presetUserSelected});
    EXPECT_EQ (posted.taps, std::vector<int>{2});
    EXPECT_EQ (posted.times, std::vector<std::int64_t>{1234});
    EXPECT_FALSE (handler.hasPendingMessages());
}

TEST_F (Tables, AQueuedLearnIsDroppedWhenANewLearnStarted)
{
    MidiBinding b;
    b.scope = 1;
    b.target = 4;
    handler.startLearning (b);
    ASSERT_TRUE (handler.learnFromMidiThread ({0, 9}, true));
    b.target = 5;
    handler.startLearning (b);
    handler.handlePendingMessages (nullptr);
    EXPECT_EQ (handler.findBinding (1, 0, 4, 9), nullptr);
    EXPECT_EQ (handler.findBinding (1, 0, 5, 9), nullptr);
    EXPECT_TRUE (handler.isLearning());
}

TEST_F (Tables, PostedBindingOutlivesItsTable)
{
    learn (0, MidiBinding::presetUserSelected, 0, 10);
    {
        MidiLearnHandler::TableReader reader (handler);
        ASSERT_TRUE (reader.postSpecialAction (reader.getTable().getControllerBindings (10).first[0]));
    }
    handler.clearPresetBindings(); // the table of the posted binding is retired
    Posted posted;
    handler.handlePendingMessages (&posted);
    EXPECT_EQ (posted.actions, std::vector<int>{MidiBinding::presetUserSelected});
}

TEST_F (Tables, AFullQueueRefusesInsteadOfBlocking)
{
    learn (1, MidiBinding::presetNext, 0, 10);
    MidiLearnHandler::TableReader reader (handler);
    const MidiBinding& b = reader.getTable().getControllerBindings (10).first[0];
    int accepted = 0;
    for (int i = 0; i < MidiLearnHandler::queueCapacity + 10; ++i)
        accepted += reader.postSpecialAction (b) ? 1 : 0;
    EXPECT_EQ (accepted, MidiLearnHandler::queueCapacity);
    MidiBinding elsewhere = b;
    EXPECT_FALSE (reader.postSpecialAction (elsewhere)); // not a binding of the table
    Posted posted;
    handler.handlePendingMessages (&posted);
    EXPECT_EQ (posted.actions.size(), static_cast<std::size_t> (MidiLearnHandler::queueCapacity));
}

// A learnt message that finds the queue full re-arms the learn it disarmed; a cancel made meanwhile
// must still hold.
TEST_F (Tables, CancelHoldsAgainstAMidiThreadThatFindsTheQueueFull)
{
    learn (1, MidiBinding::presetNext, 0, 10);
    {
        MidiLearnHandler::TableReader reader (handler);
        const MidiBinding& b = reader.getTable().getControllerBindings (10).first[0];
        while (reader.postSpecialAction (b))
        {
        }
    }

    std::atomic<bool> stop{false}, pause{false};
    std::atomic<long> calls{0};
    std::thread midi (
        [&]
        {
            while (!stop.load())
            {
                if (!pause.load())
                    handler.learnFromMidiThread ({0, 4}, true);
                ++calls;
            }
        });
    MidiBinding b;
    b.scope = 1;
    b.target = 3;
    int stillLearning = 0;
    for (int i = 0; i < 2000; ++i)
    {
        handler.startLearning (b);
        for (const long seen = calls.load(); calls.load() < seen + 2;)
        {
        }
        handler.cancelLearning();
        pause = true;
        for (const long seen = calls.load(); calls.load() < seen + 2;) // the call under way has ended
        {
        }
        stillLearning += handler.isLearning() ? 1 : 0;
        pause = false;
    }
    stop = true;
    midi.join();
    EXPECT_EQ (stillLearning, 0);
    handler.handlePendingMessages (nullptr);
}

// The MIDI thread reads while the message thread keeps changing the bindings (run under a sanitizer
// to see a use after free).
TEST_F (Tables, ReadersOnTheMidiThreadSeeWholeTablesWhileTheyChange)
{
    std::atomic<bool> stop{false};
    std::atomic<long> seen{0};
    std::thread midi (
        [&]
        {
            while (!stop.load())
            {
                MidiLearnHandler::TableReader reader (handler);
                const auto set = reader.getTable().getControllerBindings (20);
                for (const auto& b : set)
                {
                    ASSERT_TRUE (b.target >= 0 && b.target < 8);
                    seen += b.number;
                }
                if (!set.isEmpty())
                    reader.postSpecialAction (set.first[0]);
            }
        });
    Posted posted;
    for (int i = 0; i < 300 || (seen.load() == 0 && i < 1000000); ++i)
    {
        learn (0, i % 8, 0, 20);
        if (i % 3 == 0)
            handler.clearPresetBindings();
        handler.handlePendingMessages (&posted);
    }
    stop = true;
    midi.join();
    handler.handlePendingMessages (&posted);
    EXPECT_GT (seen.load(), 0);
}
// A host thread publishing (a restore clears the preset bindings) while the plug-in's message
// thread drains the queue: both free the retired tables. The host thread is held for 50 ms inside
// the free of one; the drain must neither free it again nor see the list half changed.
std::atomic<const void*> heldTable{nullptr};
std::atomic<bool> insideFree{false};

TEST_F (Tables, PublishingAndDrainingOnTwoThreadsFreeEachTableOnceThread)
{
    learn (1, 7, 0, 1);
    {
        MidiLearnHandler::TableReader reader (handler);
        heldTable = &reader.getTable();
        handler.clearPresetBindings(); // retired, but kept while it is read
    }
    VantorTest::setDeleteHook (
        [] (void* p) noexcept
        {
            const void* expected = p;
            if (heldTable.compare_exchange_strong (expected, nullptr))
            {
                insideFree = true;
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            }
        });
    std::thread host ([this] { handler.clearPresetBindings(); });
    while (!insideFree.load())
        std::this_thread::yield();
    Posted posted;
    handler.handlePendingMessages (&posted);
    host.join();
    VantorTest::setDeleteHook (nullptr);
    MidiLearnHandler::TableReader reader (handler);
    EXPECT_EQ (reader.getTable().getControllerBindings (1).size(), 1);
}
} // namespace

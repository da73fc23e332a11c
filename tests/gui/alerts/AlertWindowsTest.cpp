#include "gui/alerts/AlertWindows.h"

#include "gui/controls/MidiLearnAlertWindow.h"
#include "tests/gui/GuiTestEnvironment.h"

#include <vector>

namespace
{
struct Answer
{
    int result = -1;
    int calls = 0;
};

juce::ModalComponentManager::Callback* recordInto (Answer& answer)
{
    return juce::ModalCallbackFunction::create (
        [&answer] (int result)
        {
            answer.result = result;
            ++answer.calls;
        });
}

juce::AlertWindow* alertOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (child))
            return alert;
    return nullptr;
}

std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& alert)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);
    return buttons;
}

// Key presses reach the window as they do from its peer.
void press (juce::Component& window, int key)
{
    window.keyPressed (juce::KeyPress (key));
}

struct Editor : ::testing::Test
{
    void SetUp() override
    {
        editor = std::make_unique<juce::Component>();
        editor->setSize (800, 450);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }
    void TearDown() override
    {
        editor.reset();
        VantorTest::runPendingMessages();
    }

    void ask (Answer& answer, bool keep = false)
    {
        showTwoButtonAlert (juce::MessageBoxIconType::WarningIcon, "Warning",
                            "Current preset is not saved and will be discarded, do you wish to continue?", "Yes", "No",
                            *editor, recordInto (answer), nullptr, keep);
    }

    std::unique_ptr<juce::Component> editor;
};
} // namespace

TEST_F (Editor, ReturnAnswersTheFirstButtonAndTheWindowGoes)
{
    Answer answer;
    ask (answer);
    juce::Component::SafePointer<juce::AlertWindow> alert (alertOf (*editor));
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->isVisible());
    EXPECT_TRUE (alert->isCurrentlyModal());
    EXPECT_EQ (alert->getName(), "Warning");
    EXPECT_EQ (alert->getNumButtons(), 2);
    const auto buttons = buttonsOf (*alert);
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0]->getButtonText(), "Yes");
    EXPECT_EQ (buttons[1]->getButtonText(), "No");
    EXPECT_EQ (alert->getBounds().getCentre(), editor->getLocalBounds().getCentre());
    EXPECT_EQ (&alert->getLookAndFeel(), &editor->getLookAndFeel());

    press (*alert, juce::KeyPress::returnKey);
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return answer.calls == 1 && alert == nullptr; }));
    EXPECT_EQ (answer.result, 1);
}

TEST_F (Editor, EscapeAnswersTheSecondButton)
{
    Answer answer;
    ask (answer);
    press (*alertOf (*editor), juce::KeyPress::escapeKey);
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return answer.calls == 1; }));
    EXPECT_EQ (answer.result, 0);
}

TEST_F (Editor, KeptWindowLeavesTheParentAfterTheAnswer)
{
    Answer answer;
    ask (answer, true);
    std::unique_ptr<juce::AlertWindow> alert (alertOf (*editor));
    press (*alert, juce::KeyPress::returnKey);
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return answer.calls == 1; }));
    EXPECT_EQ (alert->getParentComponent(), nullptr);
}

TEST_F (Editor, ClosingTheEditorDiscardsTheAnswer)
{
    Answer answer;
    ask (answer);
    juce::Component::SafePointer<juce::AlertWindow> alert (alertOf (*editor));
    editor.reset();
    VantorTest::runMessageLoopUntil ([&] { return alert == nullptr; });
    EXPECT_EQ (alert, nullptr); // nothing is left modal with no one to answer it
    EXPECT_EQ (answer.calls, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (MidiLearnAlertWindow, CancelEscapeAndClicksElsewhereEndIt)
{
    for (int way = 0; way < 2; ++way)
    {
        Answer answer;
        auto* window = new MidiLearnAlertWindow();
        EXPECT_EQ (window->getName(), "MIDI Learn");
        ASSERT_EQ (buttonsOf (*window).size(), 1u);
        EXPECT_EQ (buttonsOf (*window)[0]->getButtonText(), "Cancel");
        EXPECT_TRUE (window->isAlwaysOnTop());
        window->enterModalState (false, recordInto (answer), true);
        if (way == 0)
            press (*window, juce::KeyPress::escapeKey);
        else
            window->inputAttemptWhenModal();
        ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return answer.calls == 1; }));
        EXPECT_EQ (answer.result, 1);
    }
    EXPECT_EQ (&getHalfScaleTransform(), &getHalfScaleTransform());
    EXPECT_EQ (getHalfScaleTransform().mat00, 0.5f);
}

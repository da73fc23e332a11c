#include "gui/views/MidiSettingsTableListBox.h"

#include "framework/MidiLearnHandler.h"
#include "gui/controls/FilmStripKnob.h"
#include "tests/gui/views/PopupTestSupport.h"

#include <atomic>
#include <thread>

using namespace MidiSettingsTableCommons;
using VantorTest::PopupProcessor;

namespace
{
constexpr int eqLmfGain = 230;

// Learns controller number for a parameter as the user does it: the control's "MIDI Learn" item,
// then the controller arriving through block processing.
void learnFromControl (PopupProcessor& processor, int parameter, int scope, int number)
{
    FilmStripKnob knob (juce::Image(), 1, false, "knob");
    MidiLearnTarget target;
    target.id = parameter;
    knob.setMidiLearnTarget (&*processor, target);
    knob.requestLearn (scope);
    ASSERT_TRUE (processor->isMidiLearning());
    processor.sendController (number, 64);
    ASSERT_FALSE (processor->isMidiLearning());
}

juce::String cellText (juce::TableListBox& box, int column, int row)
{
    auto* cell = box.getCellComponent (column, row);
    if (auto* label = dynamic_cast<juce::Label*> (cell))
        return label->getText();
    if (auto* button = dynamic_cast<juce::Button*> (cell))
        return button->getButtonText();
    return cell == nullptr ? "<none>" : "<other>";
}

template<typename T>
T* cell (juce::TableListBox& box, int column, int row)
{
    return dynamic_cast<T*> (box.getCellComponent (column, row));
}

// Clicks a cell's button once the table has settled (its cells are made anew by every update).
void click (juce::TableListBox& box, int column, int row)
{
    VantorTest::runPendingMessages();
    auto* button = dynamic_cast<juce::Button*> (box.getCellComponent (column, row));
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    VantorTest::runPendingMessages();
}

// The name the current program gives the parameter ("Eq LMF Gain" for 230).
juce::String programName (PopupProcessor& processor, int index)
{
    auto* program = processor->getProgramBankAggregator().getCurrentBank()->getCurrentProgram();
    return program->getParameter (index)->name.toJuceString();
}

float parameterValue (PopupProcessor& processor, int index)
{
    return processor->getParameters()[index]->getValue();
}
} // namespace

class MidiSettingsTableListBoxTest : public ::testing::Test
{
protected:
    PopupProcessor processor;
    MidiSettingsTableListBox global{*processor, true, 860, 280};
    MidiSettingsTableListBox preset{*processor, false, 860, 576};
    Vantor::MidiLearnHandler& handler = *processor->getMidiLearnHandler();

    void SetUp() override
    {
        // Shown, as in the pop-up: a hidden list box does not update its cells.
        global.getTableListBox().setVisible (true);
        preset.getTableListBox().setVisible (true);
    }
};

TEST_F (MidiSettingsTableListBoxTest, AControllerLearntFromAControlIsListedWithItsNameMessageRangeAndRemove)
{
    EXPECT_EQ (global.getNumRows(), 0);
    learnFromControl (processor, eqLmfGain, 1, 7);
    global.refresh();
    preset.refresh();

    ASSERT_EQ (global.getNumRows(), 1);
    EXPECT_EQ (preset.getNumRows(), 0); // a global binding is not the preset's
    auto& box = global.getTableListBox();
    EXPECT_EQ (cellText (box, 1, 0), "Eq LMF Gain");
    EXPECT_EQ (programName (processor, eqLmfGain), "Eq LMF Gain");
    EXPECT_EQ (cellText (box, 2, 0), "CC # 7");
    EXPECT_EQ (cell<juce::Button> (box, 2, 0)->getTooltip(), "Click to bind a different MIDI message");
    auto* minimum = cell<MidiValueSlider> (box, 3, 0);
    auto* maximum = cell<MidiValueSlider> (box, 4, 0);
    ASSERT_NE (minimum, nullptr);
    ASSERT_NE (maximum, nullptr);
    EXPECT_EQ (minimum->getValue(), 0.0);
    EXPECT_EQ (maximum->getValue(), 1.0);
    EXPECT_EQ (minimum->getInterval(), 0.01);
    auto* remove = cell<MidiBindingActionButton> (box, 5, 0);
    ASSERT_NE (remove, nullptr);
    EXPECT_EQ (remove->getButtonText(), "Remove");
    EXPECT_TRUE (remove->isEnabled());
}

TEST_F (MidiSettingsTableListBoxTest, PresetBindingsAreListedOnlyInThePresetTable)
{
    learnFromControl (processor, 3, 0, 20);
    global.refresh();
    preset.refresh();
    EXPECT_EQ (global.getNumRows(), 0);
    ASSERT_EQ (preset.getNumRows(), 1);
    EXPECT_EQ (preset.getRows().getReference (0).target, 3);
    EXPECT_EQ (cellText (preset.getTableListBox(), 2, 0), "CC # 20");
}

TEST_F (MidiSettingsTableListBoxTest, RelearningTheMessageReplacesTheBindingAndKeepsItsRange)
{
    learnFromControl (processor, eqLmfGain, 1, 7);
    handler.setGlobalBindingMinimum (eqLmfGain, 0.2f);
    global.refresh();

    click (global.getTableListBox(), 2, 0);
    ASSERT_TRUE (processor->isMidiLearning());
    processor.sendController (9, 1);
    global.refresh(); // what the footer asks for when the learning ends

    ASSERT_EQ (global.getNumRows(), 1);
    EXPECT_EQ (cellText (global.getTableListBox(), 2, 0), "CC # 9");
    EXPECT_EQ (handler.findBinding (1, 0, eqLmfGain, 7), nullptr);
    const auto* binding = handler.findBinding (1, 0, eqLmfGain, 9);
    ASSERT_NE (binding, nullptr);
    EXPECT_FLOAT_EQ (binding->minimum, 0.2f);
}

TEST_F (MidiSettingsTableListBoxTest, RemovingDropsTheBindingFromTheTableTheHandlerAndTheGlobalFile)
{
    learnFromControl (processor, eqLmfGain, 1, 7);
    learnFromControl (processor, 5, 1, 8);
    global.refresh();
    ASSERT_EQ (global.getNumRows(), 2);

    const int row = global.getRows().getReference (0).target == eqLmfGain ? 0 : 1;
    click (global.getTableListBox(), 5, row);

    ASSERT_EQ (global.getNumRows(), 1); // rebuilt at once
    EXPECT_EQ (global.getRows().getReference (0).target, 5);
    EXPECT_EQ (handler.findBinding (1, 0, eqLmfGain, 7), nullptr);
    const juce::File file (handler.getGlobalBindingsFile().getPath().toUTF8());
    EXPECT_FALSE (file.loadFileAsString().contains (programName (processor, eqLmfGain)));

    // Learning it again lists it again.
    learnFromControl (processor, eqLmfGain, 1, 7);
    global.refresh();
    EXPECT_EQ (global.getNumRows(), 2);
    EXPECT_TRUE (file.loadFileAsString().contains (programName (processor, eqLmfGain)));
}

TEST_F (MidiSettingsTableListBoxTest, RangeSlidersWriteTheBindingThatIncomingControllersThenFollow)
{
    learnFromControl (processor, eqLmfGain, 1, 7);
    global.refresh();
    auto* minimum = cell<MidiValueSlider> (global.getTableListBox(), 3, 0);
    auto* maximum = cell<MidiValueSlider> (global.getTableListBox(), 4, 0);
    ASSERT_NE (minimum, nullptr);
    ASSERT_NE (maximum, nullptr);
    EXPECT_EQ (minimum->end, MidiValueSlider::minimumEnd);
    EXPECT_EQ (maximum->end, MidiValueSlider::maximumEnd);

    // A drag to 0.25 that ends writes the minimum.
    minimum->setValue (0.25, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (handler.findBinding (1, 0, eqLmfGain, 7)->minimum, 0.0f);
    global.sliderDragEnded (minimum);
    EXPECT_FLOAT_EQ (handler.findBinding (1, 0, eqLmfGain, 7)->minimum, 0.25f);
    // A typed value (no drag) is written at once.
    maximum->setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (handler.findBinding (1, 0, eqLmfGain, 7)->maximum, 0.75f);

    processor.sendController (7, 0);
    EXPECT_NEAR (parameterValue (processor, eqLmfGain), 0.25f, 1e-6f);
    processor.sendController (7, 127);
    EXPECT_NEAR (parameterValue (processor, eqLmfGain), 0.75f, 1e-6f);

    // A minimum above the maximum turns the control round.
    minimum->setValue (0.9, juce::dontSendNotification);
    global.sliderDragEnded (minimum);
    processor.sendController (7, 0);
    EXPECT_NEAR (parameterValue (processor, eqLmfGain), 0.9f, 1e-6f);

    // The global file keeps the range.
    const juce::File file (handler.getGlobalBindingsFile().getPath().toUTF8());
    EXPECT_TRUE (file.loadFileAsString().contains ("0.75"));
    EXPECT_FLOAT_EQ (global.getRows().getReference (0).minimum, 0.0f); // not rebuilt by a range change
}

TEST_F (MidiSettingsTableListBoxTest, ATapBindingShowsTapAfterItsNameAndNoRangeSliders)
{
    processor->startMidiLearn (1, eqLmfGain, 100.0f, 2000.0f, Vantor::Variant(), true, std::nullopt);
    processor.sendController (30, 1);
    global.refresh();
    ASSERT_EQ (global.getNumRows(), 1);
    EXPECT_EQ (cellText (global.getTableListBox(), 1, 0), programName (processor, eqLmfGain) + " [TAP]");
    EXPECT_EQ (cellText (global.getTableListBox(), 3, 0), "-");
    EXPECT_EQ (cellText (global.getTableListBox(), 4, 0), "-");
}

TEST_F (MidiSettingsTableListBoxTest, SortingByNameOrMessageInEitherDirection)
{
    learnFromControl (processor, eqLmfGain, 1, 2);
    learnFromControl (processor, 0, 1, 10);         // parameter 0
    processor->startMidiLearn (1, 1, 0.0f, 1.0f, Vantor::Variant(), false, std::nullopt);
    processor.sendMidi ({juce::MidiMessage::programChange (1, 3)});
    global.refresh();
    ASSERT_EQ (global.getNumRows(), 3);

    auto messages = [&] {
        std::vector<std::string> texts;
        for (const auto& r : global.getRows())
            texts.push_back (getMessageText (r).toUTF8());
        return texts;
    };
    auto names = [&] {
        std::vector<std::string> texts;
        for (const auto& r : global.getRows())
            texts.push_back (r.name.toUTF8());
        return texts;
    };

    global.getTableListBox().getHeader().setSortColumnId (2, true);
    VantorTest::runPendingMessages();
    EXPECT_EQ (messages(), (std::vector<std::string>{"CC # 10", "CC # 2", "PC # 3"}));
    global.getTableListBox().getHeader().setSortColumnId (2, false);
    VantorTest::runPendingMessages();
    EXPECT_EQ (messages(), (std::vector<std::string>{"PC # 3", "CC # 2", "CC # 10"}));

    global.getTableListBox().getHeader().setSortColumnId (1, true);
    VantorTest::runPendingMessages();
    auto sorted = names();
    EXPECT_TRUE (std::is_sorted (sorted.begin(), sorted.end())); // byte order
    global.getTableListBox().getHeader().setSortColumnId (3, false);
    VantorTest::runPendingMessages(); // keeps the comparator, turns round
    std::reverse (sorted.begin(), sorted.end());
    EXPECT_EQ (names(), sorted);
}

TEST_F (MidiSettingsTableListBoxTest, ColumnsTakeTheirSharesOfTheWidthAndRowsAlternateTheirShade)
{
    auto& box = global.getTableListBox();
    box.setSize (860, 280);
    box.resized();
    const auto& header = box.getHeader();
    EXPECT_EQ (header.getNumColumns (true), 5);
    const int expected[] = {255, 170, 170, 170, 85};
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (header.getColumnWidth (id), expected[id - 1]) << id;
    EXPECT_EQ (header.getColumnName (1), "Parameter");
    EXPECT_EQ (header.getColumnName (5), "Action");
    EXPECT_NE (getRowColour (1), getRowColour (0));
    EXPECT_EQ (box.getName(), "MidiSettingsTableListBox");
}

// The pop-up lists the preset bindings and re-ranges a global one on the message thread while a host
// thread restores, over and over, states whose preset bindings differ: the two never work on the
// binding tables at once (the fault shows under ThreadSanitizer). The list ends as the last state,
// which has the binding removed before the restores began, and the global binding keeps the last
// minimum written.
TEST_F (MidiSettingsTableListBoxTest, ListsAndRerangesBesideAHostThreadsRestoresThread)
{
    learnFromControl (processor, eqLmfGain, 1, 7);
    learnFromControl (processor, 3, 0, 20);
    juce::MemoryBlock withBinding, withoutBinding;
    processor->getStateInformation (withBinding);
    handler.removePresetBinding (3, {0, 20});
    processor->getStateInformation (withoutBinding);
    preset.refresh();
    ASSERT_EQ (preset.getNumRows(), 0);
    global.refresh();
    VantorTest::runPendingMessages();
    auto* minimum = cell<MidiValueSlider> (global.getTableListBox(), 3, 0);
    ASSERT_NE (minimum, nullptr);

    constexpr int restores = 24;
    std::atomic<bool> restoring{true};
    std::thread host (
        [&]
        {
            for (int i = 0; i < restores; ++i)
            {
                const auto& state = i % 2 == 0 ? withoutBinding : withBinding;
                processor->setStateInformation (state.getData(), (int)state.getSize());
            }
            restoring = false;
        });
    double written = 0.0;
    for (int i = 1; i == 1 || restoring.load(); ++i)
    {
        preset.refresh();
        written = (i % 10) * 0.05;
        minimum->setValue (written, juce::sendNotificationSync);
    }
    host.join();

    preset.refresh();
    VantorTest::runPendingMessages();
    ASSERT_EQ (preset.getNumRows(), 1);
    EXPECT_EQ (preset.getRows().getReference (0).target, 3);
    EXPECT_EQ (cellText (preset.getTableListBox(), 2, 0), "CC # 20");
    const auto* binding = handler.findBinding (1, 0, eqLmfGain, 7);
    ASSERT_NE (binding, nullptr);
    EXPECT_FLOAT_EQ (binding->minimum, (float)written);
}

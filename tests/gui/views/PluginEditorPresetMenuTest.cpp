#include "tests/gui/views/EditorFixture.h"

using namespace EditorTest;
using Editor = CRVSonmoraAFAudioProcessorEditor;
using Vantor::String;

namespace
{
using PresetMenu = Fixture;

const juce::String discardQuestion = "Current preset is not saved and will be discarded, do you wish to continue?";

// Items of a bank's sub-menu: ids in order and the column breaks after them.
struct Column
{
    std::vector<int> ids;
    std::vector<int> breaksAfter;
};

Column bankColumn (const juce::PopupMenu& root, const juce::String& bankName)
{
    Column column;
    for (juce::PopupMenu::MenuItemIterator it (root, false); it.next();)
        if (it.getItem().text == bankName && it.getItem().subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu, false); sub.next();)
            {
                column.ids.push_back (sub.getItem().itemID);
                if (sub.getItem().shouldBreakAfter)
                    column.breaksAfter.push_back (sub.getItem().itemID);
            }
    return column;
}
} // namespace

TEST_F (PresetMenu, ItemIdsEncodeBankAndProgramWithColumnsOfTwenty)
{
    std::vector<juce::String> names;
    for (int i = 1; i <= 45; ++i)
        names.push_back ("N" + juce::String (i).paddedLeft ('0', 2));
    writeBank ("Gamma", names);
    TearDown();
    open();
    const int gamma = bankIndex ("Gamma");
    ASSERT_GE (gamma, 0);

    editor->rebuildPresetMenu (false);
    const Column column = bankColumn (*editor->getPresetBox().getRootMenu(), "Gamma");
    ASSERT_EQ (column.ids.size(), 45u);
    EXPECT_EQ (column.ids.front(), (gamma + 1) * 1000 + 1);
    EXPECT_EQ (column.ids.back(), (gamma + 1) * 1000 + 45);
    const std::vector<int> breaks{(gamma + 1) * 1000 + 20, (gamma + 1) * 1000 + 40};
    EXPECT_EQ (column.breaksAfter, breaks);

    // The current program's id is selected.
    EXPECT_EQ (editor->getPresetBox().getSelectedId(), Editor::loadItemId (bankIndex ("Alpha"), 0));
    EXPECT_EQ (editor->getPresetBox().getText(), "P1");
}

TEST_F (PresetMenu, CommandStatesFollowTheProgramAndTheBank)
{
    writeBank ("Factory", {"F1", "F2"}, true);
    TearDown();
    open();
    const struct
    {
        int id;
        bool enabled;
    } writable[] = {{Editor::commandRenamePreset, true}, {Editor::commandRevert, false},
                    {Editor::commandSave, false},        {Editor::commandDeletePreset, true},
                    {Editor::commandCopy, true},         {Editor::commandPaste, Editor::presetClipboard() != nullptr},
                    {Editor::commandRenameBank, true},   {Editor::commandDeleteBank, true},
                    {Editor::commandNewPreset, true},    {Editor::commandNewBank, true}};
    for (const auto& c : writable)
    {
        const auto* item = menuItem (c.id);
        ASSERT_NE (item, nullptr) << c.id;
        EXPECT_EQ (item->isEnabled, c.enabled) << c.id;
    }
    // Modified: revert and save.
    setHostValue (markerParameter, 0.9f);
    EXPECT_TRUE (menuItem (Editor::commandRevert)->isEnabled);
    EXPECT_TRUE (menuItem (Editor::commandSave)->isEnabled);

    // A read-only bank: no new preset, no rename or delete of the bank; "Save into Bank" lists only
    // the other writable banks.
    selectBank ("Factory");
    EXPECT_FALSE (menuItem (Editor::commandNewPreset)->isEnabled);
    EXPECT_FALSE (menuItem (Editor::commandRenameBank)->isEnabled);
    EXPECT_FALSE (menuItem (Editor::commandDeleteBank)->isEnabled);
    EXPECT_NE (menuItem (Editor::saveIntoBankBase + bankIndex ("Alpha")), nullptr);
    EXPECT_NE (menuItem (Editor::saveIntoBankBase + bankIndex ("Beta")), nullptr);
    EXPECT_EQ (menuItem (Editor::saveIntoBankBase + bankIndex ("Factory")), nullptr);
    EXPECT_NE (menuItem (Editor::saveIntoNewBank), nullptr);
}

TEST_F (PresetMenu, ChoosingFromTheMenuLoadsTheProgram)
{
    ASSERT_TRUE (choose (Editor::loadItemId (bankIndex ("Beta"), 1)));
    EXPECT_EQ (bankName(), "Beta");
    EXPECT_EQ (programName(), "Q2");
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.2f);
    EXPECT_EQ (editor->getPresetBox().getText(), "Q2");
}

// A program chosen from the list reaches the box's listener a message later; the box's text rebuilt
// in between (after any other preset command) must not turn the choice back into the current program.
TEST_F (PresetMenu, AChoiceSurvivesARebuildBeforeItsNotification)
{
    auto& box = editor->getPresetBox();
    juce::String textAtTheRebuild;
    box.showPopup();
    ASSERT_TRUE (pickFromOpenMenu ({"Beta", "Q2"}));
    juce::MessageManager::callAsync (
        [&]
        {
            textAtTheRebuild = box.getText();
            editor->rebuildPresetMenu (true);
        });
    VantorTest::runPendingMessages();
    EXPECT_EQ (textAtTheRebuild, "Q2");
    EXPECT_EQ (bankName(), "Beta");
    EXPECT_EQ (programName(), "Q2");
    EXPECT_EQ (box.getText(), "Q2");
}

TEST_F (PresetMenu, ArrowsStepAndWrap)
{
    const struct
    {
        bool next;
        const char* expected;
    } steps[] = {{false, "P3"}, {false, "P2"}, {true, "P3"}, {true, "P1"}, {true, "P2"}};
    for (const auto& step : steps)
    {
        (step.next ? editor->getNextButton() : editor->getPreviousButton()).triggerClick();
        VantorTest::runPendingMessages();
        EXPECT_EQ (programName(), step.expected);
        EXPECT_EQ (editor->getPresetBox().getText(), step.expected);
    }
    // A bank of one program disables them.
    writeBank ("Solo", {"S1"});
    TearDown();
    open();
    selectBank ("Solo");
    editor->refresh (true);
    EXPECT_FALSE (editor->getNextButton().isEnabled());
    EXPECT_FALSE (editor->getPreviousButton().isEnabled());
}

TEST_F (PresetMenu, UnsavedChangesAreAskedAboutFirst)
{
    setHostValue (markerParameter, 0.9f);
    ASSERT_TRUE (program().isModified());

    // "No": nothing changes.
    ASSERT_TRUE (choose (Editor::loadItemId (bankIndex ("Alpha"), 2)));
    EXPECT_EQ (answerAlert ("Warning", false), discardQuestion);
    EXPECT_EQ (programName(), "P1");
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.9f);
    EXPECT_EQ (editor->getPresetBox().getText(), "P1");

    // "Yes": the changes are dropped and the target loads.
    ASSERT_TRUE (choose (Editor::loadItemId (bankIndex ("Alpha"), 2)));
    EXPECT_EQ (answerAlert ("Warning", true), discardQuestion);
    EXPECT_EQ (programName(), "P3");
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.3f);
    auto* p1 = bank().getProgram (0);
    EXPECT_FALSE (p1->isModified());
    EXPECT_FLOAT_EQ (p1->getParameterValue (markerParameter), 0.1f);

    // An unmodified program goes without a question.
    editor->getNextButton().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (findAlert (*editor, "Warning"), nullptr);
    EXPECT_EQ (programName(), "P1");
}

TEST_F (PresetMenu, ATemporaryProgramIsAskedAboutAndLeavesItsBank)
{
    Vantor::Program restored = Vantor::Program::createUserCopy (String ("From Session"), program());
    restored.setTemporary (true);
    bank().addProgram (restored, true);
    processor->selectProgram (bank().getCurrentProgramIndex(), true);
    editor->rebuildPresetMenu (true);
    ASSERT_EQ (programName(), "From Session");

    editor->getNextButton().triggerClick();
    EXPECT_EQ (answerAlert ("Warning", true), discardQuestion);
    EXPECT_EQ (programName(), "P1");
    EXPECT_EQ (programsInMemory(), (std::vector<juce::String>{"P1", "P2", "P3"}));
}

TEST_F (PresetMenu, CopyPasteAndRevert)
{
    Editor::presetClipboard().reset();
    EXPECT_FALSE (menuItem (Editor::commandPaste)->isEnabled);
    ASSERT_TRUE (choose (Editor::commandCopy));
    ASSERT_NE (Editor::presetClipboard(), nullptr);

    ASSERT_TRUE (choose (Editor::loadItemId (bankIndex ("Beta"), 1)));
    ASSERT_FLOAT_EQ (hostValue (markerParameter), 0.2f);
    ASSERT_TRUE (choose (Editor::commandPaste));
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.1f);
    EXPECT_TRUE (program().isModified());
    EXPECT_EQ (programName(), "Q2");

    ASSERT_TRUE (choose (Editor::commandRevert));
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.2f);
    EXPECT_FALSE (program().isModified());

    // One clipboard for every editor of the process: a second copy takes the values in.
    auto other = std::make_unique<CRVSonmoraAFAudioProcessor>();
    std::unique_ptr<Editor> otherEditor (static_cast<Editor*> (other->createEditor()));
    other->getParameters()[markerParameter]->setValueNotifyingHost (0.7f);
    otherEditor->copyPreset();
    editor->pastePreset();
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.7f);
    otherEditor.reset();
    other.reset();
}

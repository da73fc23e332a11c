#include "gui/views/MidiSettingsSpecialBindingsTableListBox.h"

#include "framework/MidiLearnHandler.h"
#include "tests/gui/views/PopupTestSupport.h"

using namespace MidiSettingsTableCommons;
using VantorTest::PopupProcessor;

namespace
{
std::vector<std::string> rowNames (const MidiSettingsSpecialBindingsTableListBox& table)
{
    std::vector<std::string> names;
    for (const auto& r : table.getRows())
        names.push_back (r.name.toUTF8());
    return names;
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

int rowOf (const MidiSettingsSpecialBindingsTableListBox& table, const char* name)
{
    for (int i = 0; i < table.getRows().size(); ++i)
        if (table.getRows().getReference (i).name == Vantor::String (name))
            return i;
    return -1;
}

Vantor::Variant chosenPreset (const Vantor::Variant& bank, const Vantor::Variant& preset)
{
    Vantor::Variant data (Vantor::Variant::Type::Object);
    Vantor::NamedVariant::set (data.getMembers(), Vantor::String ("Bank"), bank);
    Vantor::NamedVariant::set (data.getMembers(), Vantor::String ("Preset"), preset);
    return data;
}
} // namespace

class MidiSettingsSpecialBindingsTableListBoxTest : public ::testing::Test
{
protected:
    PopupProcessor processor;
    MidiSettingsSpecialBindingsTableListBox features{*processor, true, 860, 280};
    Vantor::MidiLearnHandler& handler = *processor->getMidiLearnHandler();

    void SetUp() override { features.getTableListBox().setVisible (true); }
};

TEST_F (MidiSettingsSpecialBindingsTableListBoxTest, WithNothingBoundFourFeaturesWaitWithoutAMessage)
{
    EXPECT_EQ (rowNames (features),
               (std::vector<std::string>{"Preset - Next", "Preset - Previous", "Tap Tempo", "Tuner - Show/Hide"}));
    auto& box = features.getTableListBox();
    EXPECT_EQ (box.getName(), "MidiSettingsSpecialBindingsTableListBox");
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (cellText (box, 2, row), "None");
        EXPECT_EQ (cellText (box, 3, row), " -");
        auto* remove = dynamic_cast<juce::Button*> (box.getCellComponent (4, row));
        ASSERT_NE (remove, nullptr);
        EXPECT_FALSE (remove->isEnabled());
        EXPECT_NEAR (remove->getAlpha(), 0.5f, 0.01f);
    }
}

TEST_F (MidiSettingsSpecialBindingsTableListBoxTest, ClickingNoneLearnsTheFeatureGloballyAndListsIt)
{
    const int row = rowOf (features, "Tap Tempo");
    VantorTest::runPendingMessages(); // the cells are made anew by every update
    auto* learn = dynamic_cast<juce::Button*> (features.getTableListBox().getCellComponent (2, row));
    ASSERT_NE (learn, nullptr);
    learn->triggerClick();
    VantorTest::runPendingMessages();
    ASSERT_TRUE (processor->isMidiLearning());
    EXPECT_EQ (handler.getLearnBinding().target, Vantor::MidiBinding::tapTempo);
    EXPECT_EQ (handler.getLearnBinding().scope, Vantor::MidiBinding::globalScope);

    processor.sendController (20, 127);
    features.refresh();
    EXPECT_EQ (features.getNumRows(), 4); // the bound row takes the placeholder's place
    const int bound = rowOf (features, "Tap Tempo");
    EXPECT_EQ (cellText (features.getTableListBox(), 2, bound), "CC # 20");
    auto* remove = dynamic_cast<juce::Button*> (features.getTableListBox().getCellComponent (4, bound));
    ASSERT_NE (remove, nullptr);
    EXPECT_TRUE (remove->isEnabled());

    // Removing it brings the placeholder back.
    VantorTest::runPendingMessages();
    remove = dynamic_cast<juce::Button*> (features.getTableListBox().getCellComponent (4, bound));
    ASSERT_NE (remove, nullptr);
    remove->triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (handler.findBinding (1, 0, Vantor::MidiBinding::tapTempo, 20), nullptr);
    EXPECT_EQ (cellText (features.getTableListBox(), 2, rowOf (features, "Tap Tempo")), "None");
}

TEST_F (MidiSettingsSpecialBindingsTableListBoxTest, AChosenPresetIsListedOnlyWhenBoundWithItsBankAndPreset)
{
    EXPECT_EQ (rowOf (features, "Preset - User selected"), -1);
    processor->startMidiLearn (1, Vantor::MidiBinding::presetUserSelected, 0.0f, 1.0f,
                               chosenPreset (Vantor::Variant ("Factory Clean"), Vantor::Variant ("Glass")), false,
                               std::nullopt);
    processor.sendMidi ({juce::MidiMessage::programChange (1, 4)});
    features.refresh();
    EXPECT_EQ (rowNames (features), (std::vector<std::string>{"Preset - Next", "Preset - Previous",
                                                              "Preset - User selected", "Tap Tempo",
                                                              "Tuner - Show/Hide"}));
    const int row = rowOf (features, "Preset - User selected");
    EXPECT_EQ (cellText (features.getTableListBox(), 2, row), "PC # 4");
    EXPECT_EQ (cellText (features.getTableListBox(), 3, row), "Factory Clean : Glass");
}

TEST (MidiSettingsSpecialBindingsTableListBox, ContentNeedsBothBankAndPresetAsStrings)
{
    using Table = MidiSettingsSpecialBindingsTableListBox;
    EXPECT_EQ (Table::getContentText (chosenPreset (Vantor::Variant ("B"), Vantor::Variant ("P"))), "B : P");
    EXPECT_EQ (Table::getContentText (chosenPreset (Vantor::Variant ("B"), Vantor::Variant (3))), " -");
    EXPECT_EQ (Table::getContentText (chosenPreset (Vantor::Variant(), Vantor::Variant ("P"))), " -");
    EXPECT_EQ (Table::getContentText (Vantor::Variant ("B : P")), " -");
    EXPECT_EQ (Table::getContentText (Vantor::Variant()), " -");
}

TEST_F (MidiSettingsSpecialBindingsTableListBoxTest, ColumnsTakeTheirSharesOfTheWidth)
{
    auto& box = features.getTableListBox();
    box.resized();
    const int expected[] = {255, 170, 340, 85};
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ (box.getHeader().getColumnWidth (id), expected[id - 1]) << id;
    EXPECT_EQ (box.getHeader().getColumnName (3), "Content");
}

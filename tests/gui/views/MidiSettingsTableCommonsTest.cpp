#include "gui/views/MidiSettingsTableCommons.h"

#include "tests/gui/GuiTestEnvironment.h"

using namespace MidiSettingsTableCommons;

namespace
{
DataEntry entry (const char* name, int type, int number)
{
    DataEntry e;
    e.name = Vantor::String (name);
    e.messageType = type;
    e.number = (std::uint8_t)number;
    return e;
}

std::vector<std::string> sortedNames (std::vector<DataEntry> entries, const Vantor::AbstractComparator<DataEntry>& by,
                                      bool ascending)
{
    Vantor::Array<DataEntry> rows;
    for (const auto& e : entries)
        rows.add (e);
    rows.sort (by, ascending);
    std::vector<std::string> names;
    for (const auto& r : rows)
        names.push_back (r.name.toUTF8());
    return names;
}
} // namespace

TEST (MidiSettingsTableCommons, MessageTextNamesTheTypeAndNumberOrNone)
{
    const struct
    {
        int type;
        int number;
        const char* text;
    } cases[] = {{0, 7, "CC # 7"}, {1, 0, "PC # 0"},   {2, 5, "EXP # 5"}, {3, 5, " # 5"},
                 {9, 1, "N.A. # 1"}, {0, 127, "CC # 127"}, {0, 128, "None"}, {1, 255, "None"}};
    for (const auto& c : cases)
        EXPECT_STREQ (getMessageText (c.type, (std::uint8_t)c.number).toUTF8(), c.text) << c.type << " " << c.number;
}

TEST (MidiSettingsTableCommons, FeatureNamesBySpecialActionId)
{
    EXPECT_STREQ (getFeatureName (0x10000).toUTF8(), "Preset - Next");
    EXPECT_STREQ (getFeatureName (0x10001).toUTF8(), "Preset - Previous");
    EXPECT_STREQ (getFeatureName (0x10002).toUTF8(), "Preset - User selected");
    EXPECT_STREQ (getFeatureName (0x10003).toUTF8(), "Tuner - Show/Hide");
    EXPECT_STREQ (getFeatureName (0x10004).toUTF8(), "Tap Tempo");
    EXPECT_STREQ (getFeatureName (0x10005).toUTF8(), "");
    EXPECT_STREQ (getFeatureName (12).toUTF8(), "");
}

TEST (MidiSettingsTableCommons, MessagesSortByTheirTextSoTenComesBeforeTwoAndControllersBeforeProgramChanges)
{
    const std::vector<DataEntry> rows = {entry ("pc1", 1, 1), entry ("cc2", 0, 2), entry ("cc10", 0, 10),
                                         entry ("none", 3, 255), entry ("pc0", 1, 0)};
    const auto& byMessage = MidiBindingsMidiMessageComparator::getInstance();
    EXPECT_EQ (sortedNames (rows, byMessage, true), (std::vector<std::string>{"cc10", "cc2", "none", "pc0", "pc1"}));
    EXPECT_EQ (sortedNames (rows, byMessage, false), (std::vector<std::string>{"pc1", "pc0", "none", "cc2", "cc10"}));
}

TEST (MidiSettingsTableCommons, NamesSortCaseSensitively)
{
    const std::vector<DataEntry> rows = {entry ("amp", 0, 1), entry ("Zeta", 0, 2), entry ("Amp", 0, 3)};
    EXPECT_EQ (sortedNames (rows, MidiBindingsParameterNameComparator::getInstance(), true),
               (std::vector<std::string>{"Amp", "Zeta", "amp"}));
}

TEST (MidiSettingsTableCommons, RowsAreEqualForTheComparatorsWhenTheirTargetsAre)
{
    auto a = entry ("a", 0, 1), b = entry ("b", 1, 2);
    a.target = b.target = 4;
    EXPECT_TRUE (MidiBindingsParameterNameComparator::getInstance().equals (a, b));
    b.target = 5;
    EXPECT_FALSE (MidiBindingsMidiMessageComparator::getInstance().equals (a, b));
}

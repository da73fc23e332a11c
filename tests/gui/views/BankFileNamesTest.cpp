/*
 * Checks how a typed name becomes a preset name, a bank name and finally a file path. Preset names
 * only have their whitespace tidied, while bank names also lose characters that are trouble in
 * file names. A separate check returns a text for a refused name and an empty string for an
 * accepted one, and the path builder has to keep its result directly inside the given folder.
 */
#include "gui/views/BankFileNames.h"

#include <gtest/gtest.h>

using namespace BankFileNames;

TEST (BankFileNames, TypedNamesAreCleaned)
{
    // Slashes survive in a preset name but turn into underscores in a bank name. Trailing dots are
    // dropped from a bank name, yet ".." passes through cleaning unchanged, so refusing it is up
    // to bankNameProblem.
    const struct
    {
        const char* typed;
        const char* preset;
        const char* bank;
    } cases[] = {{"  Clean Chime  ", "Clean Chime", "Clean Chime"},
                 {"Two\nLines\t", "Two Lines", "Two Lines"},
                 {"a/b\\c", "a/b\\c", "a_b_c"},
                 {"What? <Now>: \"yes\" | *", "What? <Now>: \"yes\" | *", "What_ _Now__ _yes_ _ _"},
                 {"Ends with dots...", "Ends with dots...", "Ends with dots"},
                 {"..", "..", ".."},
                 {"   ", "", ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ (cleanPresetName (juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.preset)) << c.typed;
        EXPECT_EQ (cleanBankName (juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.bank)) << c.typed;
    }
}

TEST (BankFileNames, ReservedNamesAreRefused)
{
    // Device names are matched without regard to case and also with an extension, as in
    // "aux.bank". "Console" and "COM10" merely begin like one and are accepted.
    const char* const refused[] = {"", ".", "..", "...", ".hidden", "CON", "nul", "Com1", "lpt9", "aux.bank"};
    for (const char* name : refused)
        EXPECT_TRUE (bankNameProblem (name).isNotEmpty()) << name;
    const char* const accepted[] = {"My Bank", "Console", "COM10", "a.b", "Über Bank"};
    for (const char* name : accepted)
        EXPECT_TRUE (bankNameProblem (juce::String::fromUTF8 (name)).isEmpty()) << name;
    // 250 characters is the longest accepted name; with the five of ".bank" it makes 255, a common
    // limit for file names.
    EXPECT_TRUE (bankNameProblem (juce::String::repeatedString ("x", 251)).isNotEmpty());
    EXPECT_TRUE (bankNameProblem (juce::String::repeatedString ("x", 250)).isEmpty());
}

TEST (BankFileNames, BankFilesStayInTheirFolder)
{
    const Vantor::File folder ("/tmp/banks");
    // The path builder has rules of its own: it replaces slashes and a bare "..", but keeps the
    // colon that cleanBankName would replace.
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {{"My Bank", "/tmp/banks/My Bank.bank"},
                 {"../../etc/passwd", "/tmp/banks/___etc_passwd.bank"},
                 {"..", "/tmp/banks/_.bank"},
                 {"a/b", "/tmp/banks/a_b.bank"},
                 {"Album: Side A", "/tmp/banks/Album: Side A.bank"}};
    for (const auto& c : cases)
    {
        const Vantor::File file = bankFile (folder, Vantor::String (c.name));
        EXPECT_EQ (file.getPath().toJuceString(), juce::String (c.file)) << c.name;
        EXPECT_EQ (file.getParentDirectory().getPath().toJuceString(), "/tmp/banks") << c.name;
    }
}

#include "tests/gui/views/EditorFixture.h"

#include <csignal>
#include <sys/resource.h>

using namespace EditorTest;
using Editor = CRVSonmoraAFAudioProcessorEditor;
using Vantor::String;

namespace
{
using PresetDialogs = Fixture;
using Names = std::vector<juce::String>;

// Writes of more than a few bytes fail for the scope's life (for root too): the bank JSON is far
// larger, so every save fails, as on a full or read-only disk.
class FailingWrites
{
public:
    FailingWrites()
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = 64;
        ::setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FailingWrites()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

juce::String savingPresetError()
{
    return "Error while saving the preset.\nPlease check your user permissions for the bank folder:\n\n"
           + banksFolder().getFullPathName();
}

float markerOnDisk (const juce::String& bankName, const juce::String& programName)
{
    const juce::var document = juce::JSON::parse (fileText (bankName));
    if (auto* programs = document["Programs"].getArray())
        for (const auto& program : *programs)
            if (program["Name"].toString() == programName)
                if (auto* parameters = program["Parameters"].getArray())
                    if (parameters->size() > markerParameter)
                        if (auto* entry = (*parameters)[markerParameter].getDynamicObject())
                            if (entry->getProperties().size() == 1)
                                return (float)(double)entry->getProperties().getValueAt (0);
    return -1.0f;
}
} // namespace

TEST_F (PresetDialogs, NewPresetIsWrittenTrimmedAndBecomesCurrent)
{
    setHostValue (markerParameter, 0.9f);
    ASSERT_TRUE (choose (Editor::commandNewPreset));
    ASSERT_TRUE (dialogShows ("Create preset"));
    EXPECT_EQ (editor->getActiveDialog()->getTextEditorContents ("PresetName"), "New Preset");
    answerDialog ("PresetName", "  Fresh  ");

    EXPECT_EQ (programName(), "Fresh");
    EXPECT_FALSE (program().isModified());
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3", "Fresh"}));
    EXPECT_NEAR (markerOnDisk ("Alpha", "Fresh"), 0.9f, 1e-6f);
    // The changes went into the new preset; P1 keeps its stored values.
    EXPECT_FLOAT_EQ (bank().getProgram (0)->getParameterValue (markerParameter), 0.1f);
    EXPECT_FALSE (bank().getProgram (0)->isModified());
    EXPECT_NEAR (markerOnDisk ("Alpha", "P1"), 0.1f, 1e-6f);
    EXPECT_FALSE (dialogShows ("Create preset"));
    EXPECT_EQ (editor->getPresetBox().getText(), "Fresh");
}

TEST_F (PresetDialogs, EmptyAndControlCharacterNames)
{
    ASSERT_TRUE (choose (Editor::commandNewPreset));
    answerDialog ("PresetName", "   ");
    EXPECT_EQ (answerAlert ("Error", true), "Preset name cannot be empty.");
    // The dialog opens again with its initial text; nothing was written.
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Create preset"); }));
    EXPECT_EQ (editor->getActiveDialog()->getTextEditorContents ("PresetName"), "New Preset");
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3"}));

    answerDialog ("PresetName", "Two\nLines");
    EXPECT_EQ (programName(), "Two Lines");
}

TEST_F (PresetDialogs, AnExistingNameAsksBeforeOverwriting)
{
    ASSERT_TRUE (choose (Editor::commandNewPreset));
    answerDialog ("PresetName", "p2");
    EXPECT_EQ (answerAlert ("Warning", false),
               "A Preset named 'p2' already exists in the current bank, do you wish to overwrite it?");
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Create preset"); }));
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3"}));

    setHostValue (markerParameter, 0.8f);
    answerDialog ("PresetName", "p2");
    answerAlert ("Warning", true);
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "p2", "P3"}));
    EXPECT_NEAR (markerOnDisk ("Alpha", "p2"), 0.8f, 1e-6f);
    EXPECT_EQ (programsInMemory(), (Names{"P1", "p2", "P3"}));
    EXPECT_EQ (programName(), "p2");
}

TEST_F (PresetDialogs, PresetsStoredByAnotherInstanceStay)
{
    // Another instance stored "Ghost" in the same file after this one loaded the bank.
    writeBank ("Alpha", {"P1", "P2", "P3", "Ghost"});
    ASSERT_TRUE (choose (Editor::commandNewPreset));
    answerDialog ("PresetName", "Ghost");
    EXPECT_EQ (answerAlert ("Error", true),
               "A preset named 'Ghost' has already been stored by another instance, please choose another name.");
    EXPECT_EQ (programsInMemory(), (Names{"P1", "P2", "P3"}));

    ASSERT_TRUE (choose (Editor::commandNewPreset));
    answerDialog ("PresetName", "Mine");
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3", "Ghost", "Mine"}));
}

TEST_F (PresetDialogs, ABankFileRemovedBehindOurBackIsWrittenAnew)
{
    ASSERT_TRUE (bankFile ("Alpha").deleteFile());
    setHostValue (markerParameter, 0.6f);
    ASSERT_TRUE (choose (Editor::commandSave));
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3"}));
    EXPECT_NEAR (markerOnDisk ("Alpha", "P1"), 0.6f, 1e-6f);

    // Written anew for another preset: the unsaved changes of the current one stay out of it.
    ASSERT_TRUE (bankFile ("Alpha").deleteFile());
    setHostValue (markerParameter, 0.7f);
    ASSERT_TRUE (choose (Editor::commandNewPreset));
    answerDialog ("PresetName", "Copy");
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P1", "P2", "P3", "Copy"}));
    EXPECT_NEAR (markerOnDisk ("Alpha", "P1"), 0.6f, 1e-6f);
    EXPECT_NEAR (markerOnDisk ("Alpha", "Copy"), 0.7f, 1e-6f);
}

TEST_F (PresetDialogs, RenameWritesTheNewNameAndIgnoresACaseChange)
{
    ASSERT_TRUE (choose (Editor::commandRenamePreset));
    EXPECT_EQ (editor->getActiveDialog()->getTextEditorContents ("PresetName"), "P1");
    answerDialog ("PresetName", "p1");
    EXPECT_EQ (programName(), "P1");
    EXPECT_FALSE (dialogShows ("Edit preset name"));

    ASSERT_TRUE (choose (Editor::commandRenamePreset));
    answerDialog ("PresetName", "First");
    EXPECT_EQ (programName(), "First");
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"First", "P2", "P3"}));

    // Renaming onto another preset replaces it, on disk and in memory.
    ASSERT_TRUE (choose (Editor::commandRenamePreset));
    answerDialog ("PresetName", "P3");
    answerAlert ("Warning", true);
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P3", "P2"}));
    EXPECT_EQ (programsInMemory(), (Names{"P3", "P2"}));
    EXPECT_EQ (programName(), "P3");
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.1f);
}

TEST_F (PresetDialogs, SaveWritesTheValuesAndClearsTheModifiedFlag)
{
    ASSERT_TRUE (choose (Editor::loadItemId (bankIndex ("Alpha"), 1)));
    setHostValue (markerParameter, 0.55f);
    ASSERT_TRUE (choose (Editor::commandSave));
    EXPECT_NEAR (markerOnDisk ("Alpha", "P2"), 0.55f, 1e-6f);
    EXPECT_NEAR (markerOnDisk ("Alpha", "P1"), 0.1f, 1e-6f);
    EXPECT_FALSE (program().isModified());
    EXPECT_FALSE (menuItem (Editor::commandSave)->isEnabled);
}

TEST_F (PresetDialogs, AFailingSaveLeavesTheOldFileWhole)
{
    const juce::String before = fileText ("Alpha");
    const int files = banksFolder().getNumberOfChildFiles (juce::File::findFiles);
    setHostValue (markerParameter, 0.55f);
    {
        FailingWrites failing;
        editor->savePreset();
    }
    EXPECT_EQ (answerAlert ("Error", true), savingPresetError());
    EXPECT_EQ (fileText ("Alpha"), before);
    EXPECT_TRUE (program().isModified());
    // No temporary file is left beside it.
    EXPECT_EQ (banksFolder().getNumberOfChildFiles (juce::File::findFiles), files);

    {
        FailingWrites failing;
        ASSERT_TRUE (choose (Editor::commandNewPreset));
        answerDialog ("PresetName", "Lost");
    }
    EXPECT_EQ (answerAlert ("Error", true), savingPresetError());
    EXPECT_EQ (fileText ("Alpha"), before);
    EXPECT_EQ (programsInMemory(), (Names{"P1", "P2", "P3"}));
    // The dialog comes back for another try.
    EXPECT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Create preset"); }));
}

TEST_F (PresetDialogs, DeleteSelectsTheNeighbourAndRewritesTheFile)
{
    ASSERT_TRUE (choose (Editor::commandDeletePreset));
    ASSERT_TRUE (dialogShows ("Remove preset"));
    EXPECT_EQ (messageOf (*editor->getActiveDialog()), "Are you sure to delete 'P1'?");
    answerDialog ({}, {});
    EXPECT_EQ (programName(), "P2");
    EXPECT_EQ (bank().getCurrentProgramIndex(), 0);
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.2f);
    EXPECT_EQ (programsInMemory(), (Names{"P2", "P3"}));
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P2", "P3"}));

    // "Cancel" deletes nothing.
    ASSERT_TRUE (choose (Editor::commandDeletePreset));
    answerDialog ({}, {}, false);
    EXPECT_EQ (programsOnDisk ("Alpha"), (Names{"P2", "P3"}));
}

TEST_F (PresetDialogs, SaveIntoAnotherBank)
{
    setHostValue (markerParameter, 0.65f);
    ASSERT_TRUE (choose (Editor::saveIntoBankBase + bankIndex ("Beta")));
    ASSERT_TRUE (dialogShows ("Set preset name"));
    answerDialog ("PresetName", "q1");
    EXPECT_EQ (answerAlert ("Warning", true),
               "A Preset named 'q1' already exists in the selected bank, do you wish to overwrite it?");
    EXPECT_EQ (bankName(), "Beta");
    EXPECT_EQ (programName(), "q1");
    EXPECT_FLOAT_EQ (hostValue (markerParameter), 0.65f);
    EXPECT_EQ (programsOnDisk ("Beta"), (Names{"q1", "Q2"}));
    EXPECT_NEAR (markerOnDisk ("Beta", "q1"), 0.65f, 1e-6f);
    // The source program lost its changes; its file is untouched.
    EXPECT_FALSE (processor->getProgramBankAggregator().getBank (bankIndex ("Alpha"))->getProgram (0)->isModified());
    EXPECT_NEAR (markerOnDisk ("Alpha", "P1"), 0.1f, 1e-6f);
}

TEST_F (PresetDialogs, NewBankChecksItsNameAndWritesItsFile)
{
    const struct
    {
        const char* typed;
        const char* error;
    } refused[] = {{"   ", "Bank name cannot be empty."},
                   {"beta", "A Bank named 'beta' already exists, please remove it and try again or choose another name."},
                   {"..", "'..' cannot be used as a bank name, please choose another name."},
                   {".hidden", "A bank name cannot start with a dot, please choose another name."},
                   {"con", "'con' is a reserved name, please choose another name."}};
    const int entries = banksFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    for (const auto& c : refused)
    {
        ASSERT_TRUE (choose (Editor::commandNewBank));
        answerDialog ("BankName", c.typed);
        EXPECT_EQ (answerAlert ("Error", true), c.error) << c.typed;
        ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Create new Bank"); }));
        answerDialog ("BankName", {}, false);
    }
    EXPECT_EQ (banksFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), entries);

    // Separators cannot lead out of the folder.
    ASSERT_TRUE (choose (Editor::commandNewBank));
    answerDialog ("BankName", "Up/../Out");
    EXPECT_EQ (bankName(), "Up_.._Out");
    EXPECT_TRUE (bankFile ("Up_.._Out").existsAsFile());
    EXPECT_EQ (programsOnDisk ("Up_.._Out"), (Names{"P1"}));
    EXPECT_TRUE (banksFolder().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.bank").isEmpty());
    EXPECT_EQ (programsInMemory(), (Names{"P1"}));

    // A file of that name that is not a loaded bank is never written over.
    banksFolder().getChildFile ("Stray.bank").replaceWithText ("not a bank");
    ASSERT_TRUE (choose (Editor::commandNewBank));
    answerDialog ("BankName", "Stray");
    EXPECT_TRUE (answerAlert ("Error", true).startsWith ("A Bank file named 'Stray.bank' already exists"));
    EXPECT_EQ (banksFolder().getChildFile ("Stray.bank").loadFileAsString(), "not a bank");
}

TEST_F (PresetDialogs, ANewBankTakesTheTemporaryProgramOnlyOnceWritten)
{
    Vantor::Program restored = Vantor::Program::createUserCopy (String ("From Session"), program());
    restored.setTemporary (true);
    bank().addProgram (restored, true);
    processor->selectProgram (bank().getCurrentProgramIndex(), true);

    {
        FailingWrites failing;
        ASSERT_TRUE (choose (Editor::commandNewBank));
        answerDialog ("BankName", "Session Bank");
    }
    EXPECT_TRUE (answerAlert ("Error", true).startsWith ("Error while saving the bank."));
    EXPECT_EQ (bankName(), "Alpha");
    EXPECT_EQ (programName(), "From Session");
    EXPECT_FALSE (bankFile ("Session Bank").exists());
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Create new Bank"); }));

    answerDialog ("BankName", "Session Bank");
    EXPECT_EQ (bankName(), "Session Bank");
    EXPECT_EQ (programName(), "From Session");
    EXPECT_FALSE (program().isTemporary());
    EXPECT_EQ (programsOnDisk ("Session Bank"), (Names{"From Session"}));
    selectBank ("Alpha");
    EXPECT_EQ (programsInMemory(), (Names{"P1", "P2", "P3"}));
}

TEST_F (PresetDialogs, RenameBankMovesItsFile)
{
    writeBank ("Alpha", {"P1", "P2", "P3", "Ghost"});
    setHostValue (markerParameter, 0.45f);
    ASSERT_TRUE (choose (Editor::commandRenameBank));
    EXPECT_EQ (editor->getActiveDialog()->getTextEditorContents ("BankName"), "Alpha");
    answerDialog ("BankName", "ALPHA");
    EXPECT_EQ (bankName(), "Alpha");

    ASSERT_TRUE (choose (Editor::commandRenameBank));
    answerDialog ("BankName", "BETA");
    EXPECT_TRUE (answerAlert ("Error", true).startsWith ("A Bank named 'BETA' already exists"));
    ASSERT_TRUE (VantorTest::runMessageLoopUntil ([&] { return dialogShows ("Edit bank name"); }));

    answerDialog ("BankName", "Omega");
    EXPECT_EQ (bankName(), "Omega");
    EXPECT_FALSE (bankFile ("Alpha").exists());
    // What was on disk, the other instance's preset included, under the new name.
    EXPECT_EQ (programsOnDisk ("Omega"), (Names{"P1", "P2", "P3", "Ghost"}));
    EXPECT_EQ (juce::JSON::parse (fileText ("Omega"))["Name"].toString(), "Omega");
    EXPECT_EQ (programsInMemory(), (Names{"P1", "P2", "P3", "Ghost"}));
    // The program being edited keeps its unsaved changes.
    EXPECT_EQ (programName(), "P1");
    EXPECT_TRUE (program().isModified());
    EXPECT_FLOAT_EQ (program().getParameterValue (markerParameter), 0.45f);
}

TEST_F (PresetDialogs, DeleteBankRemovesItsFileAndSelectsTheNeighbour)
{
    ASSERT_TRUE (choose (Editor::commandDeleteBank));
    EXPECT_EQ (messageOf (*editor->getActiveDialog()),
               "Are you sure to delete 'Alpha'?\nCurrent settings will be discarded.");
    answerDialog ({}, {}, false);
    EXPECT_TRUE (bankFile ("Alpha").existsAsFile());

    // The bank before it becomes current, or the second when it was the first.
    auto& banks = processor->getProgramBankAggregator();
    const int alpha = bankIndex ("Alpha");
    const auto neighbour = Vantor::juce_ext::toJuceString (banks.getBank (alpha == 0 ? 1 : alpha - 1)->getName());
    ASSERT_TRUE (choose (Editor::commandDeleteBank));
    answerDialog ({}, {});
    EXPECT_FALSE (bankFile ("Alpha").exists());
    EXPECT_EQ (bankName(), neighbour);
    EXPECT_EQ (bankIndex ("Alpha"), -1);

    // Deleting the first bank makes the former second current.
    selectBank ("Beta");
    while (bankIndex ("Beta") > 0)
        banks.removeBank (0);
    ASSERT_EQ (banks.getCurrentBankIndex(), 0);
    if (banks.getNumBanks() == 1)
        banks.addBank (Vantor::ProgramBank (String ("Zeta"), program(), &PluginProperties::getInstance()), false);
    const auto second = Vantor::juce_ext::toJuceString (banks.getBank (1)->getName());
    editor->showDeleteBankDialog();
    answerDialog ({}, {});
    EXPECT_EQ (banks.getCurrentBankIndex(), 0);
    EXPECT_EQ (bankName(), second);
    EXPECT_FALSE (bankFile ("Beta").exists());
    // The last bank cannot go.
    if (banks.getNumBanks() == 1)
    {
        EXPECT_FALSE (menuItem (Editor::commandDeleteBank)->isEnabled);
    }
}

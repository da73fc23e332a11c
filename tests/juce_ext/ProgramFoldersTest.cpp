#include "tests/core/TemporaryFolder.h"
#include "tests/juce_ext/FixtureApplication.h"

#include "core/JSON.h"

#include <filesystem>

using Vantor::File;
using Vantor::JSON;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;
using VantorTest::FixtureApplication;
using VantorTest::TemporaryFolder;

namespace
{
// An application whose collection starts empty, as a product's constructor finds it.
struct EmptyApplication : FixtureApplication
{
    EmptyApplication() : FixtureApplication (false)
    {
        CollectionChange change (*this);
        getProgramBankAggregator().clear();
        getProgramBankAggregator().setCurrentBankIndex (-1);
    }
};

std::string programText (const char* name, const char* bankName)
{
    Program program = Program::createUserCopy (name, FixtureApplication::makeTemplate(), bankName, 3);
    Variant document (Variant::Type::Object);
    program.toJSON (document);
    return JSON::toString (document).toUTF8();
}

void writeBank (const std::string& path, const char* name, std::initializer_list<const char*> programs)
{
    ProgramBank bank (name, FixtureApplication::makeTemplate(), &FixtureApplication::fixtureDescriptor());
    bank.removeProgram (bank.indexOfProgram ("Default"));
    for (const char* program : programs)
        bank.addProgram (Program::createUserCopy (program, FixtureApplication::makeTemplate()), false);
    ASSERT_TRUE (bank.writeToFile (File (path.c_str())).success);
}

TEST (ProgramFoldersTest, MissingFolderGivesOneDefaultBank)
{
    EmptyApplication app;
    app.loadProgramBanks (File ("/nonexistent/vantor/banks"), "bank", "Factory", FixtureApplication::makeTemplate());
    auto& banks = app.getProgramBankAggregator();
    ASSERT_EQ (banks.getNumBanks(), 1);
    EXPECT_EQ (banks.getCurrentBank()->getName(), String ("Default"));
    EXPECT_EQ (banks.getCurrentBank()->getNumPrograms(), 1);
}

TEST (ProgramFoldersTest, BankFilesLoadSortedAndTheDefaultBankIsChosen)
{
    TemporaryFolder folder;
    writeBank (folder / "b.bank", "Rock", {"Zed", "Alpha"});
    writeBank (folder / "a.bank", "Factory", {"One"});
    TemporaryFolder::writeFile (folder / "broken.bank", "{ not json");
    TemporaryFolder::writeFile (folder / "other.txt", "{}");

    EmptyApplication app;
    app.loadProgramBanks (File ((folder / "").c_str()), ".bank", "rock", FixtureApplication::makeTemplate());
    auto& banks = app.getProgramBankAggregator();
    ASSERT_EQ (banks.getNumBanks(), 2);
    EXPECT_EQ (banks.getBank (0)->getName(), String ("Factory"));
    EXPECT_EQ (banks.getCurrentBank()->getName(), String ("Rock"));
    EXPECT_EQ (banks.getCurrentBank()->getProgram (0)->getName(), String ("Alpha"));
}

TEST (ProgramFoldersTest, ProgramFoldersCorrectMismatchedNames)
{
    TemporaryFolder folder;
    std::filesystem::create_directory (folder / "Rock");
    std::filesystem::create_directory (folder / ".hidden");
    TemporaryFolder::writeFile (folder / "Rock/Lead.json", programText ("Solo", "Rock"));
    TemporaryFolder::writeFile (folder / "Rock/Clean.json", programText ("Clean", "Jazz"));
    TemporaryFolder::writeFile (folder / ".hidden/Lead.json", programText ("Lead", "Hidden"));

    EmptyApplication app;
    ::testing::internal::CaptureStdout();
    app.loadProgramFolders (File ((folder / "").c_str()), "json", "Rock", FixtureApplication::makeTemplate());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE (out.find ("Loaded program file 'Lead' with mismatched name 'Solo'. Correcting... "), std::string::npos);
    EXPECT_NE (out.find ("Loaded program file from folder 'Rock' with mismatched bank name 'Jazz'. Correcting... "),
               std::string::npos);

    auto& banks = app.getProgramBankAggregator();
    ASSERT_EQ (banks.getNumBanks(), 1);
    auto* rock = banks.getCurrentBank();
    EXPECT_EQ (rock->getName(), String ("Rock"));
    ASSERT_EQ (rock->getNumPrograms(), 3); // the template copy, Clean and Lead
    EXPECT_EQ (rock->getProgram (rock->indexOfProgram ("Lead"))->getName(), String ("Lead"));
    EXPECT_EQ (rock->getProgram (rock->indexOfProgram ("Clean"))->getBankName(), String ("Rock"));
}

TEST (ProgramFoldersTest, ExportWritesUserNamesAndIsRepeatable)
{
    TemporaryFolder banksFolder;
    TemporaryFolder destination;
    writeBank (banksFolder / "d.bank", "Default", {"Default", "../Escape"});

    EmptyApplication app;
    const File source ((banksFolder / "").c_str());
    const File target ((destination / "").c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE (app.exportProgramBanksAsFolders (source, "bank", target, "json", FixtureApplication::makeTemplate()));
    const std::string firstRun = TemporaryFolder::readFile (destination / "User Presets 1/User Preset 1.json");
    EXPECT_TRUE (app.exportProgramBanksAsFolders (source, "bank", target, "json", FixtureApplication::makeTemplate()));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE (out.find ("Created program file: "), std::string::npos);

    EXPECT_FALSE (firstRun.empty());
    EXPECT_EQ (TemporaryFolder::readFile (destination / "User Presets 1/User Preset 1.json"), firstRun);
    Variant document;
    ASSERT_TRUE (JSON::parse (String (firstRun.c_str()), document).success);
    Program program (FixtureApplication::makeTemplate());
    ASSERT_TRUE (program.fromJSON (document, nullptr).success);
    EXPECT_EQ (program.getName(), String ("User Preset 1"));
    EXPECT_EQ (program.getBankName(), String ("User Presets 1"));

    // A name with path separators stays inside the bank's folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (destination / ""))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ (files, 2u);
    EXPECT_FALSE (std::filesystem::exists (destination / "Escape.json"));
}
} // namespace

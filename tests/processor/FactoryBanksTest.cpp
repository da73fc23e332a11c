/*
 * Checks how six bundled bank texts get onto disk and from there into a program bank collection.
 * The first fixture works in a temporary folder: its tests install the texts, then change, add or
 * remove files, and may load the folder into a BankHost to inspect the resulting collection. The
 * second fixture constructs the real processor, whose constructor installs and loads the banks in
 * the folder that the installer reports. The tables of file names and program counts share their
 * index with FactoryBanks::getBank, so one position means the same bank throughout.
 */
#include "processor/FactoryBanks.h"

#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"

#include "tests/core/TemporaryFolder.h"

#include "core/JSON.h"
#include "framework/PluginProperties.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

using Vantor::File;
using Vantor::JSON;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;
using VantorTest::TemporaryFolder;

namespace
{
// Each entry is the bank's own name plus ".bank". The number prefixes make the table order and the
// sorted file order the same.
const char* const fileNames[FactoryBanks::numBanks] = {
    "01 Fenwright Guitar Tones.bank", "02 Fenwright Bass Tones.bank", "03 Album Guitar Tones.bank",
    "04 Album Bass Tones.bank",       "05 Additional Bass Tones.bank", "06 Corvane.bank"};
// Programs per bank, in the order of fileNames. The album banks at 2, 3 and 4 hold 50, 20 and 30,
// and the offsets in builtInCabinetOf follow from these counts.
const int programCounts[FactoryBanks::numBanks] = {36, 10, 50, 20, 30, 10};

// Uses the stored size and not a search for a closing zero, so comparisons with file contents
// cover exactly that many bytes.
std::string factoryText (int index)
{
    const auto* bank = FactoryBanks::getBank (index);
    return std::string (reinterpret_cast<const char*> (bank->text), (size_t) bank->size);
}

// A fatal assertion needs a function that returns void, so a failed parse is only recorded here
// and the caller goes on with whatever the document then holds.
Variant parse (const std::string& text)
{
    Variant document;
    EXPECT_TRUE (JSON::parse (String (text.c_str()), document).success);
    return document;
}

// The result is a reference, so callers keep the parsed document in a local variable for as long
// as they read from it.
const Variant& member (const Variant& object, const char* name)
{
    return Vantor::NamedVariant::getValue (object.getMembers(), name);
}

// Tells a file that was left alone from one that was replaced by a new file with the same text,
// which comparing contents cannot do. Returns 0 when the file cannot be examined.
ino_t inodeOf (const std::string& path)
{
    struct stat info{};
    return ::stat (path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Built at the first call and then shared by the tests of this file. It is const so that no test
// can change the defaults that the next one starts from.
const Program& defaultProgram()
{
    static const Program program = ProcessorParameters::createDefaultProgram();
    return program;
}

// Counts the names of a bank file that the current parameter table does not know.
struct MissingCounter : Program::MissingEntryListener
{
    // Both callbacks append to one list, so an empty list means that neither a parameter nor a
    // metadata key was unknown.
    void parameterMissing (Program&, const String& name) override { missing.push_back (name.toUTF8()); }
    void metadataKeyMissing (Program&, const String& key) override { missing.push_back (key.toUTF8()); }
    std::vector<std::string> missing;
};

// The bank collection of a product with the product's descriptor, empty as a constructor finds it.
class BankHost : public Vantor::juce_ext::AudioApplication
{
public:
    BankHost() : AudioApplication (&PluginProperties::getInstance())
    {
        CollectionChange change (*this);
        getProgramBankAggregator().clear();
        // With no bank left no index is valid. Starting from -1 also means that a bank found
        // current after loading was made so by loadBanks.
        getProgramBankAggregator().setCurrentBankIndex (-1);
    }
    const Vantor::ApplicationDescriptor* getDescriptor() const override { return &PluginProperties::getInstance(); }
    // The audio and editor overrides do nothing because the tests use this host only for its bank
    // collection.
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

class FactoryBanksTest : public ::testing::Test
{
protected:
    // Only forms the path. The folders below the temporary one do not exist until an install or a
    // test makes them.
    std::string banksFolder() const { return folder / "Documents/CRV/Sonmora/Ansel Fenwright/Banks"; }
    File banks() const { return File (banksFolder().c_str()); }
    std::string bankFile (int index) const { return banksFolder() + "/" + fileNames[index]; }

    // Loads the folder into a fresh host; returns the standard output of the loading.
    std::string load (BankHost& host)
    {
        ::testing::internal::CaptureStdout();
        // No upgrade function is passed, so programs keep the version they were read with. The
        // loading test relies on this when it expects version 0.
        FactoryBanks::loadBanks (host, banks(), defaultProgram(), nullptr);
        return ::testing::internal::GetCapturedStdout();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder folder;
};
} // namespace

TEST_F (FactoryBanksTest, FirstInstallWritesTheSixTextsIntoAnEmptyDocumentsFolder)
{
    EXPECT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (TemporaryFolder::readFile (bankFile (i)), factoryText (i)) << fileNames[i];
    // The comparisons above prove that the six files exist. Counting the regular files then proves
    // that nothing else lies beside them.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator (banksFolder()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ (entries, FactoryBanks::numBanks) << "no temporary file is left behind";
}

TEST_F (FactoryBanksTest, ASecondInstallWritesNothing)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    std::vector<ino_t> inodes;
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        inodes.push_back (inodeOf (bankFile (i)));
    // Finding the files already in place counts as success, so the result is true although nothing
    // is written.
    EXPECT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (inodeOf (bankFile (i)), inodes[(size_t) i]) << fileNames[i] << " was replaced";
}

// Presence decides, not content: the file at index 2 exists with other text and is kept, while the
// one at index 4 is gone and is written again. A user's edit therefore survives later installs.
TEST_F (FactoryBanksTest, AChangedFactoryFileStaysAndADeletedOneReturns)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    TemporaryFolder::writeFile (bankFile (2), "my own edit");
    std::filesystem::remove (bankFile (4));
    EXPECT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    EXPECT_EQ (TemporaryFolder::readFile (bankFile (2)), "my own edit");
    EXPECT_EQ (TemporaryFolder::readFile (bankFile (4)), factoryText (4));
}

TEST_F (FactoryBanksTest, AFolderThatCannotBeMadeWritesNothing)
{
    // A regular file takes the name of the first folder in the path, so the folders below it
    // cannot be made, whatever rights the user running the test has.
    TemporaryFolder::writeFile (folder / "Documents", "a file where the folder should be");
    EXPECT_FALSE (FactoryBanks::installFactoryBanks (banks()));
    EXPECT_FALSE (std::filesystem::exists (banksFolder()));
}

TEST_F (FactoryBanksTest, ConcurrentInstallsFromSeveralThreadsWriteEveryFileWhole)
{
    std::vector<std::thread> threads;
    // One int per thread, sized before the threads start, so each thread writes its own element
    // without a lock. A vector<bool> would not allow this, since it packs neighbouring elements
    // into shared words. The start value -1 differs from both outcomes, 0 and 1.
    std::vector<int> results (8, -1);
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back ([this, &results, t] { results[t] = FactoryBanks::installFactoryBanks (banks()) ? 1 : 0; });
    for (auto& thread : threads)
        thread.join();
    // Read only after the joins. A thread that finds a file already written by another one must
    // report success too.
    for (int result : results)
        EXPECT_EQ (result, 1);
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (TemporaryFolder::readFile (bankFile (i)), factoryText (i)) << fileNames[i];
}

TEST_F (FactoryBanksTest, WritingIfAbsentKeepsAnExistingFile)
{
    const std::string path = folder / "x.bank";
    EXPECT_TRUE (FactoryBanks::writeTextFileIfAbsent (File (path.c_str()), String ("first")));
    // The result says that the file is there, not that this call wrote it.
    EXPECT_TRUE (FactoryBanks::writeTextFileIfAbsent (File (path.c_str()), String ("second")));
    EXPECT_EQ (TemporaryFolder::readFile (path), "first");
    // A failed write leaves no file (the parent folder is missing here).
    EXPECT_FALSE (FactoryBanks::writeTextFileIfAbsent (File ((folder / "missing/x.bank").c_str()), String ("t")));
    // The missing parent folder is not created on the way either.
    EXPECT_FALSE (std::filesystem::exists (folder / "missing"));
}

TEST_F (FactoryBanksTest, EveryFactoryTextHasTheBankFormOfTheOlderLayout)
{
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
    {
        SCOPED_TRACE (fileNames[i]);
        const std::string text = factoryText (i);
        EXPECT_EQ (text.find ('\n'), std::string::npos);
        EXPECT_EQ (text.find ('\r'), std::string::npos);
        // Read as unsigned, so a byte such as 0xE9 is reported as 233 and not as a negative
        // number. The assertion is fatal, so the first bad byte ends the test instead of flooding
        // the output.
        for (unsigned char c : text)
            ASSERT_TRUE (c >= 32 && c < 127) << "not printable ASCII: " << (int) c;
        EXPECT_EQ (text.find ("\"Version\" : 1"), std::string::npos);

        const Variant bank = parse (text);
        // Cuts off the five characters of ".bank": "03 Album Guitar Tones.bank" has 26 characters,
        // and the first 21 are the bank name.
        const std::string name = std::string (fileNames[i]).substr (0, std::string (fileNames[i]).size() - 5);
        EXPECT_EQ (std::string (member (bank, "Name").getString().toUTF8()), name);
        EXPECT_EQ (member (member (bank, "Application"), "Name").getString(), String ("CRV Sonmora - Ansel Fenwright"));
        EXPECT_EQ (member (member (bank, "Application"), "Vendor").getString(), String ("Corvane"));
        EXPECT_EQ (member (member (bank, "Application"), "Version").getString(), String ("1.0.0"));
        EXPECT_TRUE (member (member (bank, "Attributes"), "Read Only").getBool());
        EXPECT_TRUE (member (member (bank, "Attributes"), "Version").isNull());
        EXPECT_EQ (member (bank, "Default Program").getInt(), 0);

        const auto& programs = member (bank, "Programs").getArray();
        ASSERT_EQ (programs.size(), programCounts[i]);
        for (int p = 0; p < programs.size(); ++p)
        {
            const Variant& program = programs.getReference (p);
            const std::string programName = member (program, "Name").getString().toUTF8();
            SCOPED_TRACE (programName);
            EXPECT_TRUE (member (program, "Model").isNull());
            char number[16];
            // Program names start with their one-based position in two digits and a space: p = 0
            // gives "01 " and p = 35 gives "36 ".
            std::snprintf (number, sizeof (number), "%02d ", p + 1);
            EXPECT_EQ (programName.substr (0, 3), number);
            const Variant& attributes = member (program, "Attributes");
            EXPECT_TRUE (member (attributes, "Read Only").getBool());
            EXPECT_TRUE (member (attributes, "Version").isNull());
            // In the first bank the programs from index 25 on, numbers 26 to 36, carry a bank
            // label of their own instead of the bank's name.
            const bool leadTone = i == 0 && p >= 25;
            EXPECT_EQ (std::string (member (attributes, "Bank").getString().toUTF8()),
                       leadTone ? std::string ("FENWRIGHT LEAD TONES") : name);
            EXPECT_EQ (member (program, "Parameters").getArray().size(), 191);

            const Variant& metadata = member (program, "Metadata");
            ASSERT_EQ (metadata.getMembers().size(), 4);
            EXPECT_FALSE (member (metadata, "AmpCabinetALocked").getBool());
            if (i == 1 || i == 3 || i == 4 || i == 5)
            {
                EXPECT_TRUE (member (metadata, "AmpCabinetBLocked").getBool());
            }
            const std::string path = member (metadata, "IRPathA").getString().toUTF8();
            if (i >= 2 && i <= 4)
            {
                // The branch is entered for i from 2 to 4, so i - 2 stays within the three
                // entries. The expected path keeps ${documents} as literal text, which leaves the
                // shipped bank free of any machine's own folder.
                const char* folders[] = {"3 Album Guitar Tones IRs", "4 Album Bass Tones IRs", "5 Additional Bass Tones IRs"};
                EXPECT_EQ (path, std::string ("${documents}/CRV/Sonmora/Ansel Fenwright/IRs/") + folders[i - 2] + "/" +
                                     programName + " IR.wav");
            }
            else
            {
                EXPECT_EQ (path, "");
            }
        }
    }
}

TEST_F (FactoryBanksTest, LoadingReadsEveryBankFileAndChoosesTheFirstFactoryBank)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    BankHost host;
    const std::string output = load (host);
    // A skipped file is named on the standard output, so silence means that each file was
    // accepted.
    EXPECT_EQ (output, "");
    auto& collection = host.getProgramBankAggregator();
    // The count equals the number of files: no default bank is added while the first factory bank
    // is present.
    ASSERT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
    {
        ASSERT_NE (collection.getBank (i), nullptr);
        EXPECT_EQ (collection.getBank (i)->getNumPrograms(), programCounts[i]);
    }
    ASSERT_NE (collection.getCurrentBank(), nullptr);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("01 Fenwright Guitar Tones"));
    EXPECT_EQ (collection.getCurrentBank()->getProgram (0)->getVersion(), 0);
}

TEST_F (FactoryBanksTest, ABrokenBankFileIsSkippedAndNamedOnTheStandardOutput)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    // The text ends inside a string and cannot be parsed. Its name sorts before the factory files,
    // so loading has to carry on past it to reach them.
    TemporaryFolder::writeFile (banksFolder() + "/00 Broken.bank", "{ \"Name\" : \"Half");
    // The extension test is exact: a valid bank under ".BANK" is not read.
    std::string other = factoryText (5);
    // The copy gets a name of its own. Under the old name a wrongly read file would merely replace
    // a factory bank, and the bank count would not show it.
    other.replace (other.find ("06 Corvane"), 10, "07 Shouted");
    TemporaryFolder::writeFile (banksFolder() + "/07 Shouted.BANK", other);
    BankHost host;
    const std::string output = load (host);
    EXPECT_NE (output.find ("00 Broken.bank"), std::string::npos) << output;
    // One line break is the message for the broken file. The file with the other extension is
    // passed over without a message.
    EXPECT_EQ (std::count (output.begin(), output.end(), '\n'), 1) << output;
    auto& collection = host.getProgramBankAggregator();
    EXPECT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    EXPECT_EQ (collection.indexOfBank ("07 Shouted"), -1);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("01 Fenwright Guitar Tones"));
}

TEST_F (FactoryBanksTest, OfTwoFilesHoldingOneBankTheLaterInSortedOrderStays)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    // "07 Corvane again.bank" sorts after "06 Corvane.bank" and holds a one-program bank of that name.
    ProgramBank copy ("06 CORVANE", defaultProgram(), &PluginProperties::getInstance());
    // The bank name inside the file identifies the bank, not the file name. It differs from the
    // factory bank's name only in case, and the two still count as one bank.
    ASSERT_TRUE (copy.writeToFile (File ((banksFolder() + "/07 Corvane again.bank").c_str())).success);
    BankHost host;
    load (host);
    auto& collection = host.getProgramBankAggregator();
    const int index = collection.indexOfBank ("06 Corvane");
    ASSERT_GE (index, 0);
    EXPECT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    // One program instead of the factory bank's ten shows that the later file won.
    EXPECT_EQ (collection.getBank (index)->getNumPrograms(), 1);
}

TEST_F (FactoryBanksTest, WithoutTheFirstFactoryBankADefaultBankIsCurrent)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    std::filesystem::remove (bankFile (0));
    BankHost host;
    load (host);
    auto& collection = host.getProgramBankAggregator();
    // Five files are left, and the added default bank brings the count back to six.
    EXPECT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    ASSERT_NE (collection.getCurrentBank(), nullptr);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("Default"));
    ASSERT_EQ (collection.getCurrentBank()->getNumPrograms(), 1);
    EXPECT_EQ (collection.getCurrentBank()->getProgram (0)->getName(), String ("Default"));
}

TEST_F (FactoryBanksTest, WithoutTheFolderOnlyTheDefaultBankIsLoadedAndEveryBankIsUpgraded)
{
    // Nothing is installed in this test, so the banks folder does not exist when loading starts.
    BankHost host;
    std::vector<std::string> upgraded;
    FactoryBanks::loadBanks (host, banks(), defaultProgram(),
                             [&] (ProgramBank& bank) { upgraded.push_back (bank.getName().toUTF8()); });
    auto& collection = host.getProgramBankAggregator();
    ASSERT_EQ (collection.getNumBanks(), 1);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("Default"));
    // The default bank comes from no file, yet it goes through the upgrade function as well, and
    // exactly once.
    EXPECT_EQ (upgraded, std::vector<std::string> {"Default"});
}

TEST_F (FactoryBanksTest, EveryNameInTheFactoryTextsIsOneOfTheOlderLayout)
{
    // Collects the names of the current table that the texts must not use. MissingCounter cannot
    // find them, because a newer name is known to the current table and so is never reported as
    // missing.
    std::set<std::string> later;
    for (int i = 0; i < ProcessorParameters::numParameters; ++i)
    {
        const std::string name = ProcessorParameters::getName (i).toUTF8();
        // Searching backwards from position 0 can match only at the start, which makes the first
        // two tests prefix tests. "Mic " may stand anywhere in the name.
        if (name.rfind ("Amp 6", 0) == 0 || name.rfind ("Fuzz", 0) == 0 || name.find ("Mic ") != std::string::npos ||
            (i >= 237 && i != 235 && i != 236))
            later.insert (name);
    }
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
    {
        SCOPED_TRACE (fileNames[i]);
        MissingCounter counter;
        ProgramBank bank ("Default", defaultProgram(), &PluginProperties::getInstance());
        ASSERT_TRUE (bank.fromJSON (parse (factoryText (i)), &counter).success);
        // The message is evaluated only when the expectation fails. The list then has an entry, so
        // front() is valid.
        EXPECT_TRUE (counter.missing.empty()) << counter.missing.front();
        const Variant document = parse (factoryText (i));
        // Looks at the names of the bank's first program only. The form test holds the other
        // programs to the same number of parameters.
        const auto& parameters =
            member (member (document, "Programs").getArray().getReference (0), "Parameters").getArray();
        for (int p = 0; p < parameters.size(); ++p)
        {
            // A parameter is an object with its name as the key, such as {"Amp A Model": 0.9}, so
            // the name is that of the first member.
            const std::string name = parameters.getReference (p).getMembers().getReference (0).name.toUTF8();
            EXPECT_EQ (later.count (name), 0u) << name << " is newer than the older layout";
        }
    }
}

namespace
{
// The processor as the product constructs it, in the test binary's documents folder.
class FactoryBanksProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The binary's environment gives the processors a private documents folder; these tests delete
        // files there, so they run only where it is a temporary one.
        const std::string folder = FactoryBanks::getInstaller().folder.getPath().toUTF8();
        const std::string temporary = std::filesystem::temp_directory_path().string() + "/";
        // The slash added above ends the comparison at a folder boundary: "/tmp2/x" does not start
        // with "/tmp/". Skipping in SetUp also keeps the test body from running, so nothing is
        // deleted while banksFolder is unset.
        if (folder.rfind (temporary, 0) != 0)
            GTEST_SKIP() << "the banks folder " << folder << " is not a temporary one";
        banksFolder = folder;
    }

    std::string bankFile (int index) const { return banksFolder + "/" + fileNames[index]; }

    juce::ScopedJuceInitialiser_GUI juce;
    std::string banksFolder;
};

// Gives the cabinet number for an album program; the caller passes the one-based program number.
// Bank 3 starts after 5 matching cabinets and the 50 of bank 2, so its first program gives 55 + 1
// = 56. Bank 4 starts at 75 and ends at 105. The zeros for banks 0, 1 and 5 are not used, as those
// banks take the cabinet of their model.
int builtInCabinetOf (int bankIndex, int programIndex)
{
    // The album categories of the built-in catalogue start after the five matching cabinets.
    const int first[] = {0, 0, 5, 55, 75, 0};
    return first[bankIndex] + programIndex;
}
} // namespace

TEST_F (FactoryBanksProcessorTest, ConstructionInstallsTheBanksOnceAndMakesTheFirstCurrent)
{
    // The folder may hold files from a processor constructed earlier in this binary. Removing them
    // makes the next construction write them.
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        std::filesystem::remove (bankFile (i));
    std::vector<ino_t> inodes;
    {
        // Lives only in this block, so the second processor is constructed after it is gone and
        // meets nothing of it but the files.
        CRVSonmoraAFAudioProcessor processor;
        for (int i = 0; i < FactoryBanks::numBanks; ++i)
        {
            EXPECT_EQ (TemporaryFolder::readFile (bankFile (i)), factoryText (i)) << fileNames[i];
            inodes.push_back (inodeOf (bankFile (i)));
        }
        auto& collection = processor.getProgramBankAggregator();
        ASSERT_NE (collection.getCurrentBank(), nullptr);
        EXPECT_EQ (collection.getCurrentBank()->getName(), String ("01 Fenwright Guitar Tones"));
        EXPECT_EQ (collection.getCurrentBank()->getCurrentProgramIndex(), 0);
    }
    CRVSonmoraAFAudioProcessor second;
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (inodeOf (bankFile (i)), inodes[(size_t) i]) << fileNames[i] << " was written again";
}

TEST_F (FactoryBanksProcessorTest, EveryFactoryProgramUpgradesAndAppliesWithItsModelAndCabinet)
{
    CRVSonmoraAFAudioProcessor processor;
    auto& collection = processor.getProgramBankAggregator();
    const int version = PluginProperties::getInstance().getVersionNumber();
    for (int b = 0; b < FactoryBanks::numBanks; ++b)
    {
        // Looked up by name, so the test does not depend on the position a bank has in the
        // collection.
        const int bankIndex = collection.indexOfBank (FactoryBanks::getBank (b)->name);
        ASSERT_GE (bankIndex, 0) << FactoryBanks::getBank (b)->name;
        ProgramBank& bank = *collection.getBank (bankIndex);
        ASSERT_EQ (bank.getNumPrograms(), programCounts[b]);
        for (int p = 0; p < bank.getNumPrograms(); ++p)
        {
            // A program index counts within the current bank, so the bank has to be selected
            // before the program.
            processor.selectProgramBank (bankIndex, false);
            processor.selectProgram (p, true);
            const Program& program = *collection.getCurrentBank()->getCurrentProgram();
            const std::string name = program.getName().toUTF8();
            SCOPED_TRACE (name);
            // The texts carry no version, so finding the current one shows that the upgrade ran.
            EXPECT_EQ (program.getVersion(), version);
            for (int m = 0; m < ProcessorParameters::numMetadataEntries; ++m)
            {
                const char* key = ProcessorParameters::getMetadataKey (m);
                const Vantor::Result valid = processor.validateMetadata (key, program.getMetadataValue (key));
                EXPECT_TRUE (valid.success) << key << ": " << valid.message.toUTF8();
            }

            // The model: "Amp k ..." in the first bank, "... k" in the last, the bass model for bass.
            const int model = std::min (5, (int) (6.0f * program.getParameterValue (ProcessorParameters::ampAModel))) + 1;
            // The line above splits the range 0 to 1 into six equal parts: 0.75 gives 4.5, cut to
            // 4, which is model 5. The minimum keeps a value of 1.0 at model 6 instead of 7.
            // Below, 0 means that the program's name does not tell the model.
            int named = 0;
            // After a prefix such as "01 " the word "Amp" starts at index 3, which puts the digit
            // at index 7. Subtracting '0' turns the character into its number.
            if (b == 0)
                named = name[7] - '0';
            else if (b == 5)
                named = name.back() - '0';
            else if (b != 2)
                named = 5;
            // The guitar album bank leaves this at 0. Its programs only have to stay within the
            // first four models, below the bass model 5.
            if (named != 0)
                EXPECT_EQ (model, named);
            else
                EXPECT_LE (model, 4);

            // The cabinet: the model's matching one, or the album recording's built-in response.
            const int cabinet = b >= 2 && b <= 4 ? builtInCabinetOf (b, p + 1) : model;
            // A value below one half stands for an internal cabinet, so the choice lies in
            // InternalCabinetA. The first program of bank 3 must hold "Cab 56" there, in place of
            // the response file its text names.
            EXPECT_LT (program.getParameterValue (ProcessorParameters::cabAModel), 0.5f);
            EXPECT_EQ (program.getMetadataValue ("InternalCabinetA").getString(), String (("Cab " + std::to_string (cabinet)).c_str()));
            EXPECT_EQ (program.getMetadataValue ("IRPathA").getString(), String (""));
        }
    }
}

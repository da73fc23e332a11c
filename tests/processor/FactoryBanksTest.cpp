#include "processor/FactoryBanks.h"

#include "tests/core/TemporaryFolder.h"

#include "core/JSON.h"
#include "framework/PluginProperties.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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
const char* const fileNames[FactoryBanks::numBanks] = {
    "01 Fenwright Guitar Tones.bank", "02 Fenwright Bass Tones.bank", "03 Album Guitar Tones.bank",
    "04 Album Bass Tones.bank",       "05 Additional Bass Tones.bank", "06 Corvane.bank"};
const int programCounts[FactoryBanks::numBanks] = {36, 10, 50, 20, 30, 10};

std::string factoryText (int index)
{
    const auto* bank = FactoryBanks::getBank (index);
    return std::string (reinterpret_cast<const char*> (bank->text), (size_t) bank->size);
}

Variant parse (const std::string& text)
{
    Variant document;
    EXPECT_TRUE (JSON::parse (String (text.c_str()), document).success);
    return document;
}

const Variant& member (const Variant& object, const char* name)
{
    return Vantor::NamedVariant::getValue (object.getMembers(), name);
}

ino_t inodeOf (const std::string& path)
{
    struct stat info{};
    return ::stat (path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The older layout's names, read from the first factory program: a template that every factory
// program fills completely.
Program makeOlderLayoutTemplate()
{
    const Variant document = parse (factoryText (0));
    const auto& parameters = member (member (document, "Programs").getArray().getReference (0), "Parameters").getArray();
    Program program ("Default", parameters.size(), "");
    for (int i = 0; i < parameters.size(); ++i)
        program.defineParameter (i, parameters.getReference (i).getMembers().getReference (0).name, 0.5f,
                                 Vantor::ParameterRange (0.0f, 1.0f));
    for (const char* key : {"IRPathA", "IRPathB", "AmpCabinetALocked", "AmpCabinetBLocked"})
        program.defineMetadata (key, Variant());
    return program;
}

// The bank collection of a product with the product's descriptor, empty as a constructor finds it.
class BankHost : public Vantor::juce_ext::AudioApplication
{
public:
    BankHost() : AudioApplication (&PluginProperties::getInstance())
    {
        CollectionChange change (*this);
        getProgramBankAggregator().clear();
        getProgramBankAggregator().setCurrentBankIndex (-1);
    }
    const Vantor::ApplicationDescriptor* getDescriptor() const override { return &PluginProperties::getInstance(); }
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

class FactoryBanksTest : public ::testing::Test
{
protected:
    std::string banksFolder() const { return folder / "Documents/CRV/Sonmora/Ansel Fenwright/Banks"; }
    File banks() const { return File (banksFolder().c_str()); }
    std::string bankFile (int index) const { return banksFolder() + "/" + fileNames[index]; }

    // Loads the folder into a fresh host; returns the standard output of the loading.
    std::string load (BankHost& host)
    {
        ::testing::internal::CaptureStdout();
        FactoryBanks::loadBanks (host, banks(), makeOlderLayoutTemplate(), nullptr);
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
    EXPECT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (inodeOf (bankFile (i)), inodes[(size_t) i]) << fileNames[i] << " was replaced";
}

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
    TemporaryFolder::writeFile (folder / "Documents", "a file where the folder should be");
    EXPECT_FALSE (FactoryBanks::installFactoryBanks (banks()));
    EXPECT_FALSE (std::filesystem::exists (banksFolder()));
}

TEST_F (FactoryBanksTest, ConcurrentInstallsFromSeveralThreadsWriteEveryFileWhole)
{
    std::vector<std::thread> threads;
    std::vector<int> results (8, -1);
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back ([this, &results, t] { results[t] = FactoryBanks::installFactoryBanks (banks()) ? 1 : 0; });
    for (auto& thread : threads)
        thread.join();
    for (int result : results)
        EXPECT_EQ (result, 1);
    for (int i = 0; i < FactoryBanks::numBanks; ++i)
        EXPECT_EQ (TemporaryFolder::readFile (bankFile (i)), factoryText (i)) << fileNames[i];
}

TEST_F (FactoryBanksTest, WritingIfAbsentKeepsAnExistingFile)
{
    const std::string path = folder / "x.bank";
    EXPECT_TRUE (FactoryBanks::writeTextFileIfAbsent (File (path.c_str()), String ("first")));
    EXPECT_TRUE (FactoryBanks::writeTextFileIfAbsent (File (path.c_str()), String ("second")));
    EXPECT_EQ (TemporaryFolder::readFile (path), "first");
    // A failed write leaves no file (the parent folder is missing here).
    EXPECT_FALSE (FactoryBanks::writeTextFileIfAbsent (File ((folder / "missing/x.bank").c_str()), String ("t")));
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
        for (unsigned char c : text)
            ASSERT_TRUE (c >= 32 && c < 127) << "not printable ASCII: " << (int) c;
        EXPECT_EQ (text.find ("\"Version\" : 1"), std::string::npos);

        const Variant bank = parse (text);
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
            std::snprintf (number, sizeof (number), "%02d ", p + 1);
            EXPECT_EQ (programName.substr (0, 3), number);
            const Variant& attributes = member (program, "Attributes");
            EXPECT_TRUE (member (attributes, "Read Only").getBool());
            EXPECT_TRUE (member (attributes, "Version").isNull());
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
    EXPECT_EQ (output, "");
    auto& collection = host.getProgramBankAggregator();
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
    TemporaryFolder::writeFile (banksFolder() + "/00 Broken.bank", "{ \"Name\" : \"Half");
    // The extension test is exact: a valid bank under ".BANK" is not read.
    std::string other = factoryText (5);
    other.replace (other.find ("06 Corvane"), 10, "07 Shouted");
    TemporaryFolder::writeFile (banksFolder() + "/07 Shouted.BANK", other);
    BankHost host;
    const std::string output = load (host);
    EXPECT_NE (output.find ("00 Broken.bank"), std::string::npos) << output;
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
    ProgramBank copy ("06 CORVANE", makeOlderLayoutTemplate(), &PluginProperties::getInstance());
    ASSERT_TRUE (copy.writeToFile (File ((banksFolder() + "/07 Corvane again.bank").c_str())).success);
    BankHost host;
    load (host);
    auto& collection = host.getProgramBankAggregator();
    const int index = collection.indexOfBank ("06 Corvane");
    ASSERT_GE (index, 0);
    EXPECT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    EXPECT_EQ (collection.getBank (index)->getNumPrograms(), 1);
}

TEST_F (FactoryBanksTest, WithoutTheFirstFactoryBankADefaultBankIsCurrent)
{
    ASSERT_TRUE (FactoryBanks::installFactoryBanks (banks()));
    std::filesystem::remove (bankFile (0));
    BankHost host;
    load (host);
    auto& collection = host.getProgramBankAggregator();
    EXPECT_EQ (collection.getNumBanks(), FactoryBanks::numBanks);
    ASSERT_NE (collection.getCurrentBank(), nullptr);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("Default"));
    ASSERT_EQ (collection.getCurrentBank()->getNumPrograms(), 1);
    EXPECT_EQ (collection.getCurrentBank()->getProgram (0)->getName(), String ("Default"));
}

TEST_F (FactoryBanksTest, WithoutTheFolderOnlyTheDefaultBankIsLoadedAndEveryBankIsUpgraded)
{
    BankHost host;
    std::vector<std::string> upgraded;
    FactoryBanks::loadBanks (host, banks(), makeOlderLayoutTemplate(),
                             [&] (ProgramBank& bank) { upgraded.push_back (bank.getName().toUTF8()); });
    auto& collection = host.getProgramBankAggregator();
    ASSERT_EQ (collection.getNumBanks(), 1);
    EXPECT_EQ (collection.getCurrentBank()->getName(), String ("Default"));
    EXPECT_EQ (upgraded, std::vector<std::string> {"Default"});
}

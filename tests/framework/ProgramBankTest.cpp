/*
 * Exercises a single bank of programs: building it from a template, adding, replacing, removing
 * and sorting programs, copying, and storing it as JSON text or as a file. Fixture helpers build
 * small banks from a list of names and turn them back into name lists or JSON text for comparison.
 * Many checks concern two rules: the bank stamps its own name and version on the programs it
 * holds, and the current index stays meaningful as the list changes. The reader tests also pin
 * down which parts of a bank have already changed when a document is refused half way.
 */
#include "framework/ProgramBank.h"

#include "core/JSON.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using Vantor::ApplicationDescriptor;
using Vantor::File;
using Vantor::JSON;
using Vantor::ParameterRange;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;

namespace
{
struct ProgramBankTest : ::testing::Test
{
    ProgramBankTest() : templateProgram ("Default", 2, "Test App")
    {
        descriptor.setName ("Test App");
        // Banks built on this descriptor report this version as the number 1230, which the
        // expected values below rely on.
        descriptor.setVersion ("1.2.3");
        descriptor.setNumParameters (2);
        templateProgram.defineParameter (0, "Gain", 0.5f, ParameterRange());
        templateProgram.defineParameter (1, "Tone", 0.25f, ParameterRange());
        templateProgram.defineMetadata ("Cab", Variant ("Open"));
    }

    // Copies the template, so both parameters and the Cab metadata come along, and only the name
    // and Gain differ.
    Program named (const char* name, float gain = 0.5f) const
    {
        Program program (templateProgram);
        program.setName (name);
        program.setParameterValue (0, gain);
        return program;
    }

    // The first name becomes the bank's template, which the constructor also copies in as program
    // 0. The others are added without being made current, so the index starts at 0. The list needs
    // at least one name, since the first is read unconditionally.
    ProgramBank bankOf (std::initializer_list<const char*> names) const
    {
        ProgramBank bank ("Rock", named (*names.begin()), &descriptor);
        for (auto it = names.begin() + 1; it != names.end(); ++it)
            bank.addProgram (named (*it), false);
        return bank;
    }

    static Variant parse (const std::string& text)
    {
        Variant value;
        // A parse failure is recorded and the text printed, but the test carries on with whatever
        // value holds.
        EXPECT_TRUE (JSON::parse (String (text.c_str()), value).success) << text;
        return value;
    }

    static String write (const ProgramBank& bank)
    {
        Variant document (Variant::Type::Object);
        bank.toJSON (document);
        return JSON::toString (document);
    }

    static std::string names (const ProgramBank& bank)
    {
        std::string text;
        for (int i = 0; i < bank.getNumPrograms(); ++i)
            text += std::string (i > 0 ? "," : "") + bank.getProgram (i)->getName().toUTF8();
        return text;
    }

    ApplicationDescriptor descriptor;
    Program templateProgram;
};

// Exact text for a bank with Clean and Lead, where Lead has Gain 0.9 and is current. Spacing and
// key order count, since it is compared as a whole string and byte for byte with a file. Beta
// precedes Owner although the tests set Owner first.
const char* const rockDocument =
    "{ \"Name\" : \"Rock\", \"Application\" : { \"Name\" : \"Test App\", \"Vendor\" : \"Vantor Amps\", \"Version\" : "
    "\"1.2.3\" }, \"Attributes\" : { \"Read Only\" : false, \"Version\" : 1230 }, \"Metadata\" : { \"Beta\" : 2, "
    "\"Owner\" : \"me\" }, \"Programs\" : [ { \"Model\" : \"Test App\", \"Name\" : \"Clean\", \"Attributes\" : { "
    "\"Read Only\" : false, \"Copyable\" : true, \"Bank\" : \"Rock\", \"Version\" : 1230 }, \"Parameters\" : [ { "
    "\"Gain\" : 0.500000 }, { \"Tone\" : 0.250000 } ], \"Metadata\" : { \"Cab\" : \"Open\" } }, { \"Model\" : "
    "\"Test App\", \"Name\" : \"Lead\", \"Attributes\" : { \"Read Only\" : false, \"Copyable\" : true, \"Bank\" : "
    "\"Rock\", \"Version\" : 1230 }, \"Parameters\" : [ { \"Gain\" : 0.900000 }, { \"Tone\" : 0.250000 } ], "
    "\"Metadata\" : { \"Cab\" : \"Open\" } } ], \"Default Program\" : 1 }";
} // namespace

TEST_F (ProgramBankTest, ConstructionStampsTheTemplateCopy)
{
    // The template arrives with another bank's name, version 7 and the read-only flag. The copy
    // placed in the list is stamped Rock and 1230 all the same, while the template kept by the
    // bank still says Elsewhere.
    Program foreign = named ("Clean");
    foreign.setBank ("Elsewhere", 7);
    foreign.setReadOnly (true);
    const ProgramBank bank ("Rock", foreign, &descriptor);

    EXPECT_EQ (bank.getVersion(), 1230);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 0);
    ASSERT_EQ (bank.getNumPrograms(), 1);
    EXPECT_EQ (bank.getCurrentProgram()->getBankName(), String ("Rock"));
    EXPECT_EQ (bank.getCurrentProgram()->getVersion(), 1230);
    EXPECT_EQ (bank.getTemplateProgram().getBankName(), String ("Elsewhere"));

    // Without a template program the bank makes one from the descriptor: the model is the
    // application name and the parameter count is 2.
    const ProgramBank fromDescriptor ("Default", &descriptor);
    EXPECT_EQ (fromDescriptor.getTemplateProgram().getName(), String ("Default"));
    EXPECT_EQ (fromDescriptor.getTemplateProgram().getModel(), String ("Test App"));
    EXPECT_EQ (fromDescriptor.getTemplateProgram().getNumParameters(), 2);
    EXPECT_EQ (fromDescriptor.getNumPrograms(), 1);
}

TEST_F (ProgramBankTest, AddingReplacesNamesIgnoringCase)
{
    ProgramBank bank = bankOf ({"clean", "Crunch", "Lead"});
    EXPECT_EQ (bank.getCurrentProgramIndex(), 0);

    // CLEAN takes over the slot of clean instead of being appended, and its own bank name and
    // version are overwritten by those of the bank.
    Program replacement = named ("CLEAN", 0.8f);
    replacement.setBank ("Other", 1);
    // Kept only to compare addresses; it is not read through once the program has been replaced.
    const Program* old = bank.getProgram (0);
    bank.addProgram (replacement, true);

    EXPECT_EQ (names (bank), "CLEAN,Crunch,Lead");
    EXPECT_NE (bank.getProgram (0), old);
    EXPECT_EQ (bank.getProgram (0)->getParameterValue (0), 0.8f);
    EXPECT_EQ (bank.getProgram (0)->getBankName(), String ("Rock"));
    EXPECT_EQ (bank.getProgram (0)->getVersion(), 1230);

    // With the flag set, a replacement becomes current in its existing slot, here 1. Solo lands at
    // 3 without moving the index, then Rhythm lands at 4 and becomes current.
    bank.addProgram (named ("Crunch"), true);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 1);
    bank.addProgram (named ("Solo"), false);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 1);
    bank.addProgram (named ("Rhythm"), true);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 4);

    EXPECT_EQ (bank.indexOfProgram ("lead"), 2);
    EXPECT_FALSE (bank.containsProgram ("Missing"));

    // An empty name finds nothing, even just after a program with an empty name was passed in.
    bank.addProgram (named (""), false);
    EXPECT_EQ (bank.indexOfProgram (""), -1);
    EXPECT_FALSE (bank.containsProgram (""));
}

TEST_F (ProgramBankTest, RemovingMovesTheCurrentIndex)
{
    // Starting from A, B, C, D: {0, 0, 0} stays at 0, which is now B; {3, 3, 2} steps back to the
    // new last program; {3, 1, 2} follows D down one place; {1, 3, 1} is unaffected by a removal
    // behind it; {2, 7, 2} ignores an index out of range.
    const struct
    {
        int current, removed, expected;
    } cases[] = {{0, 0, 0}, {3, 3, 2}, {3, 1, 2}, {1, 3, 1}, {2, 7, 2}};

    for (const auto& c : cases)
    {
        ProgramBank bank = bankOf ({"A", "B", "C", "D"});
        bank.setCurrentProgramIndex (c.current);
        EXPECT_EQ (bank.removeProgram (c.removed), c.expected) << c.current << " " << c.removed;
        EXPECT_EQ (bank.getCurrentProgramIndex(), c.expected);
    }

    // Removing B as current moves the index back to 0. Removing A then empties the bank, which is
    // allowed and makes the current program null.
    ProgramBank bank = bankOf ({"A", "B"});
    bank.setCurrentProgramIndex (1);
    bank.removeCurrentProgram();
    EXPECT_EQ (names (bank), "A");
    EXPECT_EQ (bank.getCurrentProgramIndex(), 0);
    bank.removeCurrentProgram();
    EXPECT_EQ (bank.getNumPrograms(), 0);
    EXPECT_EQ (bank.getCurrentProgram(), nullptr);
}

TEST_F (ProgramBankTest, SortingKeepsTheCurrentProgram)
{
    ProgramBank bank = bankOf ({"delta", "Alpha", "charlie", "Bravo"});
    // Index 2 is charlie, and charlie must still be the current program once the names are in
    // order.
    bank.setCurrentProgramIndex (2);
    bank.sortPrograms();
    EXPECT_EQ (names (bank), "Alpha,Bravo,charlie,delta");
    EXPECT_EQ (bank.getCurrentProgram()->getName(), String ("charlie"));

    // There is no program 9, so the sort has nothing to keep hold of and the index ends at -1.
    bank.setCurrentProgramIndex (9);
    bank.sortPrograms();
    EXPECT_EQ (bank.getCurrentProgramIndex(), -1);
}

TEST_F (ProgramBankTest, NameAndVersionStampEveryProgram)
{
    ProgramBank bank = bankOf ({"A", "B"});
    bank.setVersion (2001);
    bank.setName ("Metal");
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (bank.getProgram (i)->getVersion(), 2001);
        EXPECT_EQ (bank.getProgram (i)->getBankName(), String ("Metal"));
    }

    // A read-only bank drops both changes silently, and its programs keep the earlier stamps too.
    bank.setReadOnly (true);
    bank.setVersion (5);
    bank.setName ("Jazz");
    EXPECT_EQ (bank.getVersion(), 2001);
    EXPECT_EQ (bank.getProgram (1)->getVersion(), 2001);
    EXPECT_EQ (bank.getName(), String ("Metal"));
}

TEST_F (ProgramBankTest, CopiesOwnTheirPrograms)
{
    ProgramBank bank = bankOf ({"A", "B"});
    bank.getMetadata().set ("Owner", Variant ("me"));
    ProgramBank copy (bank);
    // Starts with a program of its own, so the assignment has to replace existing content and not
    // just fill an empty bank.
    ProgramBank assigned = bankOf ({"X"});
    assigned = bank;

    for (ProgramBank* other : {&copy, &assigned})
    {
        EXPECT_EQ (names (*other), "A,B");
        // The addresses differ while the banks compare equal, so a copy holds separate program
        // objects and equality does not depend on their addresses.
        EXPECT_NE (other->getProgram (0), bank.getProgram (0));
        EXPECT_TRUE (other->getMetadata().containsKey ("Owner"));
        EXPECT_TRUE (*other == bank);
    }

    // These banks hold programs called A and Default and are still equal, so program names do not
    // count in the comparison. The bank name does, ignoring case: Rock equals ROCK but not Jazz.
    EXPECT_TRUE (bankOf ({"A"}) == ProgramBank ("ROCK", templateProgram, &descriptor));
    EXPECT_FALSE (bankOf ({"A"}) == ProgramBank ("Jazz", templateProgram, &descriptor));
}

TEST_F (ProgramBankTest, DocumentIsWrittenReadAndWrittenAgainIdentically)
{
    ProgramBank bank = bankOf ({"Clean"});
    bank.addProgram (named ("Lead", 0.9f), true);
    bank.getMetadata().set ("Owner", Variant ("me"));
    bank.getMetadata().set ("Beta", Variant (2));

    const String first = write (bank);
    EXPECT_EQ (first, String (rockDocument));

    // Begins with another name and one template program, so Rock and index 1 can only come from
    // the document.
    ProgramBank read ("Default", templateProgram, &descriptor);
    ASSERT_TRUE (read.fromJSON (parse (first.toUTF8()), nullptr).success);
    EXPECT_EQ (read.getName(), String ("Rock"));
    EXPECT_EQ (read.getCurrentProgramIndex(), 1);
    EXPECT_EQ (write (read), first);

    // With no metadata the key is left out altogether, whereas an empty program list is still
    // written, with two spaces between the brackets, and the index is written as -1.
    ProgramBank empty ("Empty", templateProgram, &descriptor);
    empty.removeProgram (0);
    empty.setCurrentProgramIndex (-1);
    EXPECT_EQ (
        write (empty),
        String ("{ \"Name\" : \"Empty\", \"Application\" : { \"Name\" : \"Test App\", \"Vendor\" : \"Vantor Amps\", "
                "\"Version\" : \"1.2.3\" }, \"Attributes\" : { \"Read Only\" : false, \"Version\" : 1230 }, "
                "\"Programs\" : [  ], \"Default Program\" : -1 }"));
}

TEST_F (ProgramBankTest, ReaderFailuresKeepWhatEarlierStepsTook)
{
    // The name alone is enough for the reader; vendor and version may be missing.
    const std::string application = "\"Application\" : { \"Name\" : \"Test App\" }";
    // The rows follow the order in which the reader checks: root, name, application, metadata,
    // programs. The application name must match exactly, so "test app" is refused.
    const struct
    {
        std::string document;
        const char* message;
        // Attributes are read before metadata and programs, so the flag from the document sticks
        // when one of those fails.
        bool readOnly;
        // Only the last row gets past the metadata, so only there is Owner present after the
        // failure.
        bool metadataTaken;
    } cases[] = {
        {"[]", "JSON root is not an Object.", false, false},
        {"{ \"Name\" : null }", "Program Bank Name not valid.", false, false},
        {"{ \"Name\" : \"Jazz\" }", "Application object not present.", false, false},
        {"{ \"Name\" : \"Jazz\", \"Application\" : [] }", "Application object not present.", false, false},
        {"{ \"Name\" : \"Jazz\", \"Application\" : { \"Name\" : 1 } }", "Application name not valid.", false, false},
        {"{ \"Name\" : \"Jazz\", \"Application\" : { \"Name\" : \"test app\" } }", "Application name doesn't match.",
         false, false},
        {"{ \"Name\" : \"Jazz\", " + application + ", \"Attributes\" : { \"Read Only\" : true }, \"Metadata\" : 4 }",
         "Metadata object not valid.", true, false},
        {"{ \"Name\" : \"Jazz\", " + application +
             ", \"Attributes\" : { \"Read Only\" : true, \"Version\" : 3 }, \"Metadata\" : { \"Owner\" : \"x\" }, "
             "\"Programs\" : {} }",
         "Error parsing programs array.", true, true},
    };

    for (const auto& c : cases)
    {
        ProgramBank bank = bankOf ({"A", "B"});
        const auto result = bank.fromJSON (parse (c.document), nullptr);

        EXPECT_FALSE (result.success) << c.document;
        EXPECT_EQ (result.message, String (c.message)) << c.document;
        EXPECT_EQ (bank.isReadOnly(), c.readOnly) << c.document;
        EXPECT_EQ (bank.getMetadata().containsKey ("Owner"), c.metadataTaken) << c.document;
        // Name, version and programs are not touched by a failed read: neither Jazz nor version 3
        // from the last row arrives.
        EXPECT_EQ (bank.getName(), String ("Rock")) << c.document;
        EXPECT_EQ (bank.getVersion(), 1230) << c.document;
        EXPECT_EQ (names (bank), "A,B") << c.document;
    }
}

TEST_F (ProgramBankTest, ReaderProgramsAndCurrentIndex)
{
    const std::string head = "{ \"Name\" : \"Jazz\", \"Application\" : { \"Name\" : \"Test App\" }";
    // Six elements, of which two are kept. X and x both stay, so reading does not merge names that
    // differ in case as addProgram does. The others lack a usable name, have parameters that are
    // not an array, or are not objects; they are skipped without failing the read.
    const std::string two = ", \"Programs\" : [ { \"Name\" : \"X\", \"Parameters\" : [] }, { \"Name\" : \"x\", "
                            "\"Parameters\" : [] }, { \"Parameters\" : [] }, { \"Name\" : 1, \"Parameters\" : [] }, "
                            "{ \"Name\" : \"Bad\", \"Parameters\" : 2 }, 7 ]";
    // A missing or null program list reads as empty, unlike the object refused in the test above.
    // Of two programs, default 5 becomes 1, -3 becomes 0 and a missing default gives 0. With no
    // programs left the index is -1 even if the document says 0.
    const struct
    {
        std::string rest;
        int programs;
        int current;
        // Without a version in the document the bank drops to 0 and does not keep its former 1230;
        // 2000.0 is accepted as 2000.
        int version;
    } cases[] = {
        {"", 0, -1, 0},
        {", \"Programs\" : null, \"Default Program\" : 1", 0, -1, 0},
        {", \"Programs\" : [], \"Attributes\" : { \"Version\" : 2000.0 }", 0, -1, 2000},
        {two, 2, 0, 0},
        {two + ", \"Default Program\" : 5", 2, 1, 0},
        {two + ", \"Default Program\" : -3", 2, 0, 0},
        {two + ", \"Default Program\" : 1.0", 2, 1, 0},
        {", \"Programs\" : [ { \"Name\" : \"Bad\", \"Parameters\" : 2 } ], \"Default Program\" : 0", 0, -1, 0},
    };

    for (const auto& c : cases)
    {
        // Program A is gone after every successful read, including those that bring no programs.
        ProgramBank bank = bankOf ({"A"});
        const auto result = bank.fromJSON (parse (head + c.rest + " }"), nullptr);
        ASSERT_TRUE (result.success) << c.rest;
        EXPECT_EQ (result.message, String ("OK"));
        EXPECT_EQ (bank.getName(), String ("Jazz"));
        EXPECT_EQ (bank.getNumPrograms(), c.programs) << c.rest;
        EXPECT_EQ (bank.getCurrentProgramIndex(), c.current) << c.rest;
        EXPECT_EQ (bank.getVersion(), c.version) << c.rest;
        // Programs that were read carry the name and version of the bank, though their own entries
        // name neither.
        for (int i = 0; i < bank.getNumPrograms(); ++i)
        {
            EXPECT_EQ (bank.getProgram (i)->getBankName(), String ("Jazz"));
            EXPECT_EQ (bank.getProgram (i)->getVersion(), c.version);
        }
        // The rule behind the index cases: a bank with programs has a valid current one after a
        // successful read.
        EXPECT_TRUE (bank.getNumPrograms() == 0 || bank.getCurrentProgram() != nullptr);
    }
}

TEST_F (ProgramBankTest, FilesAreWrittenAndReadBack)
{
    const auto folder = std::filesystem::temp_directory_path() / "vantor-bank-file-test";
    // The folder name is fixed, so remains of a run that stopped early at a failed assertion are
    // cleared first.
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    const File file (String ((folder / "Rock.bank").string().c_str()));

    ProgramBank bank = bankOf ({"Clean"});
    bank.addProgram (named ("Lead", 0.9f), true);
    bank.getMetadata().set ("Owner", Variant ("me"));
    bank.getMetadata().set ("Beta", Variant (2));
    ASSERT_TRUE (bank.writeToFile (file).success);

    // Binary mode avoids newline translation, so the comparison also shows that nothing is added
    // after the closing brace.
    std::ifstream in (folder / "Rock.bank", std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    EXPECT_EQ (bytes, std::string (rockDocument));

    ProgramBank read ("Default", templateProgram, &descriptor);
    ASSERT_TRUE (read.readFromFile (file, nullptr).success);
    EXPECT_EQ (write (read), String (rockDocument));

    // a second save replaces the whole file
    read.removeProgram (1);
    // Without Lead the text is shorter than before, so bytes left over from the first save would
    // follow the closing brace.
    ASSERT_TRUE (read.writeToFile (file).success);
    ProgramBank again ("Default", templateProgram, &descriptor);
    ASSERT_TRUE (again.readFromFile (file, nullptr).success);
    EXPECT_EQ (names (again), "Clean");

    // a file that is not JSON fails with the parser's message and leaves the bank as it was
    {
        // The enclosing block closes the stream, which flushes the text to disk before the bank
        // reads it.
        std::ofstream out (folder / "Broken.bank", std::ios::binary);
        out << "{ \"Name\" : ";
    }
    const auto broken = again.readFromFile (File (String ((folder / "Broken.bank").string().c_str())), nullptr);
    EXPECT_FALSE (broken.success);
    EXPECT_EQ (names (again), "Clean");

    EXPECT_FALSE (again.readFromFile (File (String ((folder / "Missing.bank").string().c_str())), nullptr).success);

    // Grows the broken file to 67108865 bytes, one more than 64 MiB. Its content is still no valid
    // JSON, so getting the size message shows that the size is checked before parsing.
    std::filesystem::resize_file (folder / "Broken.bank", 64 * 1024 * 1024 + 1);
    const auto huge = again.readFromFile (File (String ((folder / "Broken.bank").string().c_str())), nullptr);
    EXPECT_EQ (huge.message, String ("Bank file too large."));

    // a save that cannot replace the file reports it and leaves the old file whole
    std::filesystem::create_directories (folder / "Folder.bank" / "inside");
    EXPECT_FALSE (bank.writeToFile (File (String ((folder / "Folder.bank").string().c_str()))).success);
    // The failed save must not have cleared the way by deleting what was there.
    EXPECT_TRUE (std::filesystem::is_directory (folder / "Folder.bank" / "inside"));

    std::filesystem::remove_all (folder);
}

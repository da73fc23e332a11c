/*
 * Exercises a collection of program banks: adding, finding and removing banks, and writing them to
 * JSON and reading them back. A fresh fixture per test holds one descriptor, whose address goes to
 * the collection and to the banks built by the helper. State is read back as a comma-joined list
 * of bank names plus the current index. The JSON tests go through text, so writer, parser and
 * reader are checked together.
 */
#include "framework/ProgramBankAggregator.h"

#include "core/JSON.h"

#include <gtest/gtest.h>

using Vantor::ApplicationDescriptor;
using Vantor::JSON;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;
using Vantor::Variant;

namespace
{
struct ProgramBankAggregatorTest : ::testing::Test
{
    ProgramBankAggregatorTest() : collection (&descriptor)
    {
        // The collection already holds the descriptor's address here, so these values reach it
        // through the pointer.
        descriptor.setName ("Test App");
        descriptor.setVersion ("1.0.0");
        descriptor.setNumParameters (1);
    }

    // The program name lets a test tell which of two banks with matching names was kept.
    ProgramBank bank (const char* name, const char* programName = "P") const
    {
        ProgramBank result (name, &descriptor);
        result.getProgram (0)->setName (programName);
        return result;
    }

    std::string bankNames() const
    {
        std::string text;
        // The cast lets a const helper call the collection's accessors; the loop only reads.
        auto& banks = const_cast<ProgramBankAggregator&> (collection);
        for (int i = 0; i < banks.getNumBanks(); ++i)
            text += std::string (i > 0 ? "," : "") + banks.getBank (i)->getName().toUTF8();
        return text;
    }

    static Variant parse (const std::string& text)
    {
        Variant value;
        EXPECT_TRUE (JSON::parse (String (text.c_str()), value).success) << text;
        return value;
    }

    // Must stay above collection: members are built in declaration order and destroyed in reverse,
    // so the descriptor outlives the object that points at it.
    ApplicationDescriptor descriptor;
    ProgramBankAggregator collection;
};
} // namespace

TEST_F (ProgramBankAggregatorTest, AddingBanks)
{
    EXPECT_EQ (collection.getCurrentBankIndex(), -1);
    EXPECT_EQ (collection.getCurrentBank(), nullptr);

    collection.addBank (bank ("Rock"), false);
    EXPECT_EQ (collection.getCurrentBankIndex(), 0); // the first bank becomes current anyway
    collection.addBank (bank ("Jazz"), false);
    EXPECT_EQ (collection.getCurrentBankIndex(), 0);
    collection.addBank (bank ("Metal"), true);
    EXPECT_EQ (collection.getCurrentBankIndex(), 2);

    // ROCK matches Rock ignoring case, so nothing is added and the old bank keeps its program P.
    // The true flag still counts: the current index moves from 2 to the match at 0.
    collection.addBank (bank ("ROCK", "Other"), true);
    EXPECT_EQ (bankNames(), "Rock,Jazz,Metal");
    EXPECT_EQ (collection.getCurrentBankIndex(), 0);
    EXPECT_EQ (collection.getBank (0)->getProgram (0)->getName(), String ("P"));

    EXPECT_EQ (collection.indexOfBank ("metal"), 2);
    EXPECT_TRUE (collection.containsBank ("JAZZ"));
    EXPECT_EQ (collection.indexOfBank (""), -1);
    EXPECT_EQ (collection.getBank (3), nullptr);
}

TEST_F (ProgramBankAggregatorTest, RemovingAndClearing)
{
    for (const char* name : {"A", "B", "C", "D"})
        collection.addBank (bank (name), false);

    // Current is C at 2. Removing A shifts C to 1, and removing D behind it changes nothing.
    // Removing C itself leaves the index at 1, now past the only bank left, so the current bank is
    // null.
    collection.setCurrentBankIndex (2);
    collection.removeBank (0);
    EXPECT_EQ (collection.getCurrentBankIndex(), 1);
    collection.removeBank (2);
    EXPECT_EQ (collection.getCurrentBankIndex(), 1);
    collection.removeBank (1);
    EXPECT_EQ (collection.getCurrentBankIndex(), 1);
    EXPECT_EQ (collection.getCurrentBank(), nullptr);
    EXPECT_EQ (bankNames(), "B");

    collection.clear();
    EXPECT_EQ (collection.getNumBanks(), 0);
    EXPECT_EQ (collection.getCurrentBankIndex(), 1);
    EXPECT_EQ (collection.getCurrentBank(), nullptr);
}

TEST_F (ProgramBankAggregatorTest, DocumentRoundTrip)
{
    collection.addBank (bank ("Rock"), false);
    collection.addBank (bank ("Jazz"), true);

    Variant document (Variant::Type::Object);
    collection.toJSON (document);
    const String text = JSON::toString (document);
    // Only the two ends of the text are pinned; the bank bodies between them are covered by the
    // round trip below.
    EXPECT_TRUE (text.startsWith ("{ \"Program Banks\" : [ { \"Name\" : \"Rock\""));
    EXPECT_TRUE (text.endsWith ("\"Default Program\" : 0 } ], \"Default Program Bank\" : 1 }")) << text.toUTF8();

    ProgramBankAggregator read (&descriptor);
    ASSERT_TRUE (read.fromJSON (parse (text.toUTF8())).success);
    EXPECT_EQ (read.getNumBanks(), 2);
    EXPECT_EQ (read.getCurrentBankIndex(), 1);

    Variant again (Variant::Type::Object);
    read.toJSON (again);
    EXPECT_EQ (JSON::toString (again), text);
}

TEST_F (ProgramBankAggregatorTest, Reader)
{
    // Of five entries only A survives: "a" repeats it ignoring case, B has no application, the
    // fourth has no name and 3 is no object.
    const std::string banks =
        "\"Program Banks\" : [ { \"Name\" : \"A\", \"Application\" : { \"Name\" : \"Test App\" } }, "
        "{ \"Name\" : \"a\", \"Application\" : { \"Name\" : \"Test App\" } }, { \"Name\" : \"B\" }, "
        "{ \"Application\" : { \"Name\" : \"Test App\" } }, 3 ]";
    // Failed reads keep the Old bank. On success a default of 4 with one bank becomes 0, and an
    // empty array gives -1 whatever default it names.
    const struct
    {
        std::string document;
        bool success;
        const char* message;
        const char* names;
        int current;
    } cases[] = {
        {"[]", false, "JSON root is not an Object.", "Old", 0},
        {"{ \"Program Banks\" : {} }", false, "Program Banks not found.", "Old", 0},
        {"{ " + banks + " }", true, "OK", "A", 0},
        {"{ " + banks + ", \"Default Program Bank\" : 4 }", true, "OK", "A", 0},
        {"{ \"Program Banks\" : [], \"Default Program Bank\" : 2 }", true, "OK", "", -1},
    };

    for (const auto& c : cases)
    {
        collection.clear();
        collection.addBank (bank ("Old"), true);
        // clear() leaves the index as the previous case set it, so it is put back to 0 explicitly.
        collection.setCurrentBankIndex (0);

        const auto result = collection.fromJSON (parse (c.document));
        EXPECT_EQ (result.success, c.success) << c.document;
        EXPECT_EQ (result.message, String (c.message)) << c.document;
        EXPECT_EQ (bankNames(), c.names) << c.document;
        EXPECT_EQ (collection.getCurrentBankIndex(), c.current) << c.document;
    }
}

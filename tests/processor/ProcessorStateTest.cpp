/*
 * Checks how a program becomes the block of bytes a host keeps, and how such a block comes back
 * into a collection of banks. Restoring has three outcomes: a block of the wrong form brings in a
 * fresh default program and still succeeds, a well-formed block whose text is no program fails and
 * changes nothing, and a readable program is upgraded, placed in a bank and made current.
 * Collection gives each case its own two banks and supplies the upgrade and the placement as
 * callbacks. Most checks then look at the current program and the number of banks and programs.
 */
#include "processor/ProcessorState.h"

#include "framework/PluginProperties.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProgramUpgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;
using Vantor::Variant;
using P = ProcessorParameters;

namespace
{
const Vantor::ApplicationDescriptor* descriptor()
{
    return &PluginProperties::getInstance();
}

const Program& defaultProgram()
{
    static const Program program = P::createDefaultProgram();
    return program;
}

// The output level serves as a mark by which a test recognises the program later. Storing the
// defaults comes last so that the mark belongs to the program and does not count as an edit; a
// later test expects the untouched current program to be unmodified.
Program named (const char* name, float outputLevel)
{
    Program program = Program::createUserCopy (name, defaultProgram());
    program.setParameterValue (P::outputLevel, outputLevel);
    program.storeAsDefaults();
    return program;
}

// Banks as construction leaves them (every template is the default program): a read-only factory
// bank holding "Lead" and "Lead 2", and a user bank, which is current.
ProgramBank makeBank (const char* name, std::initializer_list<Program> programs)
{
    ProgramBank bank (name, defaultProgram(), descriptor());
    for (const Program& program : programs)
        bank.addProgram (program, false);
    // A new bank already holds one program made from the template, at index 0. It goes only after
    // the others are in, so the bank is not emptied in between: 1 + 3 - 1 leaves the three of the
    // factory bank.
    bank.removeProgram (0);
    // Set after the removal, because that shifts the indices.
    bank.setCurrentProgramIndex (0);
    return bank;
}

// Two banks with known contents, built anew for each case because a restore can add banks and
// programs. The factory bank is at index 0 and "User" at index 1; the programs differ in their
// output levels, 0.1 to 0.4.
struct Collection
{
    Collection() : banks (descriptor())
    {
        Program lead = named ("Lead", 0.2f);
        // The flag has to be set before the program goes into the list below, which takes a copy.
        lead.setReadOnly (true);
        ProgramBank first = makeBank ("01 Fenwright Guitar Tones", {named ("01 Amp 1", 0.1f), lead, named ("Lead 2", 0.3f)});
        first.setReadOnly (true);
        banks.addBank (first, true);
        banks.addBank (makeBank ("User", {named ("Mine", 0.4f)}), true);
    }

    // Runs a restore on this collection's own banks. The first callback brings an older program up
    // to version 2000, the second finds or makes its place in the same banks. The result is false
    // only where the text could not be read as a program.
    bool restore (const void* data, std::int64_t size)
    {
        return ProcessorState::restore (
            banks, data, size, defaultProgram(), descriptor(),
            [] (Program& program)
            {
                ProgramUpgrade::CabinetNames none (16, 0.75f);
                ProgramUpgrade::upgradeProgram (program, none, 2000);
            },
            [this] (Program& program) { return ProcessorState::placeProgram (banks, program); });
    }

    bool restore (const std::vector<char>& block) { return restore (block.data(), (std::int64_t)block.size()); }

    // Fetch this again after a restore, since another bank or program may be current by then.
    Program& current() { return *banks.getCurrentBank()->getCurrentProgram(); }

    ProgramBankAggregator banks;
};

// The text without its closing zero. The state must not be empty, or size() - 1 would wrap round.
std::string textOf (const std::vector<char>& state)
{
    return std::string (state.data(), state.size() - 1);
}
} // namespace

TEST (ProcessorStateTest, StateIsOneLineOfProgramJsonAndAZero)
{
    Program program = named ("Crunch", 0.75f);
    // The accented letter takes two bytes in UTF-8, so the state also has to pass the encoding
    // check at the end with a character beyond ASCII.
    program.setMetadataValue ("IRPathA", Variant ("/home/me/é cab.wav"));
    const std::vector<char> state = ProcessorState::write (program);
    // Guards the access to the last two bytes below.
    ASSERT_GE (state.size(), 2u);
    EXPECT_EQ (state.front(), '{');
    EXPECT_EQ (state.back(), 0);
    EXPECT_EQ (state[state.size() - 2], '}');
    EXPECT_EQ (textOf (state).find ('\n'), std::string::npos);
    EXPECT_EQ (textOf (state).find ('\0'), std::string::npos);
    EXPECT_EQ (textOf (state).find ("Session"), std::string::npos);
    EXPECT_TRUE (ProcessorState::isAcceptable (state.data(), (std::int64_t)state.size()));
}

// Comparing bytes instead of values also catches a change in the order of entries or in how
// numbers are printed.
TEST (ProcessorStateTest, WrittenStateReadsBackToTheSameBytes)
{
    Program program = named ("Crunch", 0.123457f);
    program.setParameterValue (P::ampBModel, 0.91f);
    program.setMetadataValue ("Routing", Variant ("Stereo"));
    program.setMetadataValue ("Preset BPM", Variant (97.5));
    program.setBank ("User", 2000);
    const std::vector<char> first = ProcessorState::write (program);

    // Starts from the defaults, so the changed levels, routing, tempo and bank can only have come
    // from the text.
    Program again (defaultProgram());
    ASSERT_TRUE (ProcessorState::readProgram (ProcessorState::textOf (first.data(), (std::int64_t)first.size()), again));
    EXPECT_EQ (ProcessorState::write (again), first);
}

// The form is an opening brace first, a closing brace just before a single final zero, and valid
// UTF-8 between them. Whether the text is JSON is not asked here; that comes with reading.
TEST (ProcessorStateTest, AcceptsOnlyTheExactForm)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // Strings with a zero in them need their length given, as the constructor would otherwise stop
    // at the first zero: "{}" and its zero are 3 bytes. Byte 0xff never occurs in UTF-8, and 0xc3
    // opens a two-byte character that the quote after it cannot complete.
    const Case cases[] = {
        {"empty", std::string(), false},
        {"one byte", std::string ("{"), false},
        {"a zero only", std::string (1, '\0'), false},
        {"object without zero", std::string ("{}"), false},
        {"smallest", std::string ("{}\0", 3), true},
        {"not an object first", std::string (" {}\0", 4), false},
        {"no brace before zero", std::string ("{} \0", 4), false},
        {"two zeros", std::string ("{}\0\0", 4), false},
        {"bad UTF-8", std::string ("{\"\xff\"}\0", 6), false},
        {"cut UTF-8", std::string ("{\"\xc3\"}\0", 6), false},
        {"zero inside", std::string ("{\0}\0", 4), false},
        {"good UTF-8", std::string ("{\"\xc3\xa9\"}\0", 7), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ (ProcessorState::isAcceptable (c.bytes.data(), (std::int64_t)c.bytes.size()), c.accepted) << c.what;
    EXPECT_FALSE (ProcessorState::isAcceptable (nullptr, 3));
    EXPECT_FALSE (ProcessorState::isAcceptable ("{}", -1));
}

TEST (ProcessorStateTest, UnacceptableBlocksRestoreDefaultAndKeepTheBanks)
{
    // The third block is readable JSON and lacks only the final zero. It names "Lead", which the
    // factory bank holds, so ending on "Default" shows that the text was not used.
    const std::string bad[] = {std::string(), std::string ("x"), std::string ("{\"Name\": \"Lead\", \"Parameters\": []}"),
                               std::string ("\xff\xfe{}\0", 5), std::string (100000, '{')};
    for (const std::string& bytes : bad)
    {
        Collection collection;
        // True although the block was refused, because the default program was restored in its
        // place.
        ASSERT_TRUE (collection.restore (bytes.data(), (std::int64_t)bytes.size()));
        // Every bank is still there, plus the "Default" bank that now is current.
        ASSERT_EQ (collection.banks.getNumBanks(), 3);
        EXPECT_TRUE (collection.banks.containsBank ("01 Fenwright Guitar Tones"));
        EXPECT_TRUE (collection.banks.containsBank ("User"));
        EXPECT_EQ (collection.banks.getCurrentBank()->getName(), String ("Default"));
        EXPECT_EQ (collection.banks.getBank (0)->getNumPrograms(), 3);
        const Program& current = collection.current();
        EXPECT_EQ (current.getName(), String ("Default"));
        EXPECT_EQ (collection.banks.getCurrentBank()->getNumPrograms(), 1);
        for (int i = 0; i < P::numParameters; ++i)
            EXPECT_EQ (current.getParameterValue (i), P::getDefault (i)) << i;
        EXPECT_EQ (current.getVersion(), 2000);
    }
}

TEST (ProcessorStateTest, FreshStartIntoAnEmptyCollection)
{
    ProgramBankAggregator banks (descriptor());
    // This leaves one bank and returns the program as text; nothing is placed yet, so the caller
    // still has to read the text and place the program.
    const String text = ProcessorState::prepareFreshStart (banks, defaultProgram(), descriptor());
    ASSERT_EQ (banks.getNumBanks(), 1);
    Program program (defaultProgram());
    ASSERT_TRUE (ProcessorState::readProgram (text, program));
    EXPECT_EQ (program.getBankName(), String ("Default"));
    EXPECT_EQ (program.getVersion(), 2000);
    EXPECT_FALSE (program.isReadOnly());
    ASSERT_TRUE (ProcessorState::placeProgram (banks, program));
    // Still one program and not a temporary one: placing found the "Default" program already in
    // the bank and added no second.
    EXPECT_EQ (banks.getCurrentBank()->getNumPrograms(), 1);
    EXPECT_FALSE (banks.getCurrentBank()->getCurrentProgram()->isTemporary());
}

TEST (ProcessorStateTest, TextThatIsNotAProgramChangesNothing)
{
    const std::string texts[] = {
        "{ not json }",
        "{\"Name\": 5, \"Parameters\": []}",
        "{\"Name\": \"Mine\"}",
        "{\"Name\": \"Mine\", \"Parameters\": {}}",
        "{\"Name\": \"Mine\", \"Parameters\": [], \"Metadata\": 3}",
        std::string (300, '[') + "}",
        "{\"Name\": \"Mine\", \"Parameters\": [ }",
    };
    for (const std::string& t : texts)
    {
        Collection collection;
        std::string bytes = t;
        // The nested-array text begins with a bracket and would fail the form check, so it gets a
        // brace in front.
        if (bytes.front() != '{')
            bytes.insert (bytes.begin(), '{');
        bytes.push_back (0);
        // Makes sure the refusal below comes from reading the text and not from the form check,
        // which would have led to the default program.
        ASSERT_TRUE (ProcessorState::isAcceptable (bytes.data(), (std::int64_t)bytes.size())) << t;
        const std::vector<char> before = ProcessorState::write (collection.current());
        EXPECT_FALSE (collection.restore (bytes.data(), (std::int64_t)bytes.size())) << t;
        EXPECT_EQ (collection.banks.getNumBanks(), 2) << t;
        EXPECT_EQ (ProcessorState::write (collection.current()), before) << t;
        EXPECT_FALSE (collection.current().isModified()) << t;
    }
}

TEST (ProcessorStateTest, HostileValuesAreTamed)
{
    Collection collection;
    // 1e39 is beyond the largest float, about 3.4e38, and ends as 1, while -5 ends as 0. A text in
    // place of a number leaves 0.5, and the unknown names, the empty object and the bare 7 do not
    // stop the other entries from being read.
    const std::string text = "{\"Name\": \"Mine\", \"Attributes\": {\"Bank\": \"User\", \"Version\": 1e300}, \"Parameters\": ["
                             "{\"Output Level\": 1e39}, {\"Mixer Level\": -5}, {\"Eq HS Gain\": \"loud\"}, {\"Nobody\": 0.3}, "
                             "{}, 7, {\"Fuzz Clip\": null}], \"Metadata\": {\"Routing\": [1, 2], \"Unknown\": true}}";
    std::vector<char> bytes (text.begin(), text.end());
    bytes.push_back (0);
    ASSERT_TRUE (collection.restore (bytes));
    const Program& current = collection.current();
    EXPECT_EQ (current.getName(), String ("Mine"));
    EXPECT_EQ (current.getParameterValue (P::outputLevel), 1.0f);
    EXPECT_EQ (current.getParameterValue (P::mixerLevel), 0.0f);
    EXPECT_EQ (current.getParameterValue (P::eqHsGain), 0.5f);
    EXPECT_FALSE (current.hasMetadata ("Unknown"));
    // Both comparisons are false for a NaN, so this also catches a value that is not a number.
    for (int i = 0; i < P::numParameters; ++i)
        EXPECT_TRUE (current.getParameterValue (i) >= 0.0f && current.getParameterValue (i) <= 1.0f) << i;
}

// Bank and program are matched without regard to case, and the collection's own spelling stays:
// "lead" finds "Lead". A read-only program takes the values too, and counts as modified because
// 0.8 differs from its stored 0.2.
TEST (ProcessorStateTest, KnownProgramTakesTheValuesAndNothingIsAdded)
{
    Collection collection;
    Program restored = named ("lead", 0.8f);
    restored.setBank ("01 FENWRIGHT Guitar Tones", 2000);
    ASSERT_TRUE (collection.restore (ProcessorState::write (restored)));
    EXPECT_EQ (collection.banks.getNumBanks(), 2);
    EXPECT_EQ (collection.banks.getCurrentBankIndex(), 0);
    EXPECT_EQ (collection.banks.getCurrentBank()->getNumPrograms(), 3);
    const Program& current = collection.current();
    EXPECT_EQ (current.getName(), String ("Lead"));
    EXPECT_EQ (current.getParameterValue (P::outputLevel), 0.8f);
    EXPECT_TRUE (current.isReadOnly());
    EXPECT_FALSE (current.isTemporary());
    EXPECT_TRUE (current.isModified());
}

// The named bank becomes current in place of "User" and grows from 3 to 4 programs although it is
// read-only. The read-only flag in the state is not carried over to the added program.
TEST (ProcessorStateTest, NewProgramOfAKnownBankIsAddedTemporary)
{
    Collection collection;
    Program restored = named ("Solo", 0.6f);
    restored.setBank ("01 Fenwright Guitar Tones", 2000);
    restored.setReadOnly (true);
    ASSERT_TRUE (collection.restore (ProcessorState::write (restored)));
    EXPECT_EQ (collection.banks.getCurrentBankIndex(), 0);
    EXPECT_EQ (collection.banks.getCurrentBank()->getNumPrograms(), 4);
    const Program& current = collection.current();
    EXPECT_EQ (current.getName(), String ("Solo"));
    EXPECT_TRUE (current.isTemporary());
    EXPECT_FALSE (current.isReadOnly());
    EXPECT_EQ (current.getParameterValue (P::outputLevel), 0.6f);
}

TEST (ProcessorStateTest, ProgramOfAnUnknownBankGoesToTheCurrentBankUnderAFreeName)
{
    Collection collection;
    collection.banks.setCurrentBankIndex (0); // holds Lead and Lead 2
    Program restored = named ("Lead", 0.7f);
    restored.setBank ("Gone", 2000);
    ASSERT_TRUE (collection.restore (ProcessorState::write (restored)));
    EXPECT_EQ (collection.banks.getCurrentBankIndex(), 0);
    ASSERT_EQ (collection.banks.getCurrentBank()->getNumPrograms(), 4);
    const Program& current = collection.current();
    // "Lead" is taken and so is "Lead 2", so the number is added once more to the name already
    // tried, which gives "Lead 2 2" and not "Lead 3".
    EXPECT_EQ (current.getName(), String ("Lead 2 2"));
    EXPECT_EQ (current.getBankName(), String ("01 Fenwright Guitar Tones"));
    EXPECT_TRUE (current.isTemporary());
    // The bank's own "Lead" at index 1 keeps its level; the restored 0.7 went to the added program
    // alone.
    EXPECT_EQ (collection.banks.getBank (0)->getProgram (1)->getParameterValue (P::outputLevel), 0.2f);
}

TEST (ProcessorStateTest, RestoredStateWritesTheSameBytes)
{
    // Known bank and program, a temporary one and an unknown bank: each written state restores
    // into a collection that then writes exactly that state again.
    Program known = named ("Mine", 0.33f);
    known.setBank ("User", 2000);
    Program added = named ("Extra", 0.66f);
    added.setBank ("User", 2000);
    for (const Program* program : {&known, &added})
    {
        Collection collection;
        const std::vector<char> state = ProcessorState::write (*program);
        ASSERT_TRUE (collection.restore (state));
        Collection other;
        // The second collection is compared with this state and not with the first one, since
        // placing a program may change what is written about it.
        const std::vector<char> written = ProcessorState::write (collection.current());
        ASSERT_TRUE (other.restore (written));
        EXPECT_EQ (ProcessorState::write (other.current()), written);
        // "Mine" is current before the restore, so a restore that left it current would be caught
        // in the pass for "Extra".
        EXPECT_EQ (textOf (written).find ("\"Mine\"") != std::string::npos, program == &known);
    }
}

TEST (ProcessorStateTest, OldStateIsUpgradedOnRestore)
{
    Collection collection;
    // The state has no attributes, so neither version nor bank is given: it is upgraded to 2000
    // and lands as a temporary program in the current bank, "User". The cabinet value 0.25 becomes
    // the name "Cab 2" in the metadata, and the amplifier value moves from 0.9 to 0.75.
    const std::string text = "{\"Name\": \"Old\", \"Parameters\": [{\"Cab A Model\": 0.25}, {\"Amp A Model\": 0.9}]}";
    std::vector<char> bytes (text.begin(), text.end());
    bytes.push_back (0);
    ASSERT_TRUE (collection.restore (bytes));
    const Program& current = collection.current();
    EXPECT_EQ (current.getVersion(), 2000);
    EXPECT_EQ (current.getMetadataValue ("InternalCabinetA"), Variant ("Cab 2"));
    EXPECT_NEAR (current.getParameterValue (P::ampAModel), 0.75f, 1.0e-6f);
    EXPECT_TRUE (current.isTemporary());
    EXPECT_EQ (current.getBankName(), String ("User"));
}

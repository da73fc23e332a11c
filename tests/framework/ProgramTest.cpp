/*
 * Exercises one program: its parameters and metadata with their defaults, the modified and
 * read-only flags, copying, and the JSON form. A shared factory builds a program with a known
 * state, and two helpers turn text into a document and a program into text, so states can be
 * compared as strings. The reader tests run tables of odd documents and record what was taken,
 * kept or brought into range. In these cases a read that succeeds makes the values it took the new
 * defaults and clears the modified flag, while a failed one leaves behind what earlier steps took.
 */
#include "framework/Program.h"

#include "core/JSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Vantor::JSON;
using Vantor::ParameterDescription;
using Vantor::ParameterRange;
using Vantor::Program;
using Vantor::String;
using Vantor::Variant;

namespace
{
// Gain, Level (not saved) and Tone; metadata Tempo, Cab and Amp (Amp and Cab share a bucket).
Program makeProgram()
{
    Program program ("Clean", 3, "Test App");
    const ParameterRange unit (0.0f, 1.0f, 0, true, true);
    program.defineParameter (0, "Gain", 0.5f, unit);
    program.defineParameter (1, "Level", 0.25f, unit);
    program.defineParameter (2, "Tone", 0.0f, unit);
    // The flag keeps Level out of written text only; a document that does contain Level can still
    // set it.
    program.addParameterFlags (1, ParameterDescription::notSavedFlag);
    // Defined as Tempo, Cab, Amp but written as Amp, Cab, Tempo, so the output order is not the
    // order of definition.
    program.defineMetadata ("Tempo", Variant (120));
    program.defineMetadata ("Cab", Variant ("Open 2x12"));
    program.defineMetadata ("Amp", Variant (true));
    program.setBank ("Rock", 1230);
    return program;
}

Variant parse (const char* text)
{
    Variant value;
    const auto result = JSON::parse (String (text), value);
    EXPECT_TRUE (result.success) << text;
    return value;
}

String write (const Program& program)
{
    Variant document (Variant::Type::Object);
    program.toJSON (document);
    return JSON::toString (document);
}

// Collects the names that a document mentions but the program lacks, in the order they are
// reported. It is passed to the reader by address; tests that do not need it pass null.
struct MissingEntries : Program::MissingEntryListener
{
    void parameterMissing (Program&, const String& name) override { parameters.push_back (name.toUTF8()); }
    void metadataKeyMissing (Program&, const String& key) override { keys.push_back (key.toUTF8()); }
    std::vector<std::string> parameters, keys;
};

// Exact text for the factory's program. Level is absent because it is not saved, and a value of
// zero is written as a plain 0 while 0.5 gets six decimals.
const char* const cleanDocument =
    "{ \"Model\" : \"Test App\", \"Name\" : \"Clean\", \"Attributes\" : { \"Read Only\" : false, \"Copyable\" : true, "
    "\"Bank\" : \"Rock\", \"Version\" : 1230 }, \"Parameters\" : [ { \"Gain\" : 0.500000 }, { \"Tone\" : 0 } ], "
    "\"Metadata\" : { \"Amp\" : true, \"Cab\" : \"Open 2x12\", \"Tempo\" : 120 } }";
} // namespace

TEST (Program, ConstructionAndCopies)
{
    Program program ("P", 2, "M");
    // A parameter that was never defined already holds 0.5.
    EXPECT_EQ (program.getParameterValue (1), 0.5f);
    EXPECT_FALSE (program.isModified() || program.isReadOnly() || program.isTemporary());
    EXPECT_TRUE (program.isCopyable());
    EXPECT_EQ (program.getVersion(), 0);
    EXPECT_TRUE (program.getBankName().isEmpty());

    program.setParameterValue (0, 0.7f);
    program.setTemporary (true);
    program.setReadOnly (true);
    const Program copy (program);
    // A copy starts out unmodified although it carries the changed 0.7; the temporary and
    // read-only flags do come along.
    EXPECT_FALSE (copy.isModified());
    EXPECT_TRUE (copy.isTemporary() && copy.isReadOnly());
    EXPECT_EQ (copy.getParameterValue (0), 0.7f);

    // a copy walks its metadata like the source (Amp and Cab share a bucket)
    const Program source = makeProgram();
    // Has another name and only one parameter, so the assignment must replace the structure as
    // well as the values.
    Program assigned ("X", 1, "M");
    assigned = source;
    EXPECT_EQ (write (Program (source)), write (source));
    EXPECT_EQ (write (assigned), write (source));

    // The source is read-only, temporary and modified; the user copy clears all three, takes the
    // new name and makes the current 0.7 its default.
    const Program user = Program::createUserCopy ("Mine", program, "User", 3);
    EXPECT_EQ (user.getName(), String ("Mine"));
    EXPECT_FALSE (user.isReadOnly() || user.isTemporary() || user.isModified());
    EXPECT_TRUE (user.isCopyable());
    EXPECT_EQ (user.getParameter (0)->defaultValue, 0.7f);
    EXPECT_EQ (user.getBankName(), String ("User"));
    EXPECT_EQ (user.getVersion(), 3);
}

TEST (Program, ModifiedFollowsChangedValuesOnly)
{
    Program program = makeProgram();

    // Writing the value already held, or naming a parameter that does not exist, must not mark the
    // program as changed.
    program.setParameterValue (0, 0.5f);
    program.setMetadataValue ("Tempo", Variant (120));
    program.setParameterValue ("Missing", 0.1f);
    EXPECT_FALSE (program.isModified());

    program.setParameterValue (String ("Gain"), 0.6f);
    EXPECT_TRUE (program.isModified());
    // Going back to the defaults also clears the flag, not just the values.
    program.resetToDefaults (false);
    EXPECT_FALSE (program.isModified());
    EXPECT_EQ (program.getParameterValue (0), 0.5f);

    // NaN differs from the 0.5 held before, so it counts as a change; storing it as the default
    // must still clear the flag.
    program.setParameterValue (0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (program.isModified());
    program.storeAsDefaults();
    EXPECT_FALSE (program.isModified());

    program.setMetadataValue ("Tempo", Variant (120.0)); // a double never equals an int
    EXPECT_TRUE (program.isModified());
}

TEST (Program, ReadOnlyRefusesNameDefaultsAndStoring)
{
    Program program = makeProgram();
    program.setReadOnly (true);
    // Read-only does not cover current values: this change is accepted and marks the program as
    // modified.
    program.setParameterValue (0, 0.9f);

    program.setName ("Other");
    program.setParameterDefault (0, 0.1f);
    program.setMetadataDefault ("Tempo", Variant (60));
    program.storeAsDefaults();

    EXPECT_EQ (program.getName(), String ("Clean"));
    EXPECT_EQ (program.getParameter (0)->defaultValue, 0.5f);
    EXPECT_EQ (program.getMetadata ("Tempo")->defaultValue, Variant (120));
    // Still set because storeAsDefaults was refused; had it run, it would have cleared the flag.
    EXPECT_TRUE (program.isModified());
}

TEST (Program, DefineParameterFromDescriptionKeepsItsDetails)
{
    Program program ("P", 2, "M");
    // Type, flags and the text function are set by hand, so the checks below can tell whether the
    // details of the description survive.
    ParameterDescription description (-12.0f, 12.0f, 0, "dB", 1);
    description.valueType = 3;
    description.flags = 4;
    description.valueToText = [] (float, int) { return String ("x"); };

    program.defineParameter (1, "Volume", 0.5f, description, "", true, 2);
    // Index 2 is out of range for a program with two parameters, so the call does nothing and the
    // name cannot be found later.
    program.defineParameter (2, "Ignored", 0.5f, description);

    const auto& defined = program.getParameterDescription (1);
    // The stored description points to the parameter inside this program, not to anything the
    // passed description referred to.
    EXPECT_EQ (defined.owner, program.getParameter (1));
    EXPECT_EQ (defined.valueType, 3);
    EXPECT_EQ (defined.label, String ("dB"));
    EXPECT_EQ (defined.flags, 4u);
    EXPECT_EQ (defined.displayName, String ("Volume"));
    EXPECT_TRUE (defined.metaParameter);
    EXPECT_EQ (defined.versionHint, 2);
    EXPECT_EQ (defined.valueToText (0.0f, 0), String ("x"));
    EXPECT_EQ (program.indexOfParameter ("Volume"), 1);
    EXPECT_EQ (program.indexOfParameter ("Ignored"), -1);
}

TEST (Program, AssignValuesFromTakesSharedNamesOnly)
{
    Program target = makeProgram();
    Program source ("Other", 2, "M");
    // Tone is at 0 here and at 2 in the target, so a match by position would change Gain instead.
    source.defineParameter (0, "Tone", 0.9f, ParameterRange());
    source.defineParameter (1, "Unknown", 0.9f, ParameterRange());
    source.defineMetadata ("Cab", Variant ("Closed 4x12"));
    source.defineMetadata ("Extra", Variant (1));

    target.assignValuesFrom (source);
    EXPECT_EQ (target.getParameterValue (2), 0.9f);
    // Only the current value is taken over; the default stays, which is why the target then counts
    // as modified.
    EXPECT_EQ (target.getParameter (2)->defaultValue, 0.0f);
    EXPECT_EQ (target.getMetadataValue ("Cab"), Variant ("Closed 4x12"));
    // Extra exists only in the source, and entries are never added to the target by this call.
    EXPECT_FALSE (target.hasMetadata ("Extra"));
    EXPECT_EQ (target.getName(), String ("Clean"));
    EXPECT_TRUE (target.isModified());

    // Assigning equal values changes nothing, so the flag stays clear.
    Program same = makeProgram();
    same.assignValuesFrom (makeProgram());
    EXPECT_FALSE (same.isModified());
}

TEST (Program, DocumentIsWrittenExactly)
{
    EXPECT_EQ (write (makeProgram()), String (cleanDocument));

    // Shows the output without any definitions: the parameter has the generated name "Parameter
    // 0", the bank name is empty and the metadata key is left out.
    Program bare ("Bare", 1, "M");
    EXPECT_EQ (write (bare),
               String ("{ \"Model\" : \"M\", \"Name\" : \"Bare\", \"Attributes\" : { \"Read Only\" : false, "
                       "\"Copyable\" : true, \"Bank\" : \"\", \"Version\" : 0 }, \"Parameters\" : [ { "
                       "\"Parameter 0\" : 0.500000 } ] }"));
}

TEST (Program, WrittenReadAndWrittenAgainIsIdentical)
{
    Program source = makeProgram();
    // Has six decimals, as many as the writer prints, so the number survives the trip through
    // text.
    source.setParameterValue (0, 0.123457f);
    // Quotes and a backslash have to be escaped on writing and restored on reading.
    source.setMetadataValue ("Cab", Variant ("Closed \"4x12\" \\ back"));
    // Replaces an integer with a fraction, so the type of the entry changes as well.
    source.setMetadataValue ("Tempo", Variant (97.5));
    const String first = write (source);

    // Defines the same names with different values and void metadata, so a match in the text can
    // only come from the document.
    Program target ("Template", 3, "Test App");
    target.defineParameter (0, "Gain", 0.1f, ParameterRange());
    target.defineParameter (1, "Level", 0.1f, ParameterRange());
    target.defineParameter (2, "Tone", 0.1f, ParameterRange());
    target.addParameterFlags (1, ParameterDescription::notSavedFlag);
    target.defineMetadata ("Tempo", Variant());
    target.defineMetadata ("Cab", Variant());
    target.defineMetadata ("Amp", Variant());

    ASSERT_TRUE (target.fromJSON (parse (first.toUTF8()), nullptr).success);
    EXPECT_EQ (write (target), first);
    EXPECT_EQ (target.getParameterValue (1), 0.1f); // not saved: keeps the template's value
    // A value that was read becomes the default too, replacing the 0.1 of the template.
    EXPECT_EQ (target.getParameter (0)->defaultValue, target.getParameterValue (0));
}

TEST (Program, NonFiniteValuesAreWrittenAsReadableNumbers)
{
    Program program = makeProgram();
    // JSON has no notation for infinity or NaN, so writing them as they are would give text the
    // parser refuses. Gain comes out as 0.500000, equal to its default, and the metadata entry as
    // null.
    program.setParameterValue (0, std::numeric_limits<float>::infinity());
    program.setMetadataValue ("Tempo", Variant (std::nan ("")));
    const String text = write (program);

    EXPECT_NE (text, String (cleanDocument));
    Variant parsed;
    ASSERT_TRUE (JSON::parse (text, parsed).success) << text.toUTF8();
    EXPECT_TRUE (text.contains ("{ \"Gain\" : 0.500000 }"));
    EXPECT_TRUE (text.contains ("\"Tempo\" : null"));
}

TEST (Program, ReaderFailuresKeepWhatEarlierStepsTook)
{
    // The rows fail later and later. A bad name stops the reader before the model is taken. Bad
    // parameters leave model and attributes changed but the name still Clean. Bad metadata leaves
    // the new name and Gain 0.75 in place. In the last row a numeric model is ignored and null
    // metadata is accepted.
    const struct
    {
        const char* document;
        const char* message;
        const char* model;
        bool readOnly;
        const char* bank;
        int version;
        const char* name;
        float gain;
        bool modified;
    } cases[] = {
        {"[ 1 ]", "JSON root is not an Object.", "Test App", false, "Rock", 1230, "Clean", 0.5f, true},
        {"{ \"Model\" : \"X\" }", "Program Name not valid.", "Test App", false, "Rock", 1230, "Clean", 0.5f, true},
        {"{ \"Name\" : 3, \"Parameters\" : [] }", "Program Name not valid.", "Test App", false, "Rock", 1230, "Clean",
         0.5f, true},
        {"{ \"Name\" : \"N\", \"Model\" : \"M2\", \"Attributes\" : { \"Read Only\" : true, \"Bank\" : \"B2\", "
         "\"Version\" : 7 }, \"Parameters\" : {} }",
         "Parameters array not valid.", "M2", true, "B2", 7, "Clean", 0.5f, true},
        {"{ \"Name\" : \"N\", \"Parameters\" : [ { \"Gain\" : 0.75 } ], \"Metadata\" : [ 1 ] }",
         "Metadata object not valid.", "Test App", false, "Rock", 1230, "N", 0.75f, true},
        {"{ \"Name\" : \"N\", \"Model\" : 5, \"Parameters\" : [ { \"Gain\" : 0.75 } ], \"Metadata\" : null }", "OK",
         "Test App", false, "Rock", 1230, "N", 0.75f, false},
    };

    for (const auto& c : cases)
    {
        Program program = makeProgram();
        // Set beforehand so the outcome is visible: failed reads leave the flag on, and the
        // successful row clears it.
        program.setModified();
        const auto result = program.fromJSON (parse (c.document), nullptr);

        EXPECT_EQ (result.success, std::string (c.message) == "OK") << c.document;
        EXPECT_EQ (result.message, String (c.message)) << c.document;
        EXPECT_EQ (program.getModel(), String (c.model)) << c.document;
        EXPECT_EQ (program.isReadOnly(), c.readOnly) << c.document;
        EXPECT_EQ (program.getBankName(), String (c.bank)) << c.document;
        EXPECT_EQ (program.getVersion(), c.version) << c.document;
        EXPECT_EQ (program.getName(), String (c.name)) << c.document;
        EXPECT_EQ (program.getParameterValue (0), c.gain) << c.document;
        EXPECT_EQ (program.isModified(), c.modified) << c.document;
    }
}

TEST (Program, ReaderAttributes)
{
    // An attributes object, even an empty one, resets read-only to false, copyable to true and the
    // version to 0 for entries that are missing or of the wrong type, such as "Read Only" : 1 or
    // "Version" : "7". The bank name is the exception and is kept. If attributes are missing or no
    // object, nothing changes.
    const struct
    {
        const char* attributes;
        bool readOnly, copyable;
        const char* bank;
        int version;
    } cases[] = {
        {"", true, false, "Rock", 1230}, // no "Attributes": all four kept
        {", \"Attributes\" : {}", false, true, "Rock", 0},
        {", \"Attributes\" : 1", true, false, "Rock", 1230},
        {", \"Attributes\" : { \"Read Only\" : 1, \"Copyable\" : false, \"Bank\" : \"B\", \"Version\" : 2000.0 }",
         false, false, "B", 2000},
        {", \"Attributes\" : { \"Version\" : \"7\" }", false, true, "Rock", 0},
        {", \"Attributes\" : { \"Version\" : 0 }", false, true, "Rock", 0},
    };

    for (const auto& c : cases)
    {
        Program program = makeProgram();
        // copyable has no setter: a first document sets the flags to the opposite of the defaults
        ASSERT_TRUE (program
                         .fromJSON (parse ("{ \"Name\" : \"C\", \"Parameters\" : [], \"Attributes\" : { \"Copyable\" : "
                                           "false, \"Read Only\" : true, \"Bank\" : \"Rock\", \"Version\" : 1230 } }"),
                                    nullptr)
                         .success);
        const std::string document = std::string ("{ \"Name\" : \"C\", \"Parameters\" : []") + c.attributes + " }";
        // The program is read-only at this point, and the second document is accepted regardless.
        ASSERT_TRUE (program.fromJSON (parse (document.c_str()), nullptr).success) << document;

        EXPECT_EQ (program.isReadOnly(), c.readOnly) << document;
        EXPECT_EQ (program.isCopyable(), c.copyable) << document;
        EXPECT_EQ (program.getBankName(), String (c.bank)) << document;
        EXPECT_EQ (program.getVersion(), c.version) << document;
    }
}

TEST (Program, ReaderParameterElements)
{
    Program program = makeProgram();
    MissingEntries missing;
    // Strings, empty objects, arrays and bare numbers among the parameters do not fail the read
    // and are not reported. Gain is named several times, ending with -0.5, which becomes 0. The
    // last element also holds Tone 0.1, yet Tone stays at 1, so only the first member of an
    // element is used.
    const auto result = program.fromJSON (
        parse ("{ \"Name\" : \"C\", \"Parameters\" : [ { \"Gain\" : \"0.9\" }, {}, [ 1 ], 0.3, { \"Tone\" : 1.5 }, "
               "{ \"Level\" : 1 }, { \"Nope\" : 0.2 }, { \"Gain\" : 0.2 }, { \"Gain\" : -0.5, \"Tone\" : 0.1 } ], "
               "\"Metadata\" : { \"Cab\" : \"X\", \"Other\" : 1, \"Tempo\" : [ 1, 2 ] } }"),
        &missing);

    ASSERT_TRUE (result.success);
    EXPECT_EQ (program.getParameterValue (0), 0.0f); // the later element wins, brought into range
    EXPECT_EQ (program.getParameter (0)->defaultValue, 0.0f);
    EXPECT_EQ (program.getParameterValue (1), 1.0f); // an integer is a number too
    EXPECT_EQ (program.getParameterValue (2), 1.0f); // 1.5 is not a normalised value
    // Only names that are in the document and unknown to the program are reported.
    EXPECT_EQ (missing.parameters, (std::vector<std::string>{"Nope"}));
    EXPECT_EQ (missing.keys, (std::vector<std::string>{"Other"}));
    EXPECT_EQ (program.getMetadataValue ("Cab"), Variant ("X"));
    EXPECT_EQ (program.getMetadata ("Cab")->defaultValue, Variant ("X"));
    EXPECT_TRUE (program.getMetadataValue ("Tempo").isArray()); // no type check on metadata
    // Amp is not in the document: it keeps its value and is not reported to the listener.
    EXPECT_EQ (program.getMetadataValue ("Amp"), Variant (true));
}

TEST (Program, ReaderTakesNonFiniteValuesAsTheDefault)
{
    // JSON text cannot hold them, but a document built in memory can
    Variant element (Variant::Type::Object);
    Variant values (Variant::Type::Array);
    Variant document (Variant::Type::Object);
    // The same element object is filled twice, so the array gets two entries for Gain, neither of
    // them finite.
    Vantor::NamedVariant::set (element.getMembers(), "Gain", Variant (std::numeric_limits<double>::infinity()));
    values.getArray().add (element);
    Vantor::NamedVariant::set (element.getMembers(), "Gain", Variant (std::nan ("")));
    values.getArray().add (element);
    Vantor::NamedVariant::set (document.getMembers(), "Name", Variant ("C"));
    Vantor::NamedVariant::set (document.getMembers(), "Parameters", values);

    Program program = makeProgram();
    // Moves the value away from the default first. The 0.5 below then shows that the default was
    // taken, neither the previous 0.7 nor infinity limited to 1.
    program.setParameterValue (0, 0.7f);
    ASSERT_TRUE (program.fromJSON (document, nullptr).success);
    EXPECT_EQ (program.getParameterValue (0), 0.5f);
    EXPECT_EQ (program.getParameter (0)->defaultValue, 0.5f);
}

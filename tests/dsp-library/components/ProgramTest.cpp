/*
 * Exercises a program, which holds named parameters with value, default and range, plus metadata
 * found by key. Plain values go through the inverse taper to become normalised ones, and the value
 * setters raise the modified flag when the stored value differs. The read-only flag guards the
 * defaults but not the values. Bulk operations differ in whether they reach the virtual setters,
 * which LoggingProgram makes visible by recording each call before passing it on to the base.
 */
#include "dsp-library/components/Program.h"
#include "dsp-library/components/InverseParameterTaper.h"
#include "dsp-library/filters/ParameterTaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using VantorLib::ParameterRange;
using VantorLib::Program;
using VantorLib::String;
using VantorLib::Variant;

// Records the setter calls that reach a program through its virtual table.
struct LoggingProgram : Program
{
    LoggingProgram (std::int32_t count = 3) : Program ("P", count, "Model") {}
    void setParameterValue (std::int32_t index, float value) override
    {
        // The qualified call below runs the base setter without dispatching back here, so each
        // incoming call leaves one entry.
        calls.push_back ("p" + std::to_string (index));
        Program::setParameterValue (index, value);
    }
    void setParameterValue (const String& name, float value) override
    {
        // The assign test expects only "n:Gain" for a parameter, so the base setter by name must
        // not go on to the virtual setter by index, which would add a "p" entry.
        calls.push_back (std::string ("n:") + name.toUTF8());
        Program::setParameterValue (name, value);
    }
    void setMetadataValue (const String& key, const Variant& value) override
    {
        calls.push_back (std::string ("m:") + key.toUTF8());
        Program::setMetadataValue (key, value);
    }
    std::vector<std::string> calls;
};

TEST (Program, ConstructionNamesParametersAndFillsTheirDescriptions)
{
    Program p ("Default", 3, "Boost");
    ASSERT_EQ (p.getNumParameters(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto& param = p.getParameter (i);
        EXPECT_STREQ (param.name.toUTF8(), ("Parameter " + std::to_string (i)).c_str());
        EXPECT_EQ (param.value, 0.5f);
        EXPECT_EQ (param.defaultValue, 0.5f);
        // Each description points back at the parameter that holds it. The address has to be that
        // of the element in place, not of a temporary it was copied from.
        EXPECT_EQ (param.description.owner, &param);
        EXPECT_EQ (param.description.valueType, 1);
        EXPECT_EQ (param.description.decimals, 2);
        EXPECT_EQ (param.description.flags, 0u);
        EXPECT_EQ (param.description.range.max, 1.0f);
        EXPECT_TRUE (param.description.range.minimumIncluded && param.description.range.maximumIncluded);
    }
    EXPECT_STREQ (p.getName().toUTF8(), "Default");
    EXPECT_STREQ (p.getModel().toUTF8(), "Boost");
    EXPECT_FALSE (p.isModified());
    EXPECT_EQ (p.getMetadata().getBucketCount(), 16);
}

TEST (Program, PlainValuesMapThroughTheInverseTaper)
{
    struct Case
    {
        ParameterRange range;
        float plain, normalised;
    };
    // The default range is 0 to 1, and plain values outside a range are clamped: 7 gives 1 and -3
    // gives 0. For 10 to 20, 15 gives (15 - 10) / 10 = 0.5. In the curve 5 row with a knee at 0.5
    // and knee value 0.8, 0.4 gives 0.4 / 0.8 * 0.5 = 0.25. The matching curve 6 row gives 0.4 /
    // 0.5 * 0.8 = 0.64, as if the two knee coordinates were exchanged.
    const Case cases[] = {
        {{}, 1.0f, 1.0f},
        {{}, 7.0f, 1.0f},
        {{}, 0.0f, 0.0f},
        {{}, -3.0f, 0.0f},
        {{}, 0.25f, 0.25f},
        {{10.0f, 20.0f}, 15.0f, 0.5f},
        {{0.0f, 1.0f, 1, 9.0f}, 0.5f, 0.9f},
        {{0.0f, 1.0f, 5, 0.3f, 0.0f}, 0.4f, 0.4f},  // knee value 0: linear
        {{0.0f, 1.0f, 5, 0.3f, 1.0f}, 0.4f, 0.4f},  // knee value 1: linear
        {{0.0f, 1.0f, 6, 0.0f, 0.7f}, 0.4f, 0.4f},  // knee position 0: linear
        {{0.0f, 1.0f, 5, 2.0f, 0.8f}, 0.4f, 0.25f}, // shape >= 1: knee at 0.5
        {{0.0f, 1.0f, 6, 1.0f, 0.8f}, 0.4f, 0.64f},
        {{0.0f, 1.0f, 7, 4.0f}, 0.3f, 0.3f},
    };
    for (const auto& c : cases)
    {
        Program p ("P", 1, "M");
        // The range must be set first, because the plain value is converted when it is set. Under
        // the default range 15 would be clamped to 1.
        p.setParameterRange (0, c.range);
        p.setParameterPlainValue (0, c.plain);
        EXPECT_FLOAT_EQ (p.getParameter (0).value, c.normalised) << c.range.curve << " " << c.plain;
    }
}

TEST (Program, InverseTaperUndoesTheTaper)
{
    // Shapes lie on both sides of 1, since the knee curves take a shape of 1 or more as a knee at
    // 0.5. The tolerance allows for float rounding in the two conversions.
    for (int kind = 1; kind <= 6; ++kind)
        for (float shape : {0.3f, 3.0f, 9.0f})
            for (float x = 0.05f; x < 1.0f; x += 0.1f)
            {
                const float shape2 = 0.7f;
                const float there = VantorLib::applyParameterTaper (x, kind, shape, shape2);
                EXPECT_NEAR (VantorLib::invertParameterTaper (there, kind, shape, shape2), x, 2e-6f)
                    << kind << " " << shape << " " << x;
            }
}

TEST (Program, ValueSettersMarkModifiedOnlyOnChange)
{
    struct Step
    {
        const char* name; // null: the index form on index 1
        float value;
        bool modifies;
    };
    // The steps build on each other, starting from the constructed 0.5. NaN never equals itself,
    // so storing it a second time still counts as a change. "Parameter 1" is the same slot as
    // index 1, and an unknown name is ignored.
    const Step steps[] = {{nullptr, 0.5f, false},       {nullptr, 0.7f, true}, {nullptr, 0.7f, false},
                          {nullptr, NAN, true},         {nullptr, NAN, true},  {"Parameter 1", 0.2f, true},
                          {"Parameter 1", 0.2f, false}, {"Nope", 0.9f, false}};
    Program p ("P", 3, "M");
    for (const auto& s : steps)
    {
        // Clearing the flag before each step isolates that step's effect, while the stored value
        // carries over.
        p.setModified (false);
        if (s.name == nullptr)
            p.setParameterValue (1, s.value);
        else
            p.setParameterValue (String (s.name), s.value);
        EXPECT_EQ (p.isModified(), s.modifies) << (s.name ? s.name : "index") << " " << s.value;
    }

    Program m ("P", 0, "M");
    m.defineMetadata ("Mode", Variant (3));
    m.setMetadataValue ("Mode", Variant (3));
    EXPECT_FALSE (m.isModified());
    m.setMetadataValue ("Mode", Variant (3.0)); // an int never equals a double
    EXPECT_TRUE (m.isModified());
    m.setModified (false);
    // Setting an undefined key is ignored and does not mark the program.
    m.setMetadataValue ("Absent", Variant (1));
    EXPECT_FALSE (m.isModified());
}

TEST (Program, ReadOnlyBlocksDefaultsButNotValues)
{
    Program p ("P", 2, "M");
    p.defineMetadata ("Key", Variant (1));
    p.setReadOnly (true);
    p.setParameterDefault (0, 0.9f);
    p.setParameterDefault (String ("Parameter 1"), 0.9f);
    p.setMetadataDefault ("Key", Variant (2));
    // The value is stored and raises the modified flag even while read-only, so the refused
    // storeAsDefaults below has a flag it could wrongly clear.
    p.setParameterValue (0, 0.1f);
    p.storeAsDefaults();
    EXPECT_EQ (p.getParameter (0).defaultValue, 0.5f);
    EXPECT_EQ (p.getParameter (1).defaultValue, 0.5f);
    EXPECT_EQ (p.findMetadata ("Key")->defaultValue, Variant (1));
    EXPECT_EQ (p.getParameter (0).value, 0.1f);
    EXPECT_TRUE (p.isModified()) << "storeAsDefaults of a read-only program clears nothing";

    p.setReadOnly (false);
    p.storeAsDefaults();
    EXPECT_EQ (p.getParameter (0).defaultValue, 0.1f);
    EXPECT_FALSE (p.isModified());
}

TEST (Program, ResetToDefaultsReappliesThroughTheOwnSettersAndClearsModified)
{
    LoggingProgram p;
    p.defineMetadata ("A", Variant (1));
    // The qualified calls skip the overrides, so the log is still empty when the reset starts.
    p.Program::setParameterValue (2, 0.9f);
    p.Program::setMetadataValue ("A", Variant (5));
    p.resetToDefaults (false);
    EXPECT_TRUE (p.calls.empty());
    EXPECT_EQ (p.getParameter (2).value, 0.5f);
    EXPECT_EQ (p.findMetadata ("A")->value, Variant (1));
    EXPECT_FALSE (p.isModified());

    // With true, each parameter in index order and then the metadata goes through the virtual
    // setters, although the first reset has already put every value back to its default. The
    // modified flag must still end up cleared.
    p.resetToDefaults (true);
    EXPECT_EQ (p.calls, (std::vector<std::string>{"p0", "p1", "p2", "m:A"}));
    EXPECT_FALSE (p.isModified());
}

TEST (Program, DefineParameterReplacesInsideTheRangeOnly)
{
    Program p ("P", 2, "M");
    VantorLib::ParameterDescription d;
    d.flags = 4;
    d.decimals = 5;
    d.range.max = 10.0f;
    p.defineParameter (1, "Gain", 0.0f, d);
    // Index 2 is one past the end and -1 lies before the start. Neither adds a parameter to a
    // program that already has some.
    p.defineParameter (2, "Past", 0.3f, ParameterRange{});
    p.defineParameter (-1, "Before", 0.3f, ParameterRange{});
    ASSERT_EQ (p.getNumParameters(), 2);
    const auto& gain = p.getParameter (1);
    EXPECT_STREQ (gain.name.toUTF8(), "Gain");
    EXPECT_EQ (gain.value, 0.0f);
    // Flags, decimals and range come from d, but the owner must be the stored record.
    EXPECT_EQ (gain.description.owner, &gain);
    EXPECT_EQ (gain.description.flags, 4u);
    EXPECT_EQ (gain.description.decimals, 5);
    EXPECT_EQ (gain.description.range.max, 10.0f);
    EXPECT_EQ (p.indexOfParameter ("Gain"), 1);
    EXPECT_EQ (p.indexOfParameter ("gain"), -1) << "names compare exactly";

    Program empty ("P", 0, "M");
    empty.defineParameter (1, "Skipped", 0.1f, ParameterRange{});
    // An empty program is the exception: index 0 creates its first parameter, while index 1 above
    // is still skipped.
    empty.defineParameter (0, "First", 0.1f, ParameterRange{});
    ASSERT_EQ (empty.getNumParameters(), 1);
    EXPECT_STREQ (empty.getParameter (0).name.toUTF8(), "First");
}

TEST (Program, AssignValuesFromTakesSharedNamesAndKeysOnly)
{
    Program source ("S", 3, "M");
    source.defineParameter (0, "Gain", 0.1f, ParameterRange{});
    source.defineParameter (1, "Other", 0.2f, ParameterRange{});
    source.defineMetadata ("Shared", Variant (7));
    source.defineMetadata ("Mine", Variant (8));

    // The target holds "Parameter 0" and "Gain". Matching goes by name and not by position, so the
    // source's Gain at index 0 lands at index 1 here, and the source's own "Parameter 2" finds no
    // partner.
    LoggingProgram target (2);
    target.defineParameter (1, "Gain", 0.6f, ParameterRange{});
    target.defineMetadata ("Shared", Variant (1));
    target.assignValuesFrom (source);
    EXPECT_EQ (target.calls, (std::vector<std::string>{"n:Gain", "m:Shared"}));
    EXPECT_EQ (target.getParameter (1).value, 0.1f);
    EXPECT_EQ (target.getParameter (0).value, 0.5f);
    EXPECT_EQ (target.findMetadata ("Shared")->value, Variant (7));
    EXPECT_EQ (target.findMetadata ("Mine"), nullptr);
}

TEST (Program, ThirteenthMetadataKeyDoublesTheBuckets)
{
    Program p ("P", 0, "M");
    for (int i = 0; i < 13; ++i)
    {
        // The count is read before each insertion, so at i = 12 twelve keys still fit in 16
        // buckets. Adding the thirteenth doubles them to 32.
        EXPECT_EQ (p.getMetadata().getBucketCount(), i < 13 ? 16 : 32);
        p.defineMetadata (String ("key") + i, Variant (i));
    }
    EXPECT_EQ (p.getMetadata().getBucketCount(), 32);
    // Each key must still be found after the growth.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (p.findMetadata (String ("key") + i)->value, Variant (i));

    p.defineMetadata ("key3", Variant (true)); // overwrites all four fields
    // The flag is set straight on the stored entry, so that redefining the key can be seen to put
    // it back to 0. Redefining replaces the entry, and the size stays 13.
    p.findMetadata ("key4")->flags = 4;
    p.defineMetadata ("key4", Variant (false));
    EXPECT_EQ (p.findMetadata ("key3")->defaultValue, Variant (true));
    EXPECT_EQ (p.findMetadata ("key4")->flags, 0u);
    EXPECT_EQ (p.getMetadata().size(), 13);
}
} // namespace

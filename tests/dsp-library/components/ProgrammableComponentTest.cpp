/*
 * Checks which changes a component accepts and in what order it announces them. Probe logs one
 * character for each hook, and Listener writes into the same log, so a string such as "wclL" shows
 * both which steps ran and their sequence. An accepted parameter change runs the will-change hook,
 * the changed hook and then the listeners; a locked or refused one runs none of them. The
 * component keeps a current program for the live values beside a default program, and the tests
 * compare the two to see which one a call has touched.
 */
#include "dsp-library/components/ProgrammableComponent.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using VantorLib::ParameterRange;
using VantorLib::ProgrammableComponent;
using VantorLib::Result;
using VantorLib::String;
using VantorLib::Variant;

struct Event
{
    char kind; // w will change, c changed, d default changed, r range changed, s stored, m metadata, l/L listener
    std::int32_t index;
    float value;
};

// A fixed log, so that recording never allocates.
struct Log
{
    void add (char kind, std::int32_t index = -1, float value = 0)
    {
        // Events beyond the 32 slots are dropped, because growing would allocate inside the
        // EXPECT_NO_ALLOCATION checks. A test that produces more would see a shortened log.
        if (count < (int)events.size())
            events[(std::size_t)count++] = {kind, index, value};
    }
    std::string kinds() const
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += events[(std::size_t)i].kind;
        return s;
    }
    std::array<Event, 32> events{};
    int count = 0;
};

struct Probe : ProgrammableComponent
{
    Probe() : ProgrammableComponent ("Probe", 3)
    {
        // Definitions raise no hook, so a freshly built Probe starts with an empty log.
        defineParameter (0, "Status", 1.0f, ParameterRange{});
        defineParameter (1, "Gain", 0.0f, ParameterRange{});
        defineParameter (2, "Tone", 0.5f, ParameterRange{});
        defineMetadata ("Mode", Variant (1));
    }
    // 0.99f is the one value this Probe refuses. The exact comparison works because the tests pass
    // the same float literal.
    bool acceptsParameterValue (std::int32_t, float value) override { return value != 0.99f; }
    Result validateMetadata (const String&, const Variant& value) override
    {
        // -1 is the refused metadata value, and its message must reach the caller of setMetadata
        // unchanged.
        return value == Variant (-1) ? Result (false, "refused", 7) : Result (true, "OK", 0);
    }
    void parameterWillChange (std::int32_t index, float value) override { log.add ('w', index, value); }
    void parameterChanged (std::int32_t index, float value) override { log.add ('c', index, value); }
    void parameterDefaultChanged (std::int32_t index, float value) override { log.add ('d', index, value); }
    void parameterRangeChanged (std::int32_t index, const ParameterRange&) override { log.add ('r', index); }
    void defaultsStored() override { log.add ('s'); }
    void metadataChanged (const String&, const Variant&) override { log.add ('m'); }
    Log log;
};

struct Listener : ProgrammableComponent::ParameterChangeListener
{
    // The log is held by reference, so a listener must not be used after the Probe that owns the
    // log is gone.
    Listener (Log& l, char k) : log (l), kind (k) {}
    void parameterChanged (ProgrammableComponent&, std::int32_t index, float value) override
    {
        log.add (kind, index, value);
    }
    // Metadata is logged as M whatever the listener's own character is.
    void metadataChanged (ProgrammableComponent&, const String&, const Variant&) override { log.add ('M'); }
    Log& log;
    char kind;
};

TEST (ProgrammableComponent, SetParameterRunsHooksThenListenersEvenForAnEqualValue)
{
    Probe p;
    Listener first (p.log, 'l'), second (p.log, 'L');
    p.addListener (&first);
    p.addListener (&second);
    // A listener added twice is told once: the log shows a single l, still ahead of L.
    p.addListener (&first); // once only

    bool accepted = false;
    // Index 2 already holds 0.5. The hooks and listeners run anyway, but the program is not marked
    // as modified.
    EXPECT_NO_ALLOCATION (accepted = p.setParameter (2, 0.5f));
    EXPECT_TRUE (accepted);
    EXPECT_EQ (p.log.kinds(), "wclL");
    EXPECT_FALSE (p.getCurrentProgram().isModified());

    EXPECT_NO_ALLOCATION (p.setParameter (1, 0.75f));
    EXPECT_TRUE (p.getCurrentProgram().isModified());
    EXPECT_EQ (p.getParameterValue (1), 0.75f);
    EXPECT_EQ (p.getDefaultProgram().getParameter (1).value, 0.0f) << "the default program keeps its value";

    p.removeListener (&second);
    // Assigning an empty log resets the count, so the next string covers only the NaN change. NaN
    // is passed on and stored like other values.
    p.log = {};
    p.setParameter (1, NAN);
    EXPECT_EQ (p.log.kinds(), "wcl");
    EXPECT_TRUE (std::isnan (p.getParameterValue (1)));
}

TEST (ProgrammableComponent, LockedAndRefusedValuesChangeNothing)
{
    struct Case
    {
        bool lock;
        float value;
        bool force;
        bool setResult, reapplyResult;
        const char* reapplyHooks;
    };
    // Flag 4 locks a parameter, so in the first row both calls fail and no hook runs. Force takes
    // reapplyParameter past the lock in the second row. In the third row 0.99 is refused when set,
    // but reapplying hands over the stored 0.0, which is accepted. No listener is registered,
    // hence "wc" without an l.
    const Case cases[] = {{true, 0.3f, false, false, false, ""},
                          {true, 0.3f, true, false, true, "wc"},
                          {false, 0.99f, false, false, true, "wc"}};
    for (const auto& c : cases)
    {
        Probe p;
        if (c.lock)
            p.addParameterFlags (1, 4);
        EXPECT_EQ (p.setParameter (1, c.value), c.setResult);
        EXPECT_EQ (p.getParameterValue (1), 0.0f);
        EXPECT_EQ (p.log.count, 0);
        EXPECT_EQ (p.reapplyParameter (1, c.force, false), c.reapplyResult);
        EXPECT_EQ (p.log.kinds(), c.reapplyHooks);
    }

    Probe p;
    // Both bits are added together, 4 + 1 = 5, and they also appear in the current program's
    // description.
    p.addParameterFlags (2, 4 | 1);
    EXPECT_EQ (p.getParameterFlags (2), 5u);
    EXPECT_EQ (p.getCurrentProgram().getParameter (2).description.flags, 5u);
}

TEST (ProgrammableComponent, PlainValuesUseTheDefaultProgramsRange)
{
    Probe p;
    // With curve 1 and shape 9, plain 0.5 is stored as normalised 0.9, and reading it back as a
    // plain value gives 0.5 again.
    p.setParameterRange (1, ParameterRange{0.0f, 1.0f, 1, 9.0f});
    EXPECT_EQ (p.log.kinds(), "r");
    EXPECT_TRUE (p.setParameterPlainValue (1, 0.5f));
    EXPECT_FLOAT_EQ (p.getParameterValue (1), 0.9f);
    EXPECT_FLOAT_EQ (p.getParameterPlainValue (1), 0.5f);

    p.setParameterRange (2, ParameterRange{-12.0f, 12.0f});
    // 30 lies above the maximum of 12, so it is clamped to normalised 1.0 and reads back as 12.
    p.setParameterPlainValue (2, 30.0f);
    EXPECT_EQ (p.getParameterValue (2), 1.0f);
    EXPECT_EQ (p.getParameterPlainValue (2), 12.0f);
}

TEST (ProgrammableComponent, DefaultsAndStoringThem)
{
    Probe p;
    // A new default reaches the current program as a default, and the default program also takes
    // it as its value, which marks that program as modified.
    EXPECT_TRUE (p.setParameterDefault (2, 0.25f));
    EXPECT_EQ (p.getParameterDefault (2), 0.25f);
    EXPECT_EQ (p.getCurrentProgram().getParameter (2).defaultValue, 0.25f);
    EXPECT_EQ (p.getDefaultProgram().getParameter (2).value, 0.25f);
    EXPECT_TRUE (p.getDefaultProgram().isModified());
    EXPECT_FALSE (p.setParameterDefault (2, 0.99f));
    // The single d belongs to the accepted 0.25; the refused 0.99 raised no hook.
    EXPECT_EQ (p.log.kinds(), "d");

    // A read-only current program still takes values; storing leaves its defaults and updates the
    // default program.
    p.getCurrentProgram().setReadOnly (true);
    p.setParameter (1, 0.6f);
    EXPECT_TRUE (p.getCurrentProgram().isModified());
    p.storeAsDefaults();
    EXPECT_EQ (p.getCurrentProgram().getParameter (1).defaultValue, 0.0f);
    // The component's default is now 0.6 while the read-only current program still has 0.0, so the
    // component reads its defaults from the default program.
    EXPECT_EQ (p.getParameterDefault (1), 0.6f);
    EXPECT_EQ (p.getDefaultProgram().getParameter (1).value, 0.6f);
    EXPECT_FALSE (p.getDefaultProgram().isModified());
    EXPECT_EQ (p.log.events[(std::size_t)p.log.count - 1].kind, 's');
}

TEST (ProgrammableComponent, LoadingAProgram)
{
    VantorLib::Program source ("Preset", 4, "Other");
    source.defineParameter (0, "Tone", 0.1f, ParameterRange{});
    source.defineParameter (1, "Missing", 0.2f, ParameterRange{});
    source.defineParameter (2, "Gain", 0.3f, ParameterRange{});
    source.defineMetadata ("Mode", Variant (2));

    Probe p;
    Listener listener (p.log, 'l');
    p.addListener (&listener);
    p.loadProgram (source, true);
    // Parameters are applied in the order of the source and matched by name: Tone at source index
    // 0 goes to index 2, then Gain goes to index 1. Names this component lacks are skipped without
    // an event, and metadata comes last.
    EXPECT_EQ (p.log.kinds(), "wclwclmM");
    EXPECT_EQ (p.log.events[0].index, 2);
    EXPECT_EQ (p.log.events[3].index, 1);
    EXPECT_EQ (p.getParameterValue (2), 0.1f);
    EXPECT_EQ (p.getParameterValue (1), 0.3f);
    EXPECT_EQ (p.getMetadataValue ("Mode"), Variant (2));

    // Back to the default program: every parameter is handed to the hook, no listener is told.
    p.log = {};
    p.resetToDefaultProgram();
    // Only the changed hook runs for the parameters; there is no w, unlike in setParameter.
    EXPECT_EQ (p.log.kinds(), "cccm");
    EXPECT_EQ (p.getParameterValue (1), 0.0f);
    EXPECT_EQ (p.getParameterValue (2), 0.5f);
    EXPECT_EQ (p.getMetadataValue ("Mode"), Variant (1));
    // The values equal the defaults again, yet the modified flag is set, so it cannot be read as a
    // comparison with the defaults.
    EXPECT_TRUE (p.getCurrentProgram().isModified());
}

TEST (ProgrammableComponent, MetadataChanges)
{
    struct Case
    {
        const char* key;
        Variant value;
        bool lock;
        bool success;
        const char* message;
        Variant stored;
        const char* hooks;
    };
    // Every row gets a fresh Probe, so Mode starts at 1. The lock, the validation and the lookup
    // of the key can each refuse a change with a message of their own, and a refusal leaves the
    // stored value alone and tells neither hook nor listener.
    const Case cases[] = {{"Mode", Variant (4), false, true, "OK", Variant (4), "mM"},
                          {"Mode", Variant (4), true, false, "Metadata locked", Variant (1), ""},
                          {"Mode", Variant (-1), false, false, "refused", Variant (1), ""},
                          {"Absent", Variant (4), false, false, "Metadata not defined", Variant (1), ""}};
    for (const auto& c : cases)
    {
        Probe p;
        Listener listener (p.log, 'l');
        p.addListener (&listener);
        if (c.lock)
            p.addMetadataFlags ("Mode", 4);
        const Result r = p.setMetadata (c.key, c.value);
        EXPECT_EQ (r.success, c.success) << c.message;
        EXPECT_STREQ (r.message.toUTF8(), c.message);
        EXPECT_EQ (p.getMetadataValue ("Mode"), c.stored) << c.message;
        EXPECT_EQ (p.log.kinds(), c.hooks) << c.message;
        // Reading an undefined key gives a null Variant and zero flags instead of an error.
        EXPECT_TRUE (p.getMetadataValue ("Absent").isNull());
        EXPECT_EQ (p.getMetadataFlags ("Absent"), 0u);
        EXPECT_EQ (p.getMetadataFlags ("Mode"), c.lock ? 4u : 0u);
    }
}

TEST (ProgrammableComponent, ApplyAllParametersHandsEveryValueToTheHooks)
{
    Probe p;
    p.applyAllParameters();
    // The stored values are handed over in index order and the metadata follows, with no
    // will-change hook.
    EXPECT_EQ (p.log.kinds(), "cccm");
    EXPECT_EQ (p.log.events[0].value, 1.0f);
    EXPECT_EQ (p.log.events[1].value, 0.0f);
    EXPECT_EQ (p.getParameter (1).name, String ("Gain"));
    EXPECT_EQ (p.getNumParameters(), 3);
}
} // namespace

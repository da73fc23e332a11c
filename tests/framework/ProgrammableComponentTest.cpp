#include "framework/ProgrammableComponent.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::ParameterDescription;
using Vantor::ParameterRange;
using Vantor::Program;
using Vantor::ProgrammableComponent;
using Vantor::Result;
using Vantor::String;
using Vantor::Variant;

namespace
{
// A module with Gain, Tone and Mode and the metadata keys Cab and Link, recording every hook call.
class Module : public ProgrammableComponent
{
public:
    Module() : ProgrammableComponent ("Module", 3)
    {
        defineParameter (0, "Gain", 0.5f, ParameterRange (-12.0f, 12.0f, 0, true, true));
        defineParameter (1, "Tone", 0.25f, ParameterRange());
        defineParameter (2, "Mode", 0.0f, ParameterRange());
        defineMetadata ("Cab", Variant ("Open"));
        defineMetadata ("Link", Variant (false));
        calls.reserve (64);
        calls.clear();
    }

    bool acceptsParameterValue (int index, float value) override
    {
        calls.push_back ("accepts " + std::to_string (index));
        return !(index == 1 && value > 0.9f);
    }
    Result validateMetadata (const String& key, const Variant& value) override
    {
        calls.push_back (std::string ("validate ") + key.toUTF8());
        if (key == String ("Cab") && value == Variant ("Broken"))
            return Result (false, String ("No such cabinet"), 0);
        return ProgrammableComponent::validateMetadata (key, value);
    }
    void parameterWillChange (int index, float) override { calls.push_back ("will " + std::to_string (index)); }
    void parameterChanged (int index, float) override { calls.push_back ("changed " + std::to_string (index)); }
    void parameterDefaultChanged (int index, float) override { calls.push_back ("default " + std::to_string (index)); }
    void parameterRangeChanged (int index, const ParameterRange&) override
    {
        calls.push_back ("range " + std::to_string (index));
    }
    void defaultsStored() override { calls.push_back ("stored"); }
    void metadataChanged (const String& key, const Variant&) override
    {
        calls.push_back (std::string ("meta ") + key.toUTF8());
    }

    std::vector<std::string> calls;
};

struct Listener : ProgrammableComponent::ParameterChangeListener
{
    void parameterChanged (ProgrammableComponent&, int index, float) override { ++parameters, lastIndex = index; }
    void metadataChanged (ProgrammableComponent&, const String&, const Variant&) override { ++keys; }
    int parameters = 0, keys = 0, lastIndex = -1;
};

using Calls = std::vector<std::string>;
} // namespace

TEST (ProgrammableComponent, Construction)
{
    const ProgrammableComponent component ("Gate", 2);
    EXPECT_EQ (component.getNumParameters(), 2);
    EXPECT_EQ (component.getName(), String ("Gate"));
    EXPECT_EQ (component.getCurrentProgram().getName(), String ("Default"));
    EXPECT_EQ (component.getCurrentProgram().getModel(), String ("Gate"));
    EXPECT_EQ (component.getDefaultProgram().getModel(), String ("Gate"));
}

TEST (ProgrammableComponent, SetParameterRunsHooksAndListenersInOrder)
{
    Module module;
    Listener listener;
    module.addParameterChangeListener (&listener);
    module.addParameterChangeListener (&listener);

    EXPECT_TRUE (module.setParameter (0, 0.75f));
    EXPECT_EQ (module.calls, (Calls{"accepts 0", "will 0", "changed 0"}));
    EXPECT_EQ (listener.parameters, 1);
    EXPECT_FLOAT_EQ (module.getParameterPlainValue (0), 6.0f);
    EXPECT_TRUE (module.getCurrentProgram().isModified());

    // the same value again still runs everything but does not mark the program
    Module fresh;
    fresh.addParameterChangeListener (&listener);
    EXPECT_TRUE (fresh.setParameter (1, 0.25f));
    EXPECT_EQ (fresh.calls, (Calls{"accepts 1", "will 1", "changed 1"}));
    EXPECT_EQ (listener.parameters, 2);
    EXPECT_FALSE (fresh.getCurrentProgram().isModified());

    // refused by validation
    fresh.calls.clear();
    EXPECT_FALSE (fresh.setParameter (1, 0.95f));
    EXPECT_EQ (fresh.calls, (Calls{"accepts 1"}));
    EXPECT_EQ (fresh.getParameterValue (1), 0.25f);

    // out of range
    EXPECT_FALSE (fresh.setParameter (3, 0.1f));
    EXPECT_FALSE (fresh.setParameter (-1, 0.1f));

    module.removeParameterChangeListener (&listener);
    module.setParameter (0, 0.1f);
    EXPECT_EQ (listener.parameters, 2);
}

TEST (ProgrammableComponent, LockedParameters)
{
    Module module;
    Listener listener;
    module.addParameterChangeListener (&listener);
    module.addParameterFlags (2, ParameterDescription::lockedFlag);
    EXPECT_EQ (module.getParameterFlags (2), ParameterDescription::lockedFlag);
    EXPECT_EQ (module.getCurrentProgram().getParameterDescription (2).flags, ParameterDescription::lockedFlag);

    EXPECT_FALSE (module.setParameter (2, 0.0f));
    EXPECT_FALSE (module.setParameterPlainValue (2, 1.0));
    EXPECT_FALSE (module.reapplyParameter (2, false, true));
    EXPECT_TRUE (module.calls.empty());
    EXPECT_EQ (listener.parameters, 0);

    EXPECT_TRUE (module.reapplyParameter (2, true, false));
    EXPECT_EQ (module.calls, (Calls{"will 2", "changed 2"}));
    EXPECT_EQ (listener.parameters, 0);

    module.calls.clear();
    EXPECT_TRUE (module.reapplyParameter (1, false, true));
    EXPECT_EQ (module.calls, (Calls{"accepts 1", "will 1", "changed 1"}));
    EXPECT_EQ (listener.parameters, 1);
}

TEST (ProgrammableComponent, Metadata)
{
    Module module;
    Listener listener;
    module.addParameterChangeListener (&listener);

    EXPECT_TRUE (module.setMetadata ("Cab", Variant ("Closed")).success);
    EXPECT_EQ (module.calls, (Calls{"validate Cab", "meta Cab"}));
    EXPECT_EQ (listener.keys, 1);
    EXPECT_EQ (module.getMetadataValue ("Cab"), Variant ("Closed"));

    const auto refused = module.setMetadata ("Cab", Variant ("Broken"));
    EXPECT_FALSE (refused.success);
    EXPECT_EQ (refused.message, String ("No such cabinet"));
    EXPECT_EQ (module.getMetadataValue ("Cab"), Variant ("Closed"));

    module.addMetadataFlags ("Link", ParameterDescription::lockedFlag);
    EXPECT_EQ (module.getMetadataFlags ("Link"), ParameterDescription::lockedFlag);
    module.calls.clear();
    const auto locked = module.setMetadata ("Link", Variant (true));
    EXPECT_FALSE (locked.success);
    EXPECT_EQ (locked.message, String ("Metadata locked"));
    EXPECT_TRUE (module.calls.empty());
    EXPECT_EQ (module.getMetadataValue ("Link"), Variant (false));

    EXPECT_FALSE (module.setMetadata ("Undefined", Variant (1)).success);
    EXPECT_EQ (listener.keys, 1);
}

TEST (ProgrammableComponent, DefaultsAndRanges)
{
    Module module;
    EXPECT_TRUE (module.setParameterDefault (0, 0.8f));
    EXPECT_EQ (module.calls, (Calls{"accepts 0", "default 0"}));
    EXPECT_EQ (module.getParameterDefault (0), 0.8f);
    EXPECT_EQ (module.getDefaultProgram().getParameterValue (0), 0.8f);
    EXPECT_EQ (module.getCurrentProgram().getParameter (0)->defaultValue, 0.8f);
    EXPECT_EQ (module.getParameterValue (0), 0.5f);
    EXPECT_FALSE (module.setParameterDefault (1, 0.95f));

    module.calls.clear();
    const ParameterRange range (0.0f, 10.0f, 1, true, true);
    module.setParameterRange (1, range);
    EXPECT_EQ (module.getParameterRange (1), range);
    EXPECT_EQ (module.getCurrentProgram().getParameterRange (1), range);
    EXPECT_EQ (module.calls, (Calls{"range 1"}));

    EXPECT_TRUE (module.setParameterPlainValue (0, 12.0));
    EXPECT_EQ (module.getParameterValue (0), 1.0f);
}

TEST (ProgrammableComponent, StoreAsDefaultsThenResetKeepsValues)
{
    Module module;
    module.setParameter (0, 0.9f);
    module.setParameter (1, 0.1f);
    module.setMetadata ("Cab", Variant ("Closed"));
    module.calls.clear();

    module.storeAsDefaults();
    EXPECT_EQ (module.calls.back(), "stored");
    EXPECT_EQ (module.getParameterDefault (0), 0.9f);
    EXPECT_EQ (module.getDefaultProgram().getMetadata ("Cab")->defaultValue, Variant ("Closed"));
    EXPECT_FALSE (module.getCurrentProgram().isModified());

    module.setParameter (0, 0.2f);
    module.resetToDefaultProgram();
    EXPECT_EQ (module.getParameterValue (0), 0.9f);
    EXPECT_EQ (module.getParameterValue (1), 0.1f);
    EXPECT_EQ (module.getMetadataValue ("Cab"), Variant ("Closed"));
}

TEST (ProgrammableComponent, LoadProgram)
{
    Program source ("Preset", 2, "Module");
    source.defineParameter (0, "Tone", 0.6f, ParameterRange());
    source.defineParameter (1, "Other", 0.6f, ParameterRange());
    source.defineMetadata ("Link", Variant (true));
    source.defineMetadata ("Other", Variant (1));

    Module quiet;
    Listener listener;
    quiet.addParameterChangeListener (&listener);
    quiet.loadProgram (source, false);
    EXPECT_EQ (quiet.getParameterValue (1), 0.6f);
    EXPECT_EQ (quiet.getParameterValue (0), 0.5f);
    EXPECT_EQ (quiet.getMetadataValue ("Link"), Variant (true));
    EXPECT_EQ (quiet.calls, (Calls{"changed 0", "changed 1", "changed 2", "meta Cab", "meta Link"}));
    EXPECT_EQ (listener.parameters + listener.keys, 0);

    Module loud;
    loud.addParameterChangeListener (&listener);
    loud.loadProgram (source, true);
    EXPECT_EQ (loud.calls, (Calls{"accepts 1", "will 1", "changed 1", "validate Link", "meta Link"}));
    EXPECT_EQ (listener.parameters, 1);
    EXPECT_EQ (listener.lastIndex, 1);
    EXPECT_EQ (listener.keys, 1);
}

TEST (ProgrammableComponent, SetParameterDoesNotAllocate)
{
    ProgrammableComponent component ("Gate", 4);
    Listener listener;
    component.addParameterChangeListener (&listener);
    component.setParameter (1, 0.1f);

    EXPECT_NO_ALLOCATION (component.setParameter (1, 0.3f));
    EXPECT_NO_ALLOCATION (component.reapplyParameter (1, false, true));
    EXPECT_EQ (listener.parameters, 3);
}

#include "framework/ParametricComponent.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::ParameterRange;
using Vantor::ParametricComponent;
using Vantor::String;
using Vantor::Variant;

namespace
{
// Records the calls of the virtual setters that resetToDefaults may make.
class RecordingComponent : public ParametricComponent
{
public:
    RecordingComponent() : ParametricComponent (3, 0.25f) {}

    void setParameterValue (int index, float value) override
    {
        indexCalls.push_back (index);
        ParametricComponent::setParameterValue (index, value);
    }
    using ParametricComponent::setParameterValue;

    void setMetadataValue (const String& key, const Variant& value) override
    {
        ++metadataCalls;
        ParametricComponent::setMetadataValue (key, value);
    }

    void define (const String& key, const Variant& value) { putMetadata (key, value); }
    void rename (int index, const String& name) { getParameter (index)->name = name; }

    std::vector<int> indexCalls;
    int metadataCalls = 0;
};
} // namespace

TEST (ParametricComponent, PlaceholderParameters)
{
    const ParametricComponent component (3, 0.25f);
    ASSERT_EQ (component.getNumParameters(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto* p = component.getParameter (i);
        EXPECT_EQ (p->name, String ("Parameter ") + i);
        EXPECT_EQ (p->description.displayName, p->name);
        EXPECT_EQ (p->value, 0.25f);
        EXPECT_EQ (p->defaultValue, 0.25f);
        EXPECT_EQ (p->description.range, ParameterRange (0.0f, 1.0f, 0, true, true));
        EXPECT_EQ (p->description.owner, p);
        EXPECT_EQ (p->description.versionHint, 1);
        EXPECT_FALSE (p->description.metaParameter);
    }
    EXPECT_EQ (component.getParameter (3), nullptr);
    EXPECT_EQ (component.getParameter (-1), nullptr);
}

TEST (ParametricComponent, NameSettersActOnTheFirstExactMatchOnly)
{
    RecordingComponent component;
    component.rename (2, "Parameter 0");

    component.setParameterValue (String ("Parameter 0"), 0.9f);
    component.setParameterValue (String ("parameter 1"), 0.9f);
    component.setParameterValue (String ("Missing"), 0.9f);

    EXPECT_EQ (component.getParameter (0)->value, 0.9f);
    EXPECT_EQ (component.getParameter (1)->value, 0.25f);
    EXPECT_EQ (component.getParameter (2)->value, 0.25f);
}

TEST (ParametricComponent, FlagsAccumulate)
{
    ParametricComponent component (2, 0.0f);
    component.addParameterFlags (1, 2);
    component.addParameterFlags (String ("Parameter 1"), 4);
    EXPECT_EQ (component.getParameterDescription (1).flags, 6u);
    EXPECT_EQ (component.getParameterDescription (0).flags, 0u);
}

TEST (ParametricComponent, PlainValuesGoThroughTheRangeWithClamping)
{
    ParametricComponent component (1, 0.0f);
    component.setParameterRange (0, ParameterRange (-12.0f, 12.0f, 0, true, true));

    component.setParameterPlainValue (0, 6.0);
    EXPECT_FLOAT_EQ (component.getParameter (0)->value, 0.75f);
    component.setParameterPlainValue (String ("Parameter 0"), 40.0);
    EXPECT_EQ (component.getParameter (0)->value, 1.0f);

    component.setParameterDefault (0, 0.25f);
    EXPECT_FLOAT_EQ (component.getParameterDefaultPlainValue (0), -6.0f);
}

TEST (ParametricComponent, ResetToDefaultsReappliesOnlyWhenAsked)
{
    RecordingComponent component;
    component.define ("Cab", Variant ("A"));
    component.setParameterValue (1, 0.8f);
    component.setMetadataValue ("Cab", Variant ("B"));
    component.indexCalls.clear();
    component.metadataCalls = 0;

    component.resetToDefaults (false);
    EXPECT_EQ (component.getParameter (1)->value, 0.25f);
    EXPECT_EQ (component.findMetadata ("Cab")->value, Variant ("A"));
    EXPECT_TRUE (component.indexCalls.empty());
    EXPECT_EQ (component.metadataCalls, 0);

    component.resetToDefaults (true);
    EXPECT_EQ (component.indexCalls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ (component.metadataCalls, 1);
}

TEST (ParametricComponent, StoreAsDefaultsAndCopies)
{
    RecordingComponent component;
    component.define ("Tempo", Variant (120));
    component.setParameterValue (0, 0.6f);
    component.setMetadataValue ("Tempo", Variant (90));
    component.storeAsDefaults();

    EXPECT_EQ (component.getParameter (0)->defaultValue, 0.6f);
    EXPECT_EQ (component.findMetadata ("Tempo")->defaultValue, Variant (90));

    const ParametricComponent copy (component);
    EXPECT_EQ (copy.getParameter (0)->value, 0.6f);
    EXPECT_NE (copy.getParameter (0), component.getParameter (0));
    EXPECT_EQ (copy.findMetadata ("Tempo")->value, Variant (90));

    // setters never create metadata entries
    component.setMetadataValue ("Unknown", Variant (1));
    EXPECT_EQ (component.findMetadata ("Unknown"), nullptr);
}

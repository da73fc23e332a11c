#pragma once

#include "core/common/ComponentMetadata.h"
#include "core/common/HashMap.h"
#include "core/common/OwnedPointersSet.h"
#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/ParameterRange.h"

#include <cstdint>

namespace Vantor
{
struct ParameterDescription;

// An ordered, fixed-size list of parameters (normalised values with defaults and descriptions) plus a
// table of named metadata values with defaults and flags. Base of Program.
// Parameters are addressed by index in constant time; name lookups scan in index order and act on the
// first exact match. Index operations ignore indices outside the list and metadata operations ignore
// keys the component does not define: setters never create entries.
// Not synchronised; setting a value allocates nothing.
class ParametricComponent
{
public:
    struct Parameter;

    using Metadata = ComponentMetadata;

    using MetadataMap = HashMap<String, Metadata>;

    // count placeholder parameters "Parameter 0", "Parameter 1", ... at the given value, range 0..1 linear.
    ParametricComponent (int count, float value);
    ParametricComponent (const ParametricComponent& other);
    ParametricComponent& operator= (const ParametricComponent& other);
    virtual ~ParametricComponent();

    virtual void setParameterValue (const String& name, float value);
    virtual void setParameterValue (int index, float value);
    virtual void setParameterDefault (const String& name, float value);
    virtual void setParameterDefault (int index, float value);
    virtual void setParameterRange (const String& name, const ParameterRange& range);
    virtual void setParameterRange (int index, const ParameterRange& range);
    virtual void setParameterPlainValue (const String& name, double plainValue);
    // Normalises through the parameter's range with clamping.
    virtual void setParameterPlainValue (int index, double plainValue);
    virtual void addParameterFlags (const String& name, std::uint64_t flags);
    virtual void addParameterFlags (int index, std::uint64_t flags);
    virtual void setMetadataValue (const String& key, const Variant& value);
    virtual void setMetadataDefault (const String& key, const Variant& value);
    virtual void addMetadataFlags (const String& key, std::uint64_t flags);
    // Values := defaults (parameters in index order, metadata in table order); with reapply, the
    // virtual setters are then called with every value so that overrides see them.
    virtual void resetToDefaults (bool reapply);
    virtual void storeAsDefaults();

    int getNumParameters() const noexcept { return parameters.size(); }
    // Null for an index outside the list.
    Parameter* getParameter (int index) const noexcept;
    // These two need 0 <= index < getNumParameters().
    ParameterDescription& getParameterDescription (int index) const;
    const ParameterRange& getParameterRange (int index) const;
    float getParameterDefaultPlainValue (int index) const;

    // The metadata table; walk it with forEachMetadata to follow its own order.
    const MetadataMap& getMetadataMap() const noexcept { return metadata; }
    // Calls fn (Metadata&) for every entry in the table's order (buckets upwards, each chain newest
    // first). fn may change values but must not add or remove entries.
    template<typename Function>
    void forEachMetadata (Function&& fn) const
    {
        for (auto* entry : metadata)
            fn (entry->value);
    }
    // The entry of a key, or null when the component does not define it.
    Metadata* findMetadata (const String& key) const;

protected:
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < parameters.size(); }
    int findParameterIndex (const String& name) const;
    void replaceParameter (int index, Parameter* newParameter);
    void putMetadata (const String& key, const Variant& defaultValue);

    OwnedPointersSet<Parameter> parameters;
    MetadataMap metadata;

private:
    void copyParametersFrom (const ParametricComponent& other);
};
} // namespace Vantor

#include "framework/ParameterDescription.h"

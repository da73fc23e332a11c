#pragma once

#include "core/common/ComponentMetadata.h"
#include "dsp-library/components/ParameterDescription.h"
#include "dsp-library/components/ParameterRange.h"
#include "dsp-library/core/CoreTypes.h"

#include <cstdint>

namespace VantorLib
{
// One parameter of a library component: its name, normalised value and default, and its description,
// whose owner points back at the record (so records are never copied).
struct ParametricComponentParameter
{
    ParametricComponentParameter (const String& name, float defaultValue, const ParameterRange& range);
    ParametricComponentParameter (const String& name, float defaultValue, const ParameterDescription& description);
    ParametricComponentParameter (const ParametricComponentParameter&) = delete;
    ParametricComponentParameter& operator= (const ParametricComponentParameter&) = delete;

    String name;
    float value;
    float defaultValue;
    ParameterDescription description;
};

// An ordered set of parameters (the position is the index) plus a map of keyed metadata values, each
// with a default and flags. By-name setters act on the first parameter of that exact name and do
// nothing when there is none; metadata operations on a key that is not defined change nothing.
// Real time: construction, metadata definition and destruction allocate or free; the value setters,
// getters and lookups by index do not.
class ParametricComponent
{
public:
    using Parameter = ParametricComponentParameter;

    using Metadata = Vantor::ComponentMetadata;

    using MetadataMap = HashMap<String, Metadata>;

    // count parameters named "Parameter 0", "Parameter 1"... at defaultValue over 0..1, linear.
    ParametricComponent (std::int32_t count, float defaultValue);
    ParametricComponent (const ParametricComponent&) = delete;
    ParametricComponent& operator= (const ParametricComponent&) = delete;
    virtual ~ParametricComponent();

    virtual void setParameterValue (const String& name, float value);
    virtual void setParameterValue (std::int32_t index, float value);
    virtual void setParameterDefault (const String& name, float value);
    virtual void setParameterDefault (std::int32_t index, float value);
    virtual void setParameterRange (const String& name, const ParameterRange& range);
    virtual void setParameterRange (std::int32_t index, const ParameterRange& range);
    virtual void setParameterPlainValue (const String& name, float plainValue);
    virtual void setParameterPlainValue (std::int32_t index, float plainValue);
    virtual void addParameterFlags (const String& name, std::uint64_t flags);
    virtual void addParameterFlags (std::int32_t index, std::uint64_t flags);
    virtual void setMetadataValue (const String& key, const Variant& value);
    virtual void setMetadataDefault (const String& key, const Variant& value);
    virtual void addMetadataFlags (const String& key, std::uint64_t flags);
    virtual void resetToDefaults (bool reapply);
    virtual void storeAsDefaults();

    std::int32_t getNumParameters() const noexcept { return parameters.size(); }
    Parameter& getParameter (std::int32_t index) const noexcept { return *parameters.getReference (index); }
    MetadataMap& getMetadata() noexcept { return metadata; }
    const MetadataMap& getMetadata() const noexcept { return metadata; }
    Metadata* findMetadata (const String& key) const;

    // Plain value to 0..1 through a range: the ends clamp, the inside goes through the inverse taper.
    static float plainToNormalised (float plainValue, const ParameterRange& range) noexcept;

protected:
    std::int32_t findParameterIndex (const String& name) const noexcept;

    OwnedPointersSet<Parameter, ObjectAllocator> parameters;
    MetadataMap metadata;
};
} // namespace VantorLib

#pragma once

#include "dsp-library/components/ParametricComponent.h"

#include <cstdint>

namespace VantorLib
{
// A parametric component with a name, the name of the component it belongs to and status flags. Its
// value setters record in `modified` that something changed; a read-only program refuses default
// changes and storing its values as defaults, never value changes. Library programs are never read
// from or written to text and never kept in banks.
// Real time: as ParametricComponent; the value setters never allocate.
class Program : public ParametricComponent
{
public:
    Program (const String& name, std::int32_t count, const String& model);
    ~Program() override;

    void setParameterValue (const String& name, float value) override;
    void setParameterValue (std::int32_t index, float value) override;
    void setParameterDefault (const String& name, float value) override;
    void setParameterDefault (std::int32_t index, float value) override;
    void setMetadataValue (const String& key, const Variant& value) override;
    void setMetadataDefault (const String& key, const Variant& value) override;
    void resetToDefaults (bool reapply) override;
    void storeAsDefaults() override;

    std::int32_t indexOfParameter (const String& name) const noexcept { return findParameterIndex (name); }

    // Replaces the parameter at index with a new one; an index at or past the count changes nothing
    // (except index 0 of a program without parameters, which adds the first).
    void defineParameter (std::int32_t index, const String& name, float defaultValue,
                          const ParameterDescription& description);
    void defineParameter (std::int32_t index, const String& name, float defaultValue, const ParameterRange& range);

    // Puts the entry with value and default `value` and no flags, overwriting one of the same key.
    void defineMetadata (const String& key, const Variant& value);

    // Takes the values of the parameters and metadata entries that both programs name, through this
    // program's own setters.
    void assignValuesFrom (const Program& source);

    const String& getName() const noexcept { return name; }
    const String& getModel() const noexcept { return model; }
    bool isModified() const noexcept { return modified; }
    void setModified (bool shouldBeModified) noexcept { modified = shouldBeModified; }
    bool isReadOnly() const noexcept { return readOnly; }
    void setReadOnly (bool shouldBeReadOnly) noexcept { readOnly = shouldBeReadOnly; }

private:
    bool canDefineAt (std::int32_t index) const noexcept;
    void replaceParameter (std::int32_t index, Parameter* replacement);

    String model;
    String name;
    bool modified = false;
    bool readOnly = false;
    bool temporary = false;
    bool copyable = true;
    String bankName;
    std::int32_t version = 0;
};
} // namespace VantorLib

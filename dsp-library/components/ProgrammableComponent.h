#pragma once

#include "dsp-library/components/Program.h"
#include "dsp-library/core/CoreTypes.h"

#include <cstdint>

namespace VantorLib
{
// A named library component whose live values sit in a current program and whose definitions (ranges,
// flags, defaults) sit in a default program. Changes go through validated setters, reach the derived
// class through its hooks (above all parameterChanged) and then the registered listeners. A locked
// parameter or metadata entry (flag value 4) refuses changes.
// Real time: setParameter, reapplyParameter, the getters, the hooks and the listener calls never allocate;
// defining parameters or metadata, setMetadata and registering listeners may. No locks: the owner
// serialises all calls.
class ProgrammableComponent
{
public:
    class ParameterChangeListener
    {
    public:
        virtual ~ParameterChangeListener() = default;
        virtual void parameterChanged (ProgrammableComponent& component, std::int32_t index, float value) = 0;
        virtual void metadataChanged (ProgrammableComponent& component, const String& key, const Variant& value) = 0;
    };

    using Parameter = ParametricComponent::Parameter;
    using MetadataMap = ParametricComponent::MetadataMap;

    ProgrammableComponent (const String& name, std::int32_t count);
    ProgrammableComponent (const ProgrammableComponent&) = delete;
    ProgrammableComponent& operator= (const ProgrammableComponent&) = delete;
    virtual ~ProgrammableComponent();

    virtual bool setParameter (std::int32_t index, float value);
    virtual bool reapplyParameter (std::int32_t index, bool force, bool notify);
    virtual bool setParameterPlainValue (std::int32_t index, float plainValue);
    virtual bool setParameterDefault (std::int32_t index, float value);
    virtual void addParameterFlags (std::int32_t index, std::uint64_t flags);
    virtual Result setMetadata (const String& key, const Variant& value);
    virtual void addMetadataFlags (const String& key, std::uint64_t flags);
    virtual const Parameter& getParameter (std::int32_t index) const;
    virtual float getParameterDefault (std::int32_t index) const;
    virtual float getParameterValue (std::int32_t index) const;
    virtual float getParameterPlainValue (std::int32_t index) const;
    virtual const std::uint64_t& getParameterFlags (std::int32_t index) const;
    virtual const ParameterRange& getParameterRange (std::int32_t index) const;
    virtual const MetadataMap& getMetadataMap() const;
    // The value of an undefined key reads as the shared null value.
    virtual const Variant& getMetadataValue (const String& key) const;
    // The flags of an undefined key read as 0.
    virtual const std::uint64_t& getMetadataFlags (const String& key) const;
    virtual void storeAsDefaults();
    virtual void applyAllParameters();
    virtual void resetToDefaultProgram();
    virtual void loadProgram (const Program& source, bool notify);
    virtual void setParameterRange (std::int32_t index, const ParameterRange& range);
    virtual void defineParameter (std::int32_t index, const String& parameterName, float defaultValue,
                                  const ParameterRange& range);
    virtual void defineMetadata (const String& key, const Variant& value);

protected:
    virtual bool acceptsParameterValue (std::int32_t index, float value) { return true; }
    virtual Result validateMetadata (const String& key, const Variant& value);
    virtual void parameterWillChange (std::int32_t index, float value) {}
    virtual void parameterChanged (std::int32_t index, float value) {}
    virtual void parameterDefaultChanged (std::int32_t index, float value) {}
    virtual void parameterRangeChanged (std::int32_t index, const ParameterRange& range) {}
    virtual void defaultsStored() {}
    virtual void metadataChanged (const String& key, const Variant& value) {}

public:
    // Listeners are not owned; an owner removes its listener before destroying it.
    void addListener (ParameterChangeListener* listener);
    void removeListener (ParameterChangeListener* listener);

    const String& getName() const noexcept { return name; }
    std::int32_t getNumParameters() const noexcept { return currentProgram.getNumParameters(); }
    Program& getCurrentProgram() noexcept { return currentProgram; }
    Program& getDefaultProgram() noexcept { return defaultProgram; }

private:
    bool isLocked (std::int32_t index) const noexcept;
    void runHooks (std::int32_t index, float value, bool notify);

    String name;
    Program currentProgram;
    Program defaultProgram;
    PointersArray<ParameterChangeListener> listeners;
};
} // namespace VantorLib

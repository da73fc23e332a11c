#pragma once

#include "core/common/PointersArray.h"
#include "core/common/Result.h"
#include "framework/Program.h"

#include <cstdint>

namespace Vantor
{
// The parameter interface of a processing module: live values in a current program, definitions
// (descriptions, ranges, flags, defaults) in a default program, validated setters, change hooks for
// the module to override, and change listeners. Flag bit 4 locks a parameter or metadata key.
// Index operations ignore indices outside the parameter list; metadata operations ignore keys the
// programs do not define.
// Real time: setParameter and reapplyParameter allocate nothing and take no lock (they run the
// hooks and listeners directly); definitions, setMetadata and loadProgram run off the audio thread.
class ProgrammableComponent
{
public:
    class ParameterChangeListener
    {
    public:
        virtual ~ParameterChangeListener() = default;
        virtual void parameterChanged (ProgrammableComponent& source, int index, float value) = 0;
        virtual void metadataChanged (ProgrammableComponent& source, const String& key, const Variant& value) = 0;
    };

    // Both programs are "Default" with count placeholder parameters and the component's name as model.
    ProgrammableComponent (const String& name, int count);
    virtual ~ProgrammableComponent();

    ProgrammableComponent (const ProgrammableComponent&) = delete;
    ProgrammableComponent& operator= (const ProgrammableComponent&) = delete;

    // False, with no effect, for a locked parameter or a value acceptsParameterValue refuses. The value
    // is neither clamped nor compared: an unchanged value still runs the hooks and listeners.
    virtual bool setParameter (int index, float value);
    // Pushes the current value through the hooks again; without force the lock and validation apply.
    virtual bool reapplyParameter (int index, bool force, bool notify);
    virtual bool setParameterPlainValue (int index, double plainValue);
    virtual bool setParameterDefault (int index, float value);
    virtual void addParameterFlags (int index, std::uint64_t flags);
    // "Metadata locked" for a locked key; a refusing validateMetadata result comes back unchanged.
    virtual Result setMetadata (const String& key, const Variant& value);
    virtual void addMetadataFlags (const String& key, std::uint64_t flags);
    // Null for an index outside the list.
    virtual const ParametricComponent::Parameter* getParameter (int index) const;
    virtual float getParameterDefault (int index) const;
    virtual float getParameterValue (int index) const;
    virtual float getParameterPlainValue (int index) const;
    virtual const std::uint64_t& getParameterFlags (int index) const;
    virtual const ParameterRange& getParameterRange (int index) const;
    virtual const ParametricComponent::MetadataMap& getMetadataMap() const;
    virtual const Variant& getMetadataValue (const String& key) const;
    virtual const std::uint64_t& getMetadataFlags (const String& key) const;
    virtual void storeAsDefaults();
    virtual void applyAllParameters();
    virtual void resetToDefaultProgram();
    // Takes the values of the parameters and keys the current program has: with notify through the
    // validated setters, else stored directly and then applied with applyAllParameters.
    virtual void loadProgram (const Program& program, bool notify);
    virtual void setParameterRange (int index, const ParameterRange& range);
    virtual void defineParameter (int index, const String& name, float defaultValue, const ParameterRange& range);
    virtual void defineMetadata (const String& key, const Variant& defaultValue);

    // Hooks for the module.
    virtual bool acceptsParameterValue (int index, float value);
    virtual Result validateMetadata (const String& key, const Variant& value);
    virtual void parameterWillChange (int index, float value);
    virtual void parameterChanged (int index, float value);
    virtual void parameterDefaultChanged (int index, float value);
    virtual void parameterRangeChanged (int index, const ParameterRange& range);
    virtual void defaultsStored();
    virtual void metadataChanged (const String& key, const Variant& value);

    int getNumParameters() const noexcept { return defaultProgram.getNumParameters(); }
    const String& getName() const noexcept { return name; }
    const Program& getCurrentProgram() const noexcept { return currentProgram; }
    const Program& getDefaultProgram() const noexcept { return defaultProgram; }
    // Asks another component to validate a metadata value (for modules that own further modules).
    Result validateMetadataOf (ProgrammableComponent& other, const String& key, const Variant& value);

    // Listeners are told in registration order; a listener is registered once. Register and
    // unregister off the audio thread.
    void addParameterChangeListener (ParameterChangeListener* listener);
    void removeParameterChangeListener (ParameterChangeListener* listener);

private:
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < getNumParameters(); }
    bool isLocked (int index) const;
    void notifyParameterChanged (int index, float value);

    String name;
    Program currentProgram;
    Program defaultProgram;
    PointersArray<ParameterChangeListener> listeners;
};
} // namespace Vantor

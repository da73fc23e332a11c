/*
 * Runs parameter and metadata changes through a fixed sequence on a pair of programs: check,
 * store, hook, then listeners. The current program supplies live values, while the default program
 * answers for ranges, flags and defaults, so definition changes are written to both to keep their
 * indices and keys matched. setParameter, reapplyParameter and setMetadata form the notifying
 * path; loadProgram either feeds that path or stores directly and then runs the hooks alone. Hooks
 * do nothing unless overridden, and the default checks accept everything.
 */
#include "framework/ProgrammableComponent.h"

#include "core/common/NamedVariant.h"

namespace Vantor
{
namespace
{
// The flag getters return references, so the fallback for an unknown index or key needs storage
// that outlives the call.
const std::uint64_t& noFlags()
{
    static const std::uint64_t none = 0;
    return none;
}

const ParameterRange& linearRange()
{
    static const ParameterRange range (0.0f, 1.0f, 0, true, true);
    return range;
}

// Snapshot of a program's metadata, so that hooks may change the table while it is applied.
Array<NamedVariant> metadataValues (const Program& program)
{
    Array<NamedVariant> values;
    program.forEachMetadata ([&values] (const ParametricComponent::Metadata& entry)
                             { values.add (NamedVariant (entry.name, entry.value)); });
    return values;
}
} // namespace

ProgrammableComponent::ProgrammableComponent (const String& componentName, int count)
    : name (componentName), currentProgram (String ("Default"), count, componentName),
      defaultProgram (String ("Default"), count, componentName), listeners (16)
{
}

ProgrammableComponent::~ProgrammableComponent() = default;

// The index must already be valid, since the parameter pointer is dereferenced directly. The
// default program's flags decide, whatever the current program holds.
bool ProgrammableComponent::isLocked (int index) const
{
    return (defaultProgram.getParameter (index)->description.flags & ParameterDescription::lockedFlag) != 0;
}

void ProgrammableComponent::notifyParameterChanged (int index, float value)
{
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->parameterChanged (*this, index, value);
}

bool ProgrammableComponent::setParameter (int index, float value)
{
    if (!isValidIndex (index) || isLocked (index))
        return false;
    if (!acceptsParameterValue (index, value))
        return false;

    // This hook runs before the store, so an override can still read the old value with
    // getParameterValue; parameterChanged and the listeners already see the new one.
    parameterWillChange (index, value);
    currentProgram.setParameterValue (index, value);
    parameterChanged (index, value);
    notifyParameterChanged (index, value);
    return true;
}

bool ProgrammableComponent::reapplyParameter (int index, bool force, bool notify)
{
    if (!isValidIndex (index))
        return false;

    const float value = currentProgram.getParameterValue (index);
    if (!force && (isLocked (index) || !acceptsParameterValue (index, value)))
        return false;

    parameterWillChange (index, value);
    currentProgram.setParameterValue (index, value);
    parameterChanged (index, value);
    if (notify)
        notifyParameterChanged (index, value);
    return true;
}

bool ProgrammableComponent::setParameterPlainValue (int index, double plainValue)
{
    if (!isValidIndex (index))
        return false;
    // The plain value is mapped to 0 to 1 with the default program's range and then meets the same
    // lock and validation as any normalised value.
    return setParameter (index, defaultProgram.getParameterRange (index).convertTo0to1 ((float)plainValue, true));
}

bool ProgrammableComponent::setParameterDefault (int index, float value)
{
    if (!isValidIndex (index) || !acceptsParameterValue (index, value))
        return false;

    // The current program gets a new default but keeps its live value. The default program takes
    // both, so that resetToDefaultProgram, which copies its values, brings the new default back.
    // The lock is not consulted here.
    currentProgram.setParameterDefault (index, value);
    defaultProgram.setParameterDefault (index, value);
    defaultProgram.setParameterValue (index, value);
    parameterDefaultChanged (index, value);
    return true;
}

void ProgrammableComponent::addParameterFlags (int index, std::uint64_t flags)
{
    currentProgram.addParameterFlags (index, flags);
    defaultProgram.addParameterFlags (index, flags);
}

Result ProgrammableComponent::setMetadata (const String& key, const Variant& value)
{
    // The definition and its lock come from the default program, but the key has to exist in both
    // because the value is stored in the current one.
    const ParametricComponent::Metadata* definition = defaultProgram.getMetadata (key);
    if (definition == nullptr || !currentProgram.hasMetadata (key))
        return Result (false, String ("Metadata not defined"), 0);
    if ((definition->flags & ParameterDescription::lockedFlag) != 0)
        return Result (false, String ("Metadata locked"), 0);

    Result result = validateMetadata (key, value);
    if (!result.success)
        return result;

    // Validation comes before the store, so a refused value reaches neither the program, the hook
    // nor the listeners.
    currentProgram.setMetadataValue (key, value);
    metadataChanged (key, value);
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->metadataChanged (*this, key, value);
    return result;
}

void ProgrammableComponent::addMetadataFlags (const String& key, std::uint64_t flags)
{
    currentProgram.addMetadataFlags (key, flags);
    defaultProgram.addMetadataFlags (key, flags);
}

const ParametricComponent::Parameter* ProgrammableComponent::getParameter (int index) const
{
    return defaultProgram.getParameter (index);
}

float ProgrammableComponent::getParameterDefault (int index) const
{
    const auto* p = defaultProgram.getParameter (index);
    return p != nullptr ? p->defaultValue : 0.0f;
}

float ProgrammableComponent::getParameterValue (int index) const
{
    return currentProgram.getParameterValue (index);
}

float ProgrammableComponent::getParameterPlainValue (int index) const
{
    if (!isValidIndex (index))
        return 0.0f;
    return defaultProgram.getParameterRange (index).convertFrom0to1WithTaper (getParameterValue (index));
}

const std::uint64_t& ProgrammableComponent::getParameterFlags (int index) const
{
    const auto* p = defaultProgram.getParameter (index);
    return p != nullptr ? p->description.flags : noFlags();
}

const ParameterRange& ProgrammableComponent::getParameterRange (int index) const
{
    return isValidIndex (index) ? defaultProgram.getParameterRange (index) : linearRange();
}

const ParametricComponent::MetadataMap& ProgrammableComponent::getMetadataMap() const
{
    return currentProgram.getMetadataMap();
}

const Variant& ProgrammableComponent::getMetadataValue (const String& key) const
{
    return currentProgram.getMetadataValue (key);
}

const std::uint64_t& ProgrammableComponent::getMetadataFlags (const String& key) const
{
    const auto* entry = defaultProgram.getMetadata (key);
    return entry != nullptr ? entry->flags : noFlags();
}

void ProgrammableComponent::storeAsDefaults()
{
    // The live values become defaults in both programs: first in the current program itself, then
    // index by index in the default program.
    currentProgram.storeAsDefaults();

    for (int i = 0; i < getNumParameters(); ++i)
        defaultProgram.setParameterDefault (i, currentProgram.getParameterValue (i));

    const Array<NamedVariant> values = metadataValues (currentProgram);
    for (int i = 0; i < values.size(); ++i)
        defaultProgram.setMetadataDefault (values.getReference (i).name, values.getReference (i).value);

    // So far only the defaults of the default program have changed. The reset brings its values
    // into line, since loading it later reads values and not defaults.
    defaultProgram.resetToDefaults (true);
    defaultsStored();
}

// Runs the hooks for each stored value with no lock test, validation or listener call, so a module
// can bring its own state in line with the current program.
void ProgrammableComponent::applyAllParameters()
{
    for (int i = 0; i < getNumParameters(); ++i)
        parameterChanged (i, currentProgram.getParameterValue (i));

    const Array<NamedVariant> values = metadataValues (currentProgram);
    for (int i = 0; i < values.size(); ++i)
        metadataChanged (values.getReference (i).name, values.getReference (i).value);
}

void ProgrammableComponent::resetToDefaultProgram()
{
    // Locked parameters are reset too, since the direct path does not test the lock.
    loadProgram (defaultProgram, false);
}

void ProgrammableComponent::loadProgram (const Program& program, bool notify)
{
    // A copy: the source may be one of this component's own programs.
    const Program source (program);
    const Array<NamedVariant> values = metadataValues (source);

    for (int i = 0; i < source.getNumParameters(); ++i)
    {
        const auto& p = *source.getParameter (i);
        // Parameters are matched by name, so the source may order them differently: one at index 0
        // there may land at index 4 here. Names this component lacks are skipped, and its own
        // parameters absent from the source keep their values.
        const int index = currentProgram.indexOfParameter (p.name);
        if (index < 0)
            continue;

        // With notify a refused value is dropped and the loop goes on; the direct store tests
        // neither lock nor validation.
        if (notify)
            setParameter (index, p.value);
        else
            currentProgram.setParameterValue (index, p.value);
    }

    for (int i = 0; i < values.size(); ++i)
    {
        const NamedVariant& entry = values.getReference (i);
        if (!currentProgram.hasMetadata (entry.name))
            continue;

        if (notify)
            setMetadata (entry.name, entry.value);
        else
            currentProgram.setMetadataValue (entry.name, entry.value);
    }

    // The hooks wait until every value is stored, so that a hook reading other parameters finds
    // the new program complete. They run for all parameters, also those the source did not name.
    if (!notify)
        applyAllParameters();
}

void ProgrammableComponent::setParameterRange (int index, const ParameterRange& range)
{
    if (!isValidIndex (index))
        return;

    currentProgram.setParameterRange (index, range);
    defaultProgram.setParameterRange (index, range);
    parameterRangeChanged (index, range);
}

void ProgrammableComponent::defineParameter (int index, const String& parameterName, float defaultValue,
                                             const ParameterRange& range)
{
    // Both programs get the same definition at the same index, because the other methods use one
    // index for both.
    currentProgram.defineParameter (index, parameterName, defaultValue, range, String (""), false, 1);
    defaultProgram.defineParameter (index, parameterName, defaultValue, range, String (""), false, 1);
}

void ProgrammableComponent::defineMetadata (const String& key, const Variant& defaultValue)
{
    currentProgram.defineMetadata (key, defaultValue);
    defaultProgram.defineMetadata (key, defaultValue);
}

bool ProgrammableComponent::acceptsParameterValue (int, float)
{
    return true;
}

Result ProgrammableComponent::validateMetadata (const String&, const Variant&)
{
    return Result (true, String ("OK"), 0);
}

void ProgrammableComponent::parameterWillChange (int, float) {}
void ProgrammableComponent::parameterChanged (int, float) {}
void ProgrammableComponent::parameterDefaultChanged (int, float) {}
void ProgrammableComponent::parameterRangeChanged (int, const ParameterRange&) {}
void ProgrammableComponent::defaultsStored() {}
void ProgrammableComponent::metadataChanged (const String&, const Variant&) {}

Result ProgrammableComponent::validateMetadataOf (ProgrammableComponent& other, const String& key, const Variant& value)
{
    // Only asks for a verdict; nothing is stored in the other component.
    return other.validateMetadata (key, value);
}

void ProgrammableComponent::addParameterChangeListener (ParameterChangeListener* listener)
{
    if (listener != nullptr && listeners.indexOf (listener) < 0)
        listeners.add (listener);
}

void ProgrammableComponent::removeParameterChangeListener (ParameterChangeListener* listener)
{
    listeners.removeFirstOccurrence (listener);
}
} // namespace Vantor

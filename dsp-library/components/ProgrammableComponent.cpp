/*
 * Every definition is kept twice, in a current program that supplies live values and metadata and
 * in a default program that supplies flags, ranges and defaults. Definition changes are therefore
 * written to both, at the same index or key. A value change is first tested for the lock and for
 * acceptance, then runHooks calls the derived class before and after the write and the listeners
 * last. Loading a program takes either this checked route or a quiet one that copies the values
 * and then pushes them all to the derived class.
 */
#include "dsp-library/components/ProgrammableComponent.h"

#include "dsp-library/filters/ParameterTaper.h"

namespace VantorLib
{
namespace
{
// getMetadataFlags returns a reference, so the zero for a missing key needs static storage.
const std::uint64_t noFlags = 0;
}

// Both programs get the same count, so an index valid in one is valid in the other.
ProgrammableComponent::ProgrammableComponent (const String& name, std::int32_t count)
    : name (name), currentProgram ("Default", count, name), defaultProgram ("Default", count, name), listeners (16)
{
}

ProgrammableComponent::~ProgrammableComponent() = default;

// The lock is read from the default program, so a flag added to the current program alone locks
// nothing here.
bool ProgrammableComponent::isLocked (std::int32_t index) const noexcept
{
    return (defaultProgram.getParameter (index).description.flags & ParameterDescription::lockedFlag) != 0;
}

// Steps 3 to 6 of a parameter change: the hooks see every call, the stored value changes only when
// it differs (a NaN always does).
void ProgrammableComponent::runHooks (std::int32_t index, float value, bool notify)
{
    // Runs before the write, so a hook that calls getParameterValue still reads the old value.
    parameterWillChange (index, value);
    Parameter& current = currentProgram.getParameter (index);
    if (!(current.value == value))
    {
        // The field is written directly, past the program's setter, so the modified flag has to be
        // set by hand.
        current.value = value;
        currentProgram.setModified (true);
    }
    parameterChanged (index, value);
    if (notify)
        for (std::int32_t i = 0; i < listeners.size(); ++i)
            listeners.getReference (i)->parameterChanged (*this, index, value);
}

// True means accepted, even if the value equals the stored one. After a refusal no hook or
// listener has run.
bool ProgrammableComponent::setParameter (std::int32_t index, float value)
{
    if (isLocked (index) || !acceptsParameterValue (index, value))
        return false;
    runHooks (index, value, true);
    return true;
}

// Sends the stored value through the hooks again. As it normally equals itself, nothing is written
// and the modified flag stays as it was. With force, both the lock and the acceptance test are
// skipped.
bool ProgrammableComponent::reapplyParameter (std::int32_t index, bool force, bool notify)
{
    const float value = getParameterValue (index);
    if (!force && (isLocked (index) || !acceptsParameterValue (index, value)))
        return false;
    runHooks (index, value, notify);
    return true;
}

bool ProgrammableComponent::setParameterPlainValue (std::int32_t index, float plainValue)
{
    return setParameter (index, ParametricComponent::plainToNormalised (plainValue, getParameterRange (index)));
}

bool ProgrammableComponent::setParameterDefault (std::int32_t index, float value)
{
    if (!acceptsParameterValue (index, value))
        return false;
    currentProgram.setParameterDefault (index, value); // each program refuses when read-only
    defaultProgram.setParameterDefault (index, value);
    // The default program's live value follows its default because resetToDefaultProgram copies
    // values, not defaults.
    defaultProgram.setParameterValue (index, value);
    parameterDefaultChanged (index, value);
    return true;
}

void ProgrammableComponent::addParameterFlags (std::int32_t index, std::uint64_t flags)
{
    currentProgram.addParameterFlags (index, flags);
    defaultProgram.addParameterFlags (index, flags);
}

Result ProgrammableComponent::setMetadata (const String& key, const Variant& value)
{
    const auto* definition = defaultProgram.findMetadata (key);
    if (definition != nullptr && (definition->flags & ParameterDescription::lockedFlag) != 0)
        return Result (false, "Metadata locked", 0);
    // Nothing can be stored under a key the component does not define; saying so beats a false "OK".
    if (currentProgram.findMetadata (key) == nullptr)
        return Result (false, "Metadata not defined", 0);

    // A failed validation goes back to the caller unchanged, before anything is stored or
    // announced.
    Result r = validateMetadata (key, value);
    if (!r.success)
        return r;
    // Stored before the hook and the listeners run, so they read the new value back. There is no
    // test for equality: setting the same value again still notifies.
    currentProgram.setMetadataValue (key, value);
    metadataChanged (key, value);
    for (std::int32_t i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->metadataChanged (*this, key, value);
    return r;
}

void ProgrammableComponent::addMetadataFlags (const String& key, std::uint64_t flags)
{
    currentProgram.addMetadataFlags (key, flags);
    defaultProgram.addMetadataFlags (key, flags);
}

// The entry comes from the default program, so its value field is not the live one;
// getParameterValue reads that.
const ProgrammableComponent::Parameter& ProgrammableComponent::getParameter (std::int32_t index) const
{
    return defaultProgram.getParameter (index);
}

float ProgrammableComponent::getParameterDefault (std::int32_t index) const
{
    return defaultProgram.getParameter (index).defaultValue;
}

float ProgrammableComponent::getParameterValue (std::int32_t index) const
{
    return currentProgram.getParameter (index).value;
}

// The taper bends the normalised value first, then the range scales it. For a range of 20 to 120
// and a tapered value of 0.25 the result is 100 * 0.25 + 20 = 45.
float ProgrammableComponent::getParameterPlainValue (std::int32_t index) const
{
    const ParameterRange& r = getParameterRange (index);
    const float t = applyParameterTaper (getParameterValue (index), r.curve, r.shape, r.shape2);
    return (r.max - r.min) * t + r.min;
}

const std::uint64_t& ProgrammableComponent::getParameterFlags (std::int32_t index) const
{
    return defaultProgram.getParameter (index).description.flags;
}

const ParameterRange& ProgrammableComponent::getParameterRange (std::int32_t index) const
{
    return defaultProgram.getParameter (index).description.range;
}

const ProgrammableComponent::MetadataMap& ProgrammableComponent::getMetadataMap() const
{
    return currentProgram.getMetadata();
}

const Variant& ProgrammableComponent::getMetadataValue (const String& key) const
{
    const auto* m = currentProgram.findMetadata (key);
    return m != nullptr ? m->value : Variant::getNull();
}

const std::uint64_t& ProgrammableComponent::getMetadataFlags (const String& key) const
{
    const auto* m = defaultProgram.findMetadata (key);
    return m != nullptr ? m->flags : noFlags;
}

void ProgrammableComponent::storeAsDefaults()
{
    currentProgram.storeAsDefaults();
    // The loops below write the fields directly, past the setters that would refuse, so read-only
    // is tested here.
    if (!defaultProgram.isReadOnly())
    {
        // Parameters are paired by index, which relies on both programs being defined alike;
        // metadata is paired by key.
        for (std::int32_t i = 0; i < defaultProgram.getNumParameters(); ++i)
            defaultProgram.getParameter (i).defaultValue = currentProgram.getParameter (i).value;
        for (const auto* entry : currentProgram.getMetadata())
            if (auto* m = defaultProgram.findMetadata (entry->key))
                m->defaultValue = entry->value.value;
    }
    defaultProgram.resetToDefaults (true);
    defaultsStored();
}

// Calls only the derived class's hooks with the live values: no acceptance test, no
// parameterWillChange and no listeners.
void ProgrammableComponent::applyAllParameters()
{
    for (std::int32_t i = 0; i < currentProgram.getNumParameters(); ++i)
        parameterChanged (i, currentProgram.getParameter (i).value);
    for (const auto* entry : currentProgram.getMetadata())
        metadataChanged (entry->key, entry->value.value);
}

void ProgrammableComponent::resetToDefaultProgram()
{
    loadProgram (defaultProgram, false);
}

void ProgrammableComponent::loadProgram (const Program& source, bool notify)
{
    if (!notify)
    {
        // This path bypasses setParameter and setMetadata, so this class's checks and the
        // listeners take no part. The derived class then receives every value, including those the
        // source does not name.
        currentProgram.assignValuesFrom (source);
        applyAllParameters();
        return;
    }
    for (std::int32_t i = 0; i < source.getNumParameters(); ++i)
    {
        const Parameter& p = source.getParameter (i);
        // Matching by name lets the two programs differ in order and count; a name unknown here is
        // skipped.
        const std::int32_t index = currentProgram.indexOfParameter (p.name);
        if (index >= 0)
            setParameter (index, p.value);
    }
    for (const auto* entry : source.getMetadata())
        if (currentProgram.getMetadata().containsKey (entry->key))
            setMetadata (entry->key, entry->value.value);
}

void ProgrammableComponent::setParameterRange (std::int32_t index, const ParameterRange& range)
{
    currentProgram.setParameterRange (index, range);
    defaultProgram.setParameterRange (index, range);
    // Comes after both writes, so the hook already gets the new range from getParameterRange.
    parameterRangeChanged (index, range);
}

void ProgrammableComponent::defineParameter (std::int32_t index, const String& parameterName, float defaultValue,
                                             const ParameterRange& range)
{
    currentProgram.defineParameter (index, parameterName, defaultValue, range);
    defaultProgram.defineParameter (index, parameterName, defaultValue, range);
}

void ProgrammableComponent::defineMetadata (const String& key, const Variant& value)
{
    // A key has to exist in both programs: setMetadata looks for the lock in the default one and
    // for the entry in the current one.
    currentProgram.defineMetadata (key, value);
    defaultProgram.defineMetadata (key, value);
}

Result ProgrammableComponent::validateMetadata (const String&, const Variant&)
{
    return Result (true, "OK", 0);
}

void ProgrammableComponent::addListener (ParameterChangeListener* listener)
{
    // Null and repeated listeners are ignored, so each is called once per change and a single
    // removal is enough.
    if (listener != nullptr && listeners.indexOf (listener) < 0)
        listeners.add (listener);
}

void ProgrammableComponent::removeListener (ParameterChangeListener* listener)
{
    listeners.removeFirstOccurrence (listener);
}
} // namespace VantorLib

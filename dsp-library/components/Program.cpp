#include "dsp-library/components/Program.h"

#include <memory>

namespace VantorLib
{
Program::Program (const String& name, std::int32_t count, const String& model)
    : ParametricComponent (count, 0.5f), model (model), name (name)
{
}

Program::~Program() = default;

void Program::setParameterValue (const String& parameterName, float value)
{
    const std::int32_t index = indexOfParameter (parameterName);
    if (index < 0 || getParameter (index).value == value)
        return;
    getParameter (index).value = value;
    modified = true;
}

void Program::setParameterValue (std::int32_t index, float value)
{
    Parameter& p = getParameter (index);
    if (p.value == value) // a NaN always differs
        return;
    p.value = value;
    modified = true;
}

void Program::setParameterDefault (const String& parameterName, float value)
{
    if (!readOnly)
        ParametricComponent::setParameterDefault (parameterName, value);
}

void Program::setParameterDefault (std::int32_t index, float value)
{
    if (!readOnly)
        ParametricComponent::setParameterDefault (index, value);
}

void Program::setMetadataValue (const String& key, const Variant& value)
{
    Metadata* m = findMetadata (key);
    if (m == nullptr || m->value == value)
        return;
    m->value = value;
    modified = true;
}

void Program::setMetadataDefault (const String& key, const Variant& value)
{
    if (!readOnly)
        ParametricComponent::setMetadataDefault (key, value);
}

void Program::resetToDefaults (bool reapply)
{
    ParametricComponent::resetToDefaults (reapply);
    modified = false;
}

void Program::storeAsDefaults()
{
    if (readOnly)
        return;
    ParametricComponent::storeAsDefaults();
    modified = false;
}

bool Program::canDefineAt (std::int32_t index) const noexcept
{
    // Removing from an empty set would read past it: a program without parameters takes index 0 only.
    const std::int32_t count = parameters.size();
    return count > 0 ? index >= 0 && index < count : index == 0;
}

void Program::replaceParameter (std::int32_t index, Parameter* replacement)
{
    std::unique_ptr<Parameter> owned (replacement);
    if (parameters.size() > 0)
        parameters.removeAt (index);
    parameters.insert (index, owned.release());
}

void Program::defineParameter (std::int32_t index, const String& parameterName, float defaultValue,
                               const ParameterDescription& description)
{
    if (canDefineAt (index))
        replaceParameter (index, new Parameter (parameterName, defaultValue, description));
}

void Program::defineParameter (std::int32_t index, const String& parameterName, float defaultValue,
                               const ParameterRange& range)
{
    if (canDefineAt (index))
        replaceParameter (index, new Parameter (parameterName, defaultValue, range));
}

void Program::defineMetadata (const String& key, const Variant& value)
{
    metadata.set (key, Metadata (key, value));
}

void Program::assignValuesFrom (const Program& source)
{
    for (std::int32_t i = 0; i < source.getNumParameters(); ++i)
    {
        const Parameter& p = source.getParameter (i);
        if (indexOfParameter (p.name) >= 0)
            setParameterValue (p.name, p.value);
    }
    for (const auto* entry : source.getMetadata())
        if (metadata.containsKey (entry->key))
            setMetadataValue (entry->key, entry->value.value);
}
} // namespace VantorLib

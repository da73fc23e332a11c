#include "dsp-library/components/ParametricComponent.h"

#include "dsp-library/components/InverseParameterTaper.h"

namespace VantorLib
{
ParametricComponentParameter::ParametricComponentParameter (const String& name, float defaultValue,
                                                            const ParameterRange& range)
    : name (name), value (defaultValue), defaultValue (defaultValue)
{
    description.owner = this;
    description.range = range;
}

ParametricComponentParameter::ParametricComponentParameter (const String& name, float defaultValue,
                                                            const ParameterDescription& from)
    : name (name), value (defaultValue), defaultValue (defaultValue), description (from)
{
    description.owner = this;
}

ParametricComponent::ParametricComponent (std::int32_t count, float defaultValue)
    : parameters (16), metadata (16, 0.75f)
{
    for (std::int32_t i = 0; i < count; ++i)
        parameters.add (new Parameter (String ("Parameter ") + i, defaultValue, ParameterRange{}));
}

ParametricComponent::~ParametricComponent() = default;

std::int32_t ParametricComponent::findParameterIndex (const String& name) const noexcept
{
    for (std::int32_t i = 0; i < parameters.size(); ++i)
        if (parameters.getReference (i)->name == name)
            return i;
    return -1;
}

ParametricComponent::Metadata* ParametricComponent::findMetadata (const String& key) const
{
    auto* entry = metadata.findEntry (key);
    return entry != nullptr ? &entry->value : nullptr;
}

float ParametricComponent::plainToNormalised (float plain, const ParameterRange& range) noexcept
{
    if (plain >= range.max)
        return 1.0f;
    if (plain <= range.min)
        return 0.0f;
    const float x = (plain - range.min) / (range.max - range.min);
    return invertParameterTaper (x, range.curve, range.shape, range.shape2);
}

void ParametricComponent::setParameterValue (const String& name, float value)
{
    const std::int32_t index = findParameterIndex (name);
    if (index >= 0)
        getParameter (index).value = value;
}

void ParametricComponent::setParameterValue (std::int32_t index, float value)
{
    getParameter (index).value = value;
}

void ParametricComponent::setParameterDefault (const String& name, float value)
{
    const std::int32_t index = findParameterIndex (name);
    if (index >= 0)
        getParameter (index).defaultValue = value;
}

void ParametricComponent::setParameterDefault (std::int32_t index, float value)
{
    getParameter (index).defaultValue = value;
}

void ParametricComponent::setParameterRange (const String& name, const ParameterRange& range)
{
    const std::int32_t index = findParameterIndex (name);
    if (index >= 0)
        getParameter (index).description.range = range;
}

void ParametricComponent::setParameterRange (std::int32_t index, const ParameterRange& range)
{
    getParameter (index).description.range = range;
}

void ParametricComponent::setParameterPlainValue (const String& name, float plainValue)
{
    const std::int32_t index = findParameterIndex (name);
    if (index >= 0)
        setParameterPlainValue (index, plainValue);
}

void ParametricComponent::setParameterPlainValue (std::int32_t index, float plainValue)
{
    Parameter& p = getParameter (index);
    p.value = plainToNormalised (plainValue, p.description.range);
}

void ParametricComponent::addParameterFlags (const String& name, std::uint64_t flags)
{
    const std::int32_t index = findParameterIndex (name);
    if (index >= 0)
        getParameter (index).description.flags |= flags;
}

void ParametricComponent::addParameterFlags (std::int32_t index, std::uint64_t flags)
{
    getParameter (index).description.flags |= flags;
}

void ParametricComponent::setMetadataValue (const String& key, const Variant& value)
{
    if (Metadata* m = findMetadata (key))
        m->value = value;
}

void ParametricComponent::setMetadataDefault (const String& key, const Variant& value)
{
    if (Metadata* m = findMetadata (key))
        m->defaultValue = value;
}

void ParametricComponent::addMetadataFlags (const String& key, std::uint64_t flags)
{
    if (Metadata* m = findMetadata (key))
        m->flags |= flags;
}

void ParametricComponent::resetToDefaults (bool reapply)
{
    for (std::int32_t i = 0; i < parameters.size(); ++i)
        getParameter (i).value = getParameter (i).defaultValue;
    for (auto* entry : metadata)
        entry->value.value = entry->value.defaultValue;

    if (!reapply)
        return;
    for (std::int32_t i = 0; i < parameters.size(); ++i)
        setParameterValue (i, getParameter (i).value);
    for (auto* entry : metadata)
        setMetadataValue (entry->key, Variant (entry->value.value));
}

void ParametricComponent::storeAsDefaults()
{
    for (std::int32_t i = 0; i < parameters.size(); ++i)
        getParameter (i).defaultValue = getParameter (i).value;
    for (auto* entry : metadata)
        entry->value.defaultValue = entry->value.value;
}
} // namespace VantorLib

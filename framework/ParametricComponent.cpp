#include "framework/ParametricComponent.h"

namespace Vantor
{
namespace
{
constexpr int metadataCapacity = 16;
constexpr float metadataLoadFactor = 0.75f;
} // namespace

ParametricComponent::ParametricComponent (int count, float value)
    : parameters (count > 0 ? count : 0), metadata (metadataCapacity, metadataLoadFactor)
{
    for (int i = 0; i < count; ++i)
        parameters.add (new Parameter (String ("Parameter ") + i, value, ParameterRange (0.0f, 1.0f, 0, true, true),
                                       String (""), false, 1));
}

// The map's own copy keeps every chain in order, so the copy walks (and is written) like the source.
ParametricComponent::ParametricComponent (const ParametricComponent& other)
    : parameters (other.parameters.size()), metadata (other.metadata)
{
    copyParametersFrom (other);
}

ParametricComponent& ParametricComponent::operator= (const ParametricComponent& other)
{
    if (this != &other)
    {
        metadata = other.metadata;
        parameters.clear();
        copyParametersFrom (other);
    }
    return *this;
}

ParametricComponent::~ParametricComponent()
{
    metadata.clear();
    parameters.clear();
}

void ParametricComponent::copyParametersFrom (const ParametricComponent& other)
{
    for (int i = 0; i < other.parameters.size(); ++i)
        parameters.add (new Parameter (*other.parameters.getReference (i)));
}

ParametricComponent::Parameter* ParametricComponent::getParameter (int index) const noexcept
{
    return isValidIndex (index) ? parameters.getReference (index) : nullptr;
}

ParameterDescription& ParametricComponent::getParameterDescription (int index) const
{
    return parameters.getReference (index)->description;
}

const ParameterRange& ParametricComponent::getParameterRange (int index) const
{
    return parameters.getReference (index)->description.range;
}

float ParametricComponent::getParameterDefaultPlainValue (int index) const
{
    const Parameter* p = getParameter (index);
    return p != nullptr ? p->description.range.convertFrom0to1WithTaper (p->defaultValue) : 0.0f;
}

int ParametricComponent::findParameterIndex (const String& name) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters.getReference (i)->name == name)
            return i;
    return -1;
}

void ParametricComponent::replaceParameter (int index, Parameter* newParameter)
{
    parameters.set (index, newParameter);
}

ParametricComponent::Metadata* ParametricComponent::findMetadata (const String& key) const
{
    if (key.isNull())
        return nullptr;
    auto* entry = metadata.findEntry (key);
    return entry != nullptr ? &entry->value : nullptr;
}

void ParametricComponent::putMetadata (const String& key, const Variant& defaultValue)
{
    metadata.set (key, Metadata (key, defaultValue));
}

void ParametricComponent::setParameterValue (const String& name, float value)
{
    const int index = findParameterIndex (name);
    if (index >= 0)
        parameters.getReference (index)->value = value;
}

void ParametricComponent::setParameterValue (int index, float value)
{
    if (isValidIndex (index))
        parameters.getReference (index)->value = value;
}

void ParametricComponent::setParameterDefault (const String& name, float value)
{
    const int index = findParameterIndex (name);
    if (index >= 0)
        parameters.getReference (index)->defaultValue = value;
}

void ParametricComponent::setParameterDefault (int index, float value)
{
    if (isValidIndex (index))
        parameters.getReference (index)->defaultValue = value;
}

void ParametricComponent::setParameterRange (const String& name, const ParameterRange& range)
{
    const int index = findParameterIndex (name);
    if (index >= 0)
        parameters.getReference (index)->description.range = range;
}

void ParametricComponent::setParameterRange (int index, const ParameterRange& range)
{
    if (isValidIndex (index))
        parameters.getReference (index)->description.range = range;
}

void ParametricComponent::setParameterPlainValue (const String& name, double plainValue)
{
    const int index = findParameterIndex (name);
    if (index >= 0)
        setParameterPlainValue (index, plainValue);
}

void ParametricComponent::setParameterPlainValue (int index, double plainValue)
{
    if (isValidIndex (index))
    {
        Parameter& p = *parameters.getReference (index);
        p.value = p.description.range.convertTo0to1 ((float)plainValue, true);
    }
}

void ParametricComponent::addParameterFlags (const String& name, std::uint64_t flags)
{
    const int index = findParameterIndex (name);
    if (index >= 0)
        parameters.getReference (index)->description.flags |= flags;
}

void ParametricComponent::addParameterFlags (int index, std::uint64_t flags)
{
    if (isValidIndex (index))
        parameters.getReference (index)->description.flags |= flags;
}

void ParametricComponent::setMetadataValue (const String& key, const Variant& value)
{
    if (Metadata* entry = findMetadata (key))
        entry->value = value;
}

void ParametricComponent::setMetadataDefault (const String& key, const Variant& value)
{
    if (Metadata* entry = findMetadata (key))
        entry->defaultValue = value;
}

void ParametricComponent::addMetadataFlags (const String& key, std::uint64_t flags)
{
    if (Metadata* entry = findMetadata (key))
        entry->flags |= flags;
}

void ParametricComponent::resetToDefaults (bool reapply)
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        Parameter& p = *parameters.getReference (i);
        p.value = p.defaultValue;
    }

    forEachMetadata ([] (Metadata& entry) { entry.value = entry.defaultValue; });

    if (reapply)
    {
        for (int i = 0; i < parameters.size(); ++i)
            setParameterValue (i, parameters.getReference (i)->value);

        // Copies: an override may replace entries while the table is walked.
        Array<NamedVariant> values;
        forEachMetadata ([&values] (const Metadata& entry) { values.add (NamedVariant (entry.name, entry.value)); });
        for (int i = 0; i < values.size(); ++i)
            setMetadataValue (values.getReference (i).name, values.getReference (i).value);
    }
}

void ParametricComponent::storeAsDefaults()
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        Parameter& p = *parameters.getReference (i);
        p.defaultValue = p.value;
    }

    forEachMetadata ([] (Metadata& entry) { entry.defaultValue = entry.value; });
}
} // namespace Vantor

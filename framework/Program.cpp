#include "framework/Program.h"

#include "core/common/NamedVariant.h"
#include "framework/DocumentValues.h"

namespace Vantor
{
namespace
{
bool valuesDiffer (float a, float b) noexcept
{
    return !(a == b);
}

Result failure (const char* message)
{
    return Result (false, String (message), 0);
}
} // namespace

Program::Program (const String& programName, int count, const String& modelName)
    : ParametricComponent (count, 0.5f), model (modelName), name (programName)
{
}

Program::Program (const Program& other)
    : ParametricComponent (other), model (other.model), name (other.name), modified (false), readOnly (other.readOnly),
      temporary (other.temporary), copyable (other.copyable), bankName (other.bankName), version (other.version)
{
}

Program& Program::operator= (const Program& other)
{
    if (this != &other)
    {
        ParametricComponent::operator= (other);
        model = other.model;
        name = other.name;
        modified = false;
        readOnly = other.readOnly;
        temporary = other.temporary;
        copyable = other.copyable;
        bankName = other.bankName;
        version = other.version;
    }
    return *this;
}

Program::~Program() = default;

Program Program::createUserCopy (const String& newName, const Program& source)
{
    Program copy (source);
    copy.readOnly = false;
    copy.temporary = false;
    copy.copyable = true;
    copy.name = newName;
    copy.storeAsDefaults();
    return copy;
}

Program Program::createUserCopy (const String& newName, const Program& source, const String& newBankName,
                                 int newVersion)
{
    Program copy (createUserCopy (newName, source));
    copy.setBank (newBankName, newVersion);
    return copy;
}

void Program::defineParameter (int index, const String& parameterName, float defaultValue, const ParameterRange& range,
                               const String& displayName, bool metaParameter, int versionHint)
{
    if (!isValidIndex (index))
        return;

    replaceParameter (index,
                      new Parameter (parameterName, defaultValue, range, displayName, metaParameter, versionHint));
}

void Program::defineParameter (int index, const String& parameterName, float defaultValue,
                               const ParameterDescription& description, const String& displayName, bool metaParameter,
                               int versionHint)
{
    if (!isValidIndex (index))
        return;

    auto* record =
        new Parameter (parameterName, defaultValue, description.range, displayName, metaParameter, versionHint);
    const String shownName = record->description.displayName;
    record->description = description;
    record->description.owner = record;
    record->description.displayName = shownName;
    record->description.metaParameter = metaParameter;
    record->description.versionHint = versionHint;
    replaceParameter (index, record);
}

void Program::defineMetadata (const String& key, const Variant& defaultValue)
{
    if (!key.isNull())
        putMetadata (key, defaultValue);
}

const Variant& Program::getMetadataValue (const String& key) const
{
    const Metadata* entry = findMetadata (key);
    return entry != nullptr ? entry->value : Variant::getNull();
}

float Program::getParameterValue (int index) const
{
    const Parameter* p = getParameter (index);
    return p != nullptr ? p->value : 0.0f;
}

void Program::assignValuesFrom (const Program& other)
{
    for (int i = 0; i < other.getNumParameters(); ++i)
    {
        const Parameter& p = *other.getParameter (i);
        if (findParameterIndex (p.name) >= 0)
            setParameterValue (p.name, p.value);
    }

    other.forEachMetadata (
        [this] (const Metadata& entry)
        {
            if (findMetadata (entry.name) != nullptr)
                setMetadataValue (entry.name, entry.value);
        });
}

void Program::setName (const String& newName)
{
    if (!readOnly)
        name = newName;
}

void Program::setBank (const String& newBankName, int newVersion)
{
    bankName = newBankName;
    version = newVersion;
}

void Program::setParameterValue (const String& parameterName, float value)
{
    setParameterValue (findParameterIndex (parameterName), value);
}

void Program::setParameterValue (int index, float value)
{
    if (!isValidIndex (index))
        return;

    Parameter& p = *getParameter (index);
    if (valuesDiffer (p.value, value))
    {
        p.value = value;
        modified = true;
    }
}

void Program::setParameterDefault (const String& parameterName, float value)
{
    if (!readOnly)
        ParametricComponent::setParameterDefault (parameterName, value);
}

void Program::setParameterDefault (int index, float value)
{
    if (!readOnly)
        ParametricComponent::setParameterDefault (index, value);
}

void Program::setMetadataValue (const String& key, const Variant& value)
{
    Metadata* entry = findMetadata (key);
    if (entry != nullptr && entry->value != value)
    {
        entry->value = value;
        modified = true;
    }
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

void Program::toJSON (Variant& object) const
{
    if (!object.isObject())
        object = Variant (Variant::Type::Object);

    auto& members = object.getMembers();
    NamedVariant::set (members, "Model", Variant (DocumentValues::nonNullText (model)));
    NamedVariant::set (members, "Name", Variant (DocumentValues::nonNullText (name)));

    Variant attributes (Variant::Type::Object);
    auto& attributeMembers = attributes.getMembers();
    NamedVariant::set (attributeMembers, "Read Only", Variant (readOnly));
    NamedVariant::set (attributeMembers, "Copyable", Variant (copyable));
    NamedVariant::set (attributeMembers, "Bank", Variant (DocumentValues::nonNullText (bankName)));
    NamedVariant::set (attributeMembers, "Version", Variant (version));
    NamedVariant::set (members, "Attributes", attributes);

    Variant values (Variant::Type::Array);
    for (int i = 0; i < getNumParameters(); ++i)
    {
        const Parameter& p = *getParameter (i);
        if ((p.description.flags & ParameterDescription::notSavedFlag) != 0)
            continue;

        Variant element (Variant::Type::Object);
        NamedVariant::set (element.getMembers(), p.name,
                           Variant (DocumentValues::writableValue (p.value, p.defaultValue)));
        values.getArray().add (element);
    }
    NamedVariant::set (members, "Parameters", values);

    if (getMetadataMap().size() > 0)
    {
        Variant entries (Variant::Type::Object);
        forEachMetadata (
            [&entries] (const Metadata& entry)
            {
                if ((entry.flags & ParameterDescription::notSavedFlag) == 0)
                    NamedVariant::set (entries.getMembers(), entry.name, entry.value);
            });
        NamedVariant::set (members, "Metadata", entries);
    }
}

Result Program::fromJSON (const Variant& document, MissingEntryListener* listener)
{
    if (!document.isObject())
        return failure ("JSON root is not an Object.");

    const auto& members = document.getMembers();

    const Variant& nameValue = NamedVariant::getValue (members, "Name");
    if (!nameValue.isString())
        return failure ("Program Name not valid.");

    const Variant& modelValue = NamedVariant::getValue (members, "Model");
    if (modelValue.isString())
        model = DocumentValues::nonNullText (modelValue.getString());

    const Variant& attributes = NamedVariant::getValue (members, "Attributes");
    if (attributes.isObject())
    {
        const auto& attributeMembers = attributes.getMembers();
        const Variant& readOnlyValue = NamedVariant::getValue (attributeMembers, "Read Only");
        const Variant& copyableValue = NamedVariant::getValue (attributeMembers, "Copyable");
        const Variant& bankValue = NamedVariant::getValue (attributeMembers, "Bank");

        readOnly = readOnlyValue.isBool() ? readOnlyValue.getBool() : false;
        copyable = copyableValue.isBool() ? copyableValue.getBool() : true;
        if (bankValue.isString())
            bankName = DocumentValues::nonNullText (bankValue.getString());
        version = DocumentValues::readInteger (NamedVariant::getValue (attributeMembers, "Version"), 0);
    }

    const Variant& values = NamedVariant::getValue (members, "Parameters");
    if (!values.isArray())
        return failure ("Parameters array not valid.");

    name = DocumentValues::nonNullText (nameValue.getString());

    const auto& elements = values.getArray();
    for (int i = 0; i < elements.size(); ++i)
    {
        const Variant& element = elements.getReference (i);
        if (!element.isObject() || element.getMembers().size() == 0)
            continue;

        const NamedVariant& entry = element.getMembers().getReference (0);
        if (entry.name.isNullOrEmpty() || !entry.value.isNumber())
            continue;

        const int index = findParameterIndex (entry.name);
        if (index < 0)
        {
            if (listener != nullptr)
                listener->parameterMissing (*this, entry.name);
            continue;
        }

        Parameter& p = *getParameter (index);
        p.value = p.defaultValue = DocumentValues::readNormalisedValue (entry.value, p.defaultValue);
    }

    const Variant& metadataValue = NamedVariant::getValue (members, "Metadata");
    if (!metadataValue.isNull())
    {
        if (!metadataValue.isObject())
            return failure ("Metadata object not valid.");

        const auto& entries = metadataValue.getMembers();
        for (int i = 0; i < entries.size(); ++i)
        {
            const NamedVariant& member = entries.getReference (i);
            if (Metadata* entry = findMetadata (member.name))
            {
                entry->value = member.value;
                entry->defaultValue = member.value;
            }
            else if (listener != nullptr)
            {
                listener->metadataKeyMissing (*this, member.name);
            }
        }
    }

    modified = false;
    return Result (true, String ("OK"), 0);
}
} // namespace Vantor

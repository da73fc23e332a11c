#include "framework/ProgramBank.h"

#include "core/AtomicFileOutputStream.h"
#include "core/FileInputStream.h"
#include "core/JSON.h"
#include "core/common/NamedVariant.h"
#include "framework/DocumentValues.h"

namespace Vantor
{
namespace
{
constexpr int metadataCapacity = 16;
constexpr float metadataLoadFactor = 0.75f;

// Far above any real bank (hundreds of programs take a few megabytes); a larger file is refused
// before it is read into memory.
constexpr std::int64_t maximumFileBytes = 64 * 1024 * 1024;

Result failure (const char* message)
{
    return Result (false, String (message), 0);
}

Program makeTemplate (const ApplicationDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return Program (String ("Default"), 0, String (""));
    return Program (String ("Default"), descriptor->getNumParameters(), descriptor->getDisplayName());
}

// A stored index that names a program of the bank, or -1 for an empty bank.
int clampIndex (int index, int count)
{
    if (count <= 0)
        return -1;
    if (index < 0)
        return 0;
    return index < count ? index : count - 1;
}
} // namespace

int ProgramBank::ProgramComparator::compare (Program* const& a, Program* const& b) const
{
    return DocumentValues::nonNullText (a->getName()).compareIgnoreCase (DocumentValues::nonNullText (b->getName()));
}

bool ProgramBank::ProgramComparator::equals (Program* const& a, Program* const& b) const
{
    return a->getName().equalsIgnoreCase (b->getName());
}

ProgramBank::ProgramBank (const String& bankName, const Program& templateToUse,
                          const ApplicationDescriptor* applicationDescriptor)
    : name (bankName), version (applicationDescriptor != nullptr ? applicationDescriptor->getVersionNumber() : 0),
      templateProgram (templateToUse), currentProgramIndex (0), metadata (metadataCapacity, metadataLoadFactor),
      descriptor (applicationDescriptor)
{
    programs.add (makeStampedCopy (templateProgram));
}

ProgramBank::ProgramBank (const String& bankName, const ApplicationDescriptor* applicationDescriptor)
    : ProgramBank (bankName, makeTemplate (applicationDescriptor), applicationDescriptor)
{
}

ProgramBank::ProgramBank (const ProgramBank& other)
    : name (other.name), version (other.version), templateProgram (other.templateProgram),
      currentProgramIndex (other.currentProgramIndex), metadata (other.metadata), descriptor (other.descriptor),
      readOnly (other.readOnly)
{
    copyProgramsFrom (other);
}

ProgramBank& ProgramBank::operator= (const ProgramBank& other)
{
    if (this != &other)
    {
        name = other.name;
        version = other.version;
        templateProgram = other.templateProgram;
        currentProgramIndex = other.currentProgramIndex;
        metadata = other.metadata;
        descriptor = other.descriptor;
        readOnly = other.readOnly;
        programs.clear();
        copyProgramsFrom (other);
    }
    return *this;
}

ProgramBank::~ProgramBank() = default;

bool ProgramBank::operator== (const ProgramBank& other) const
{
    return name.equalsIgnoreCase (other.name);
}

void ProgramBank::copyProgramsFrom (const ProgramBank& other)
{
    for (int i = 0; i < other.programs.size(); ++i)
        programs.add (makeStampedCopy (*other.programs.getReference (i)));
}

Program* ProgramBank::makeStampedCopy (const Program& program) const
{
    auto* copy = new Program (program);
    copy->setBank (name, version);
    return copy;
}

void ProgramBank::stampPrograms()
{
    for (int i = 0; i < programs.size(); ++i)
        programs.getReference (i)->setBank (name, version);
}

void ProgramBank::addProgram (const Program& program, bool select)
{
    for (int i = 0; i < programs.size(); ++i)
    {
        if (programs.getReference (i)->getName().equalsIgnoreCase (program.getName()))
        {
            programs.set (i, makeStampedCopy (program));
            if (select)
                currentProgramIndex = i;
            return;
        }
    }

    programs.add (makeStampedCopy (program));
    if (select)
        currentProgramIndex = programs.size() - 1;
}

int ProgramBank::indexOfProgram (const String& programName) const
{
    if (programName.isNullOrEmpty())
        return -1;

    for (int i = 0; i < programs.size(); ++i)
        if (programs.getReference (i)->getName().equalsIgnoreCase (programName))
            return i;
    return -1;
}

Program* ProgramBank::getProgram (int index) const
{
    return index >= 0 && index < programs.size() ? programs.getReference (index) : nullptr;
}

void ProgramBank::setName (const String& newName)
{
    if (readOnly)
        return;
    name = newName;
    stampPrograms();
}

void ProgramBank::setVersion (int newVersion)
{
    if (readOnly)
        return;
    version = newVersion;
    stampPrograms();
}

int ProgramBank::removeProgram (int index)
{
    if (index < 0 || index >= programs.size())
        return currentProgramIndex;

    programs.removeAt (index);

    if (index == currentProgramIndex)
    {
        if (currentProgramIndex > 0)
            --currentProgramIndex;
    }
    else if (index < currentProgramIndex)
    {
        --currentProgramIndex;
    }

    return currentProgramIndex;
}

void ProgramBank::removeCurrentProgram()
{
    removeProgram (currentProgramIndex);
}

void ProgramBank::sortPrograms()
{
    Program* current = getCurrentProgram();
    programs.sort (ProgramComparator::getInstance(), true);
    currentProgramIndex = current != nullptr ? programs.indexOf (current) : -1;
}

void ProgramBank::toJSON (Variant& object) const
{
    if (!object.isObject())
        object = Variant (Variant::Type::Object);

    auto& members = object.getMembers();
    NamedVariant::set (members, "Name", Variant (DocumentValues::nonNullText (name)));

    Variant application (Variant::Type::Object);
    auto& applicationMembers = application.getMembers();
    if (descriptor != nullptr)
    {
        NamedVariant::set (applicationMembers, "Name",
                           Variant (DocumentValues::nonNullText (descriptor->getDisplayName())));
        NamedVariant::set (applicationMembers, "Vendor",
                           Variant (DocumentValues::nonNullText (descriptor->getVendor())));
        NamedVariant::set (applicationMembers, "Version",
                           Variant (DocumentValues::nonNullText (descriptor->getVersionString (false))));
    }
    else
    {
        NamedVariant::set (applicationMembers, "Name", Variant (""));
        NamedVariant::set (applicationMembers, "Vendor", Variant (""));
        NamedVariant::set (applicationMembers, "Version", Variant (""));
    }
    NamedVariant::set (members, "Application", application);

    Variant attributes (Variant::Type::Object);
    NamedVariant::set (attributes.getMembers(), "Read Only", Variant (readOnly));
    NamedVariant::set (attributes.getMembers(), "Version", Variant (version));
    NamedVariant::set (members, "Attributes", attributes);

    if (metadata.size() > 0)
    {
        Variant entries (Variant::Type::Object);
        for (const auto* entry : metadata)
            NamedVariant::set (entries.getMembers(), entry->key, entry->value);
        NamedVariant::set (members, "Metadata", entries);
    }

    Variant list (Variant::Type::Array);
    for (int i = 0; i < programs.size(); ++i)
    {
        Variant programDocument (Variant::Type::Object);
        programs.getReference (i)->toJSON (programDocument);
        list.getArray().add (programDocument);
    }
    NamedVariant::set (members, "Programs", list);
    NamedVariant::set (members, "Default Program", Variant (currentProgramIndex));
}

Result ProgramBank::fromJSON (const Variant& document, Program::MissingEntryListener* listener)
{
    if (!document.isObject())
        return failure ("JSON root is not an Object.");

    const auto& members = document.getMembers();

    const Variant& nameValue = NamedVariant::getValue (members, "Name");
    if (!nameValue.isString())
        return failure ("Program Bank Name not valid.");

    const Variant& application = NamedVariant::getValue (members, "Application");
    if (!application.isObject())
        return failure ("Application object not present.");

    const Variant& applicationName = NamedVariant::getValue (application.getMembers(), "Name");
    if (!applicationName.isString())
        return failure ("Application name not valid.");

    if (descriptor == nullptr || !(applicationName.getString() == descriptor->getDisplayName()))
        return failure ("Application name doesn't match.");

    int versionRead = 0;
    const Variant& attributes = NamedVariant::getValue (members, "Attributes");
    if (attributes.isObject())
    {
        const Variant& readOnlyValue = NamedVariant::getValue (attributes.getMembers(), "Read Only");
        if (readOnlyValue.isBool())
            readOnly = readOnlyValue.getBool();
        versionRead = DocumentValues::readInteger (NamedVariant::getValue (attributes.getMembers(), "Version"), 0);
    }

    const Variant& metadataValue = NamedVariant::getValue (members, "Metadata");
    if (!metadataValue.isNull())
    {
        if (!metadataValue.isObject())
            return failure ("Metadata object not valid.");

        const auto& entries = metadataValue.getMembers();
        for (int i = 0; i < entries.size(); ++i)
            metadata.set (entries.getReference (i).name, entries.getReference (i).value);
    }

    const Variant& list = NamedVariant::getValue (members, "Programs");
    if (!list.isNull() && !list.isArray())
        return failure ("Error parsing programs array.");

    name = DocumentValues::nonNullText (nameValue.getString());
    version = versionRead;
    programs.clear();

    if (list.isNull() || list.getArray().size() == 0)
    {
        currentProgramIndex = -1;
        return Result (true, String ("OK"), 0);
    }

    const auto& elements = list.getArray();
    for (int i = 0; i < elements.size(); ++i)
    {
        const Variant& element = elements.getReference (i);
        if (!element.isObject() || !NamedVariant::containsName (element.getMembers(), "Name"))
            continue;

        Program program (templateProgram);
        if (program.fromJSON (element, listener).success)
            programs.add (makeStampedCopy (program));
    }

    // The stored index is held inside the bank, so a later lookup never reads past its end.
    currentProgramIndex = clampIndex (
        DocumentValues::readInteger (NamedVariant::getValue (members, "Default Program"), 0), programs.size());
    return Result (true, String ("OK"), 0);
}

Result ProgramBank::readFromFile (const File& file, Program::MissingEntryListener* listener)
{
    FileInputStream in (file);
    if (!in.getStatus().success)
        return in.getStatus();
    if (in.getTotalLength() > maximumFileBytes)
        return failure ("Bank file too large.");

    Variant document;
    const Result parsed = JSON::parse (in.readEntireStreamAsString(), document);
    if (!parsed.success)
        return parsed;

    return fromJSON (document, listener);
}

Result ProgramBank::writeToFile (const File& file) const
{
    Variant document (Variant::Type::Object);
    toJSON (document);
    const String text = JSON::toString (document);

    // The document's bytes as they are: line feeds inside names stay line feeds.
    AtomicFileOutputStream out (file);
    out.write (text.toUTF8(), text.getNumBytes (false));
    return out.commit();
}
} // namespace Vantor

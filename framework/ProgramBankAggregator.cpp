/*
 * Keeps the application's banks in one list, tracks the current one by index, and writes both to
 * JSON and reads them back. Since the current bank is known by position alone, the methods that
 * append, remove or load banks also have to look after the index. An index of -1 means that none
 * has been chosen.
 */
#include "framework/ProgramBankAggregator.h"

#include "core/common/NamedVariant.h"
#include "framework/DocumentValues.h"

namespace Vantor
{
ProgramBankAggregator::ProgramBankAggregator (const ApplicationDescriptor* applicationDescriptor)
    : banks (16), descriptor (applicationDescriptor)
{
}

ProgramBankAggregator::~ProgramBankAggregator() = default;

void ProgramBankAggregator::addBank (const ProgramBank& bank, bool select)
{
    const int present = banks.indexOf (bank);
    if (present >= 0)
    {
        if (select)
            currentBankIndex = present;
        return;
    }

    // With -1 as the index the new bank becomes current even without select, so a fresh aggregator
    // selects its first bank by itself.
    const bool noneWasCurrent = currentBankIndex == -1;
    banks.add (bank);
    if (select || noneWasCurrent)
        currentBankIndex = banks.size() - 1;
}

int ProgramBankAggregator::indexOfBank (const String& name) const
{
    if (name.isNullOrEmpty())
        return -1;

    for (int i = 0; i < banks.size(); ++i)
        if (banks.getReference (i).getName().equalsIgnoreCase (name))
            return i;
    return -1;
}

ProgramBank* ProgramBankAggregator::getBank (int index)
{
    return index >= 0 && index < banks.size() ? &banks.getReference (index) : nullptr;
}

void ProgramBankAggregator::clear()
{
    banks.clear();
}

void ProgramBankAggregator::removeBank (int index)
{
    if (index < 0 || index >= banks.size())
        return;

    banks.removeAt (index);
    // Removing a bank ahead of the current one moves it down a place, so the index follows: with
    // bank 3 current, removing bank 1 makes it 2.
    if (index < currentBankIndex)
        --currentBankIndex;
}

void ProgramBankAggregator::toJSON (Variant& object) const
{
    if (!object.isObject())
        object = Variant (Variant::Type::Object);

    Variant list (Variant::Type::Array);
    for (int i = 0; i < banks.size(); ++i)
    {
        Variant bankDocument (Variant::Type::Object);
        banks.getReference (i).toJSON (bankDocument);
        list.getArray().add (bankDocument);
    }

    NamedVariant::set (object.getMembers(), "Program Banks", list);
    NamedVariant::set (object.getMembers(), "Default Program Bank", Variant (currentBankIndex));
}

Result ProgramBankAggregator::fromJSON (const Variant& document)
{
    if (!document.isObject())
        return Result (false, String ("JSON root is not an Object."), 0);

    const Variant& list = NamedVariant::getValue (document.getMembers(), "Program Banks");
    if (!list.isArray())
        return Result (false, String ("Program Banks not found."), 0);

    // The old banks go only after both structure checks have passed, so a document refused above
    // leaves them and the index as they were.
    banks.clear();

    const auto& elements = list.getArray();
    for (int i = 0; i < elements.size(); ++i)
    {
        const Variant& element = elements.getReference (i);
        if (!element.isObject() || !NamedVariant::containsName (element.getMembers(), "Name"))
            continue;

        ProgramBank bank (String ("Default"), descriptor);
        // A bank that cannot be read is left out, and the rest still load.
        if (bank.fromJSON (element, nullptr).success)
            banks.add (bank);
    }

    // Held inside the collection, so a later lookup never reads past its end.
    const int index =
        DocumentValues::readInteger (NamedVariant::getValue (document.getMembers(), "Default Program Bank"), 0);
    // For three banks a stored 7 becomes 2 and a stored -4 becomes 0; with no bank loaded the
    // index is -1.
    const int count = banks.size();
    currentBankIndex = count == 0 ? -1 : (index < 0 ? 0 : (index < count ? index : count - 1));
    return Result (true, String ("OK"), 0);
}
} // namespace Vantor

/*
 * Writes the host state as JSON text and reads it back through a receiver. toText nests the
 * session entries as one object beside the program's own members, and read takes them apart again.
 * On the restoring side isStateText has to accept the bytes before textOf cuts out the text for
 * read.
 */
#include "framework/SavedState.h"

#include "core/JSON.h"
#include "core/common/NamedVariant.h"

#include <limits>

namespace Vantor
{
const char* const SavedState::sessionKey = "Session Metadata";

bool SavedState::isStateText (const void* data, std::int64_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    // The null and size tests come first, so that both end bytes exist when they are read. The
    // shortest accepted state is three bytes: the two braces and the zero.
    return data != nullptr && size >= 2 && size <= std::numeric_limits<std::int32_t>::max() && bytes[0] == '{' &&
           bytes[size - 1] == 0 && bytes[size - 2] == '}' &&
           String::Buffer::isValidUTF8 (data, (std::int32_t)size, true);
}

String SavedState::textOf (const void* data, std::int64_t size)
{
    return String::fromBytes (static_cast<const char*> (data), 0, size - 1);
}

String SavedState::toText (const Program* program, const HashMap<String, Variant>& session)
{
    Variant state (Variant::Type::Object);
    if (program != nullptr)
        program->toJSON (state);
    if (session.size() > 0)
    {
        Variant entries (Variant::Type::Object);
        for (auto* entry : session)
            NamedVariant::set (entries.getMembers(), entry->key, entry->value);
        NamedVariant::set (state.getMembers(), sessionKey, entries);
    }
    return JSON::toString (state);
}

bool SavedState::read (const String& text, Program* program, Program::MissingEntryListener* listener,
                       Receiver& receiver)
{
    if (text.isEmpty())
        return false;
    Variant root;
    if (!JSON::parse (text, root).success || !root.isObject())
        return false;

    const Variant& session = NamedVariant::getValue (root.getMembers(), sessionKey);
    // The session entries are delivered before the program is read, so they stay with the receiver
    // even when the result is false.
    if (session.isObject())
    {
        const auto members = session.getMembers(); // a receiver may not keep the root intact
        for (int i = 0; i < members.size(); ++i)
            receiver.sessionEntry (members.getReference (i).name, members.getReference (i).value);
    }

    if (program == nullptr || !program->fromJSON (root, listener).success)
        return false;
    return receiver.verifyProgram (*program).success;
}
} // namespace Vantor

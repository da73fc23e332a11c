#include "core/DirectoryIterator.h"

#include "core/platform/DirectorySearch.h"

#include <string>

namespace Vantor
{
DirectoryIterator::DirectoryIterator (const File& folder)
    : directory (folder), search (std::make_unique<DirectorySearch> (
                              folder.getPath().isNull() ? std::string() : std::string (folder.getPath().toUTF8())))
{
    findNext();
}

DirectoryIterator::DirectoryIterator (DirectoryIterator&&) noexcept = default;
DirectoryIterator& DirectoryIterator::operator= (DirectoryIterator&&) noexcept = default;
DirectoryIterator::~DirectoryIterator() = default;

void DirectoryIterator::findNext()
{
    std::string name;
    hasPending = search != nullptr && search->next (name);
    if (!hasPending)
    {
        pending = String();
        return;
    }
    std::string full (directory.getPathWithTrailingSeparator().toUTF8());
    full += name;
    pending = String::fromBytes (full.data(), 0, (std::int64_t)full.size());
}

File DirectoryIterator::next()
{
    if (!hasPending)
        return File();
    const File result (pending);
    findNext();
    return result;
}
} // namespace Vantor

#include "core/platform/DirectorySearch.h"

#include <dirent.h>

namespace Vantor
{
DirectorySearch::DirectorySearch (const std::string& folder)
    : handle (folder.empty() ? nullptr : ::opendir (folder.c_str()))
{
}

DirectorySearch::~DirectorySearch()
{
    if (handle != nullptr)
        ::closedir (static_cast<DIR*> (handle));
}

bool DirectorySearch::next (std::string& name)
{
    if (handle == nullptr)
        return false;
    const dirent* entry = ::readdir (static_cast<DIR*> (handle));
    if (entry == nullptr)
        return false;
    name = entry->d_name;
    return true;
}
} // namespace Vantor

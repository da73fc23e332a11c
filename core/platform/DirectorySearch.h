#pragma once

#include "core/common/Uncopyable.h"

#include <string>

namespace Vantor
{
/**
    A listing of one folder's entries (opendir/readdir), closed on destruction.

    Entries come in the order the file system gives them, "." and ".." included. Touches the disk:
    never on the audio thread.
*/
class DirectorySearch : private Uncopyable
{
public:
    explicit DirectorySearch (const std::string& folder);
    ~DirectorySearch();

    /** The next entry's name; false when the listing is exhausted or could not be opened. */
    bool next (std::string& name);

private:
    void* handle = nullptr;
};
} // namespace Vantor

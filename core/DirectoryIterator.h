#pragma once

#include "core/File.h"

#include <memory>

namespace Vantor
{
class DirectorySearch;

/**
    Lists the entries of one folder, folders and files alike (the "." and ".." entries included),
    in the order the file system gives them. Touches the disk: never on the audio thread.
*/
class DirectoryIterator
{
public:
    explicit DirectoryIterator (const File& directory);
    DirectoryIterator (DirectoryIterator&&) noexcept;
    DirectoryIterator& operator= (DirectoryIterator&&) noexcept;
    ~DirectoryIterator();

    bool hasNext() const noexcept { return hasPending; }

    /** The pending entry, then the search moves on; a null File when nothing is pending. */
    File next();

private:
    void findNext();

    File directory;
    std::unique_ptr<DirectorySearch> search;
    bool hasPending = false;
    String pending;
};
} // namespace Vantor

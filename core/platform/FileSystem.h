#pragma once

#include <cstdint>
#include <string>

namespace Vantor
{
/**
    The core library's POSIX file-system calls, on UTF-8 byte paths.

    Failures leave their reason in errno for File::getLastSystemErrorResult. Every call runs on the
    calling thread and touches the disk; never call from the audio thread.
*/
class FileSystem
{
public:
    /** The value getAttributes gives when the entry cannot be read. */
    static constexpr std::uint32_t invalidAttributes = 0xffffffffu;

    /** The entry's st_mode (links followed), or invalidAttributes. */
    static std::uint32_t getAttributes (const std::string& path);
    static bool isDirectoryMode (std::uint32_t attributes);

    /** Size of a file in bytes; 0 for folders and entries that cannot be read. */
    static std::int64_t getSize (const std::string& path);

    /** mkdir of one folder; false with errno set on failure. */
    static bool createSingleDirectory (const std::string& path);

    /** True when nothing, not even a dangling link, is at the path; an entry that cannot be looked
        at (no permission) is not missing. */
    static bool isMissing (const std::string& path);

    /** Removes an empty folder or a file or link (the link itself); true when nothing was there. */
    static bool removeEntry (const std::string& path);

    /** rename() that replaces the target, then syncs the folder so the new name is on the disk. */
    static bool replaceEntry (const std::string& from, const std::string& to);

    /** The text of a system error number. */
    static std::string describeError (int errorNumber);

    static std::string getCurrentWorkingDirectory();
};
} // namespace Vantor

#pragma once

#include "core/common/AbstractComparator.h"
#include "core/common/Result.h"
#include "core/common/Singleton.h"
#include "core/common/String.h"

#include <cstdint>
#include <cstdio>

namespace Vantor
{
class DirectoryIterator;

/**
    An absolute path held as UTF-8 text, with the operations on the file or folder it names.

    Paths use "/"; construction expands a ${name} placeholder at the start into a special folder,
    makes a relative text absolute from the working directory and drops trailing separators. The
    file name and extension split on both "/" and "\" so names taken from paths written on Windows
    come out right. Every query and change asks the file system anew on the calling thread: never
    from the audio thread.
*/
class File
{
public:
    /** The special locations; each but commonDocuments has a placeholder text. */
    enum SpecialLocationType
    {
        userHomeDirectory = 0,
        userDocumentsDirectory = 1,
        userDesktopDirectory = 2,
        userMusicDirectory = 3,
        userMoviesDirectory = 4,
        userPicturesDirectory = 5,
        userApplicationDataDirectory = 6,
        commonApplicationDataDirectory = 7,
        commonDocumentsDirectory = 8,
        globalApplicationsDirectory = 9,
        tempDirectory = 10,
        currentExecutableFile = 11,
        currentApplicationFile = 12,
        currentWorkingDirectory = 13,
        invokedExecutableFile = 14,
        hostApplicationPath = 15
    };

    /** A File whose path is null: what a lookup that finds nothing gives. */
    File() = default;
    File (const String& text);
    File (const char* text);

    File (const File&) = default;
    File& operator= (const File&) = default;

    const String& getPath() const noexcept { return path; }

    /** Exact comparison of the paths (this platform's names are case-sensitive); false when either
        path is null. */
    bool operator== (const File& other) const;
    bool operator!= (const File& other) const { return !operator== (other); }

    static String expandPlaceholder (const String& text);
    /** 0..15 for a placeholder text such as "${documents}" (exact match), else -1. */
    static int findSpecialLocationType (const String& placeholder);
    static String normalisePath (const String& text);

    /** A null File for a number outside 0..15 or a folder that cannot be found. */
    static File getSpecialLocation (int type);
    /** The executable or shared library that holds the code or data at the address. */
    static File getModuleFile (const void* addressInModule);
    static File getCurrentWorkingDirectory();

    bool isAbsolutePath() const;
    String getPathWithTrailingSeparator() const;
    File getChildFile (const String& relativePath) const;
    File getParentDirectory() const;
    String getFileName (bool withExtension = true) const;
    String getFileExtension (bool withDot = true) const;

    /** The entry's mode bits, links followed; all bits set when they cannot be read. */
    std::uint32_t getAttributes() const;
    bool exists() const;
    bool existsAsDirectory() const;
    bool isDirectory() const { return existsAsDirectory(); }
    bool existsAsFile() const;
    bool isFile() const { return existsAsFile(); }
    /** Exists and its name starts with a dot. */
    bool isHidden() const;
    std::int64_t getSize() const;

    /** Creates an empty file and its missing parent folders; an existing entry is left as it is. */
    Result create() const;
    /** Creates the folder and its missing parents, from the top down. */
    Result createDirectory() const;
    /** Removes a file, a link or an empty folder; success when nothing is there. */
    Result deleteFile() const;

    /** A listing of this folder, or of its parent when this is not a folder. */
    DirectoryIterator getDirectoryIterator() const;

    /** The calling thread's last system error (errno) as a result: success "OK" for none, else
        failure with the system's text. Call it straight after the failing call. */
    static Result getLastSystemErrorResult();

    /** A new anonymous temporary file holding the bytes, rewound to its start, which vanishes when
        the caller closes it; null when it cannot be made or filled. */
    static std::FILE* writeToTemporaryFile (const void* bytes, std::int64_t length);

    /** Orders listings: folders before files, then by name ignoring case. */
    class CaseInsensitiveTypeAndNameComparator : public AbstractComparator<File>,
                                                 public Singleton<CaseInsensitiveTypeAndNameComparator>
    {
    public:
        int compare (const File& a, const File& b) const override;
        bool equals (const File& a, const File& b) const override;

    private:
        friend class Singleton<CaseInsensitiveTypeAndNameComparator>;
        CaseInsensitiveTypeAndNameComparator() = default;
    };

private:
    Result createSingleDirectory() const;

    String path;
};
} // namespace Vantor

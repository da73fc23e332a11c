#include "core/File.h"

#include "core/DirectoryIterator.h"
#include "core/FileOutputStream.h"
#include "core/platform/FileSystem.h"
#include "core/platform/SpecialFolders.h"

#include <cerrno>
#include <string>
#include <string_view>

namespace Vantor
{
namespace
{
std::string_view bytesOf (const String& s)
{
    return s.isNull() ? std::string_view() : std::string_view (s.toUTF8(), (size_t)s.getNumBytes (false));
}

// Paths keep the exact bytes they were given or read from the disk; names on this platform need
// not be valid UTF-8, and re-encoding them would name another file.
String textOf (std::string_view bytes)
{
    return String::fromBytes (bytes.data(), 0, (std::int64_t)bytes.size());
}

File fileOf (const std::string& path)
{
    return path.empty() ? File() : File (textOf (path));
}

// The name part splits on both separators: names written on Windows carry backslashes.
size_t lastSeparator (std::string_view p)
{
    return p.find_last_of ("/\\");
}

const char* const placeholders[16] = {"${home}",
                                      "${documents}",
                                      "${desktop}",
                                      "${music}",
                                      "${videos}",
                                      "${pictures}",
                                      "${user_application_data}",
                                      "${common_application_data}",
                                      nullptr,
                                      "${programs}",
                                      "${temp}",
                                      "${current_executable_file}",
                                      "${current_application_file}",
                                      "${current_working_directory}",
                                      "${invoked_executable_file}",
                                      "${host_application_path}"};
} // namespace

File::File (const String& text) : path (normalisePath (expandPlaceholder (text))) {}

File::File (const char* text) : File (text == nullptr ? String() : String (text)) {}

bool File::operator== (const File& other) const
{
    return path == other.path;
}

int File::findSpecialLocationType (const String& placeholder)
{
    const auto text = bytesOf (placeholder);
    for (int i = 0; i < 16; ++i)
        if (placeholders[i] != nullptr && text == placeholders[i])
            return i;
    return -1;
}

String File::expandPlaceholder (const String& text)
{
    const auto bytes = bytesOf (text);
    if (bytes.substr (0, 2) != "${")
        return text;
    const auto brace = bytes.find ('}');
    if (brace == std::string_view::npos)
        return text;

    const int type = findSpecialLocationType (textOf (bytes.substr (0, brace + 1)));
    File location = type < 0 ? File() : getSpecialLocation (type);
    // Machine-wide data lies in one of several folders here (bundle, share, XDG data folders): a path
    // in it names the first folder that holds it.
    if (type == commonApplicationDataDirectory && brace + 1 < bytes.size())
        if (const auto found = SpecialFolders::findCommonApplicationData (std::string (bytes.substr (brace + 1)));
            !found.empty())
            location = fileOf (found);
    if (location.path.isNull())
        return String ("");

    std::string expanded (bytesOf (location.path));
    expanded.append (bytes.substr (brace + 1));
    return textOf (expanded);
}

String File::normalisePath (const String& text)
{
    auto bytes = bytesOf (text);
    if (bytes.empty())
        return String ("");

    if (bytes[0] != '/')
        return getCurrentWorkingDirectory().getChildFile (text).path;

    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.remove_suffix (1);
    return bytes.size() == (size_t)text.getNumBytes (false) ? text : textOf (bytes);
}

File File::getSpecialLocation (int type)
{
    switch (type)
    {
    case userHomeDirectory:
        return fileOf (SpecialFolders::getHome());
    case userDocumentsDirectory:
        return fileOf (SpecialFolders::getUserDirectory ("DOCUMENTS", "Documents"));
    case userDesktopDirectory:
        return fileOf (SpecialFolders::getUserDirectory ("DESKTOP", "Desktop"));
    case userMusicDirectory:
        return fileOf (SpecialFolders::getUserDirectory ("MUSIC", "Music"));
    case userMoviesDirectory:
        return fileOf (SpecialFolders::getUserDirectory ("VIDEOS", "Videos"));
    case userPicturesDirectory:
        return fileOf (SpecialFolders::getUserDirectory ("PICTURES", "Pictures"));
    case userApplicationDataDirectory:
        return fileOf (SpecialFolders::getUserApplicationData());
    case commonApplicationDataDirectory:
        return fileOf (SpecialFolders::getCommonApplicationData());
    case commonDocumentsDirectory:
        return fileOf (SpecialFolders::getPrivateDataHome());
    case globalApplicationsDirectory:
        return fileOf (SpecialFolders::getProgramsFolder());
    case tempDirectory:
        return fileOf (SpecialFolders::getTemporaryFolder());
    case currentExecutableFile:
    case currentApplicationFile:
    case invokedExecutableFile:
    case hostApplicationPath:
        return fileOf (SpecialFolders::getExecutableFile());
    case currentWorkingDirectory:
        return getCurrentWorkingDirectory();
    default:
        return File();
    }
}

File File::getModuleFile (const void* addressInModule)
{
    return fileOf (SpecialFolders::getModuleFile (addressInModule));
}

File File::getCurrentWorkingDirectory()
{
    const std::string cwd = FileSystem::getCurrentWorkingDirectory();
    return cwd.empty() ? File (String ("/")) : File (textOf (cwd));
}

bool File::isAbsolutePath() const
{
    const auto p = bytesOf (path);
    return !p.empty() && p[0] == '/';
}

String File::getPathWithTrailingSeparator() const
{
    const auto p = bytesOf (path);
    if (!p.empty() && p.back() == '/')
        return path;
    std::string withSeparator (p);
    withSeparator += '/';
    return textOf (withSeparator);
}

File File::getChildFile (const String& relativePath) const
{
    auto relative = bytesOf (relativePath);
    if (!relative.empty() && relative[0] == '/')
        return File (relativePath);

    // Only leading "./" and "../" steps are taken here; later ones stay in the text.
    std::string_view base = bytesOf (path);
    while (!relative.empty() && relative[0] == '.')
    {
        if (relative.size() >= 2 && relative[1] == '.' && (relative.size() == 2 || relative[2] == '/'))
        {
            const auto slash = base.find_last_of ('/');
            if (slash != std::string_view::npos)
                base = base.substr (0, slash);
            relative.remove_prefix (relative.size() == 2 ? 2 : 3);
        }
        else if (relative.size() >= 2 && relative[1] == '/')
            relative.remove_prefix (2);
        else
            break;
    }

    std::string joined (base);
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined.append (relative);
    return File (textOf (joined));
}

File File::getParentDirectory() const
{
    const auto p = bytesOf (path);
    const auto slash = p.find_last_of ('/');
    if (slash == std::string_view::npos)
        return *this;
    if (slash == 0)
        return File (String ("/"));
    return File (textOf (p.substr (0, slash)));
}

String File::getFileName (bool withExtension) const
{
    if (path.isNull())
        return String ("<null>");
    const auto p = bytesOf (path);
    const auto separator = lastSeparator (p);
    auto name = separator == std::string_view::npos ? p : p.substr (separator + 1);
    if (!withExtension)
    {
        const auto dot = name.find_last_of ('.');
        if (dot != std::string_view::npos && dot > 0)
            name = name.substr (0, dot);
    }
    return textOf (name);
}

String File::getFileExtension (bool withDot) const
{
    const auto p = bytesOf (path);
    const auto dot = p.find_last_of ('.');
    const auto separator = lastSeparator (p);
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return String ("");
    return textOf (p.substr (withDot ? dot : dot + 1));
}

std::uint32_t File::getAttributes() const
{
    return FileSystem::getAttributes (std::string (bytesOf (path)));
}

bool File::exists() const
{
    return !path.isEmpty() && getAttributes() != FileSystem::invalidAttributes;
}

bool File::existsAsDirectory() const
{
    return exists() && FileSystem::isDirectoryMode (getAttributes());
}

bool File::existsAsFile() const
{
    if (path.isEmpty())
        return false;
    const auto attributes = getAttributes();
    return attributes != FileSystem::invalidAttributes && !FileSystem::isDirectoryMode (attributes);
}

bool File::isHidden() const
{
    if (!exists())
        return false;
    const auto p = bytesOf (path);
    const auto slash = p.find_last_of ('/');
    return slash != std::string_view::npos && slash + 1 < p.size() && p[slash + 1] == '.';
}

std::int64_t File::getSize() const
{
    return path.isEmpty() ? 0 : FileSystem::getSize (std::string (bytesOf (path)));
}

namespace
{
// A null path equals nothing, not even itself, so it is caught here or it would recurse forever.
Result createParentDirectory (const File& file)
{
    const File parent = file.getParentDirectory();
    if (file.getPath().isNull() || parent == file)
        return Result (false, "Cannot create parent directory");

    const Result made = parent.createDirectory();
    if (!made.success)
        return Result (false, made.message, made.code);
    return made;
}
} // namespace

Result File::create() const
{
    if (exists())
        return Result (true, "File already exists");

    const Result made = createParentDirectory (*this);
    if (!made.success)
        return made;

    const FileOutputStream stream (*this, 8);
    return stream.getStatus();
}

Result File::createDirectory() const
{
    if (existsAsDirectory())
        return Result (true, "Directory already exists");

    const Result made = createParentDirectory (*this);
    if (!made.success)
        return made;

    return createSingleDirectory();
}

Result File::createSingleDirectory() const
{
    if (FileSystem::createSingleDirectory (std::string (bytesOf (path))))
        return Result (true, "OK");
    return getLastSystemErrorResult();
}

Result File::deleteFile() const
{
    const std::string target (bytesOf (path));
    if (FileSystem::isMissing (target))
        return Result (true, "OK");
    if (FileSystem::removeEntry (target))
        return Result (true, String());
    return getLastSystemErrorResult();
}

DirectoryIterator File::getDirectoryIterator() const
{
    return DirectoryIterator (existsAsDirectory() ? *this : getParentDirectory());
}

Result File::getLastSystemErrorResult()
{
    const int error = errno;
    if (error == 0)
        return Result (true, "OK");
    return Result (false, String (FileSystem::describeError (error).c_str()));
}

std::FILE* File::writeToTemporaryFile (const void* bytes, std::int64_t length)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return nullptr;

    // The flush is checked: bytes still buffered by stdio can fail after fwrite accepted them.
    if ((length > 0 && std::fwrite (bytes, 1, (size_t)length, file) != (size_t)length) || std::fflush (file) != 0 ||
        std::fseek (file, 0, SEEK_SET) != 0)
    {
        std::fclose (file);
        return nullptr;
    }
    return file;
}

int File::CaseInsensitiveTypeAndNameComparator::compare (const File& a, const File& b) const
{
    if (a.existsAsFile() && b.existsAsDirectory())
        return 1;
    if (b.existsAsFile() && a.existsAsDirectory())
        return -1;
    const int order = a.getFileName().compareIgnoreCase (b.getFileName());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool File::CaseInsensitiveTypeAndNameComparator::equals (const File& a, const File& b) const
{
    if ((a.existsAsFile() && b.existsAsDirectory()) || (b.existsAsFile() && a.existsAsDirectory()))
        return false;
    return a.getFileName().equalsIgnoreCase (b.getFileName());
}
} // namespace Vantor

/*
 * Replaces a file's content in one step: bytes go to a temporary file beside the target, and
 * commit() puts that file in the target's place. The constructor settles the real target and opens
 * the temporary file, and the write calls pass through to the inner stream. The first failure is
 * kept and makes commit() refuse. Without a successful commit the temporary file is removed and
 * the target stays as it was.
 */
#include "core/AtomicFileOutputStream.h"

#include "core/platform/FileHandle.h"
#include "core/platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantor
{
namespace
{
// The name keeps the target's folder, so the final replacement stays within one directory. A path
// without a slash also works: npos + 1 wraps to 0, giving an empty folder and the whole path as
// the name.
std::string makeTemporaryName (const std::string& targetPath)
{
    static std::atomic<unsigned> counter{0};
    static thread_local std::minstd_rand random (std::random_device{}());
    const auto slash = targetPath.find_last_of ('/');
    const std::string folder = targetPath.substr (0, slash + 1);
    const std::string name = targetPath.substr (slash + 1);
    return folder + "." + name + "." + std::to_string (::getpid()) + "-" + std::to_string (counter++) + "-" +
           std::to_string (random() % 1000000) + ".tmp";
}
} // namespace

AtomicFileOutputStream::AtomicFileOutputStream (const File& file, std::int64_t bufferSize) : target (file)
{
    const char* targetPath = target.getPath().toUTF8();
    if (target.getPath().isEmpty() || target.existsAsDirectory())
    {
        fail (Result (false, target.getPath().isEmpty() ? "No file to replace" : "Cannot replace a directory"));
        return;
    }

    // A link is followed, so the file it names is replaced and the link stays.
    std::string path (targetPath);
    // realpath gives null for a file that does not exist yet, and the path then stays as given.
    // Its buffer comes from malloc, hence the free.
    if (char* resolved = ::realpath (targetPath, nullptr); resolved != nullptr)
    {
        path = resolved;
        std::free (resolved);
        target = File (String::fromBytes (path.data(), 0, (std::int64_t)path.size()));
    }

    struct stat info;
    const bool replacing = ::stat (path.c_str(), &info) == 0;
    // The mask keeps the permission bits and drops the file type held in the same field.
    const unsigned permissions = replacing ? (unsigned)(info.st_mode & 07777) : 0666u;

    // A name of our own, created exclusively, so no other file is ever written through it.
    FileHandle created;
    std::string temporaryPath;
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        temporaryPath = makeTemporaryName (path);
        if (created.createExclusive (temporaryPath, permissions))
            break;
        // Only a name clash is worth another attempt. errno has to be read before any other call
        // can change it.
        if (errno != EEXIST)
        {
            fail (File::getLastSystemErrorResult());
            return;
        }
        // Cleared after each clash, so an empty name after the loop means all 16 attempts failed.
        temporaryPath.clear();
    }
    if (temporaryPath.empty())
    {
        fail (Result (false, "Cannot create a temporary file"));
        return;
    }
    if (replacing)
        created.setPermissions (permissions); // the umask must not loosen or tighten the result
    created.close();

    temporary = File (String::fromBytes (temporaryPath.data(), 0, (std::int64_t)temporaryPath.size()));
    stream = std::make_unique<FileOutputStream> (temporary, bufferSize);
    if (!stream->getStatus().success)
        fail (stream->getStatus());
}

AtomicFileOutputStream::~AtomicFileOutputStream()
{
    if (!finished)
        discard();
}

void AtomicFileOutputStream::fail (const Result& failure)
{
    // Later errors often follow from the first, so only the first one is kept for the caller.
    if (!failed)
        status = failure;
    failed = true;
}

void AtomicFileOutputStream::discard()
{
    // The stream is destroyed before its file is removed. The path is still null when the
    // constructor failed before creating one.
    stream.reset();
    if (!temporary.getPath().isNull())
        FileSystem::removeEntry (temporary.getPath().toUTF8());
    finished = true;
}

bool AtomicFileOutputStream::write (const char* text)
{
    return writeText (String (text));
}

bool AtomicFileOutputStream::write (const void* data, std::int64_t numBytes)
{
    if (stream == nullptr || finished)
        return false;
    if (stream->write (data, numBytes))
        return true;
    // The inner stream can refuse a write while its own status still reads success, so a generic
    // failure is recorded instead.
    fail (stream->getStatus().success ? Result (false, "Write failed") : stream->getStatus());
    return false;
}

void AtomicFileOutputStream::flush()
{
    if (stream == nullptr || finished)
        return;
    stream->flush();
    if (!stream->getStatus().success)
        fail (stream->getStatus());
}

std::int64_t AtomicFileOutputStream::getPosition()
{
    return stream == nullptr ? 0 : stream->getPosition();
}

bool AtomicFileOutputStream::setPosition (std::int64_t newPosition)
{
    if (stream == nullptr || finished)
        return false;
    return stream->setPosition (newPosition);
}

Result AtomicFileOutputStream::commit()
{
    // A second call never replaces again: it repeats the earlier failure or, after a success,
    // answers false.
    if (finished)
        return failed ? status : Result (false, "Already committed");

    if (stream != nullptr)
    {
        // Closed before the replacement, so an error in writing out the last bytes shows while the
        // old file is still in place.
        stream->close();
        if (!stream->getStatus().success)
            fail (stream->getStatus());
    }

    if (failed)
    {
        discard();
        return status;
    }

    if (!FileSystem::replaceEntry (temporary.getPath().toUTF8(), target.getPath().toUTF8()))
    {
        // The system error is taken before discard, whose own file removal could overwrite it.
        fail (File::getLastSystemErrorResult());
        discard();
        return status;
    }

    stream.reset();
    // Keeps the destructor from discarding after a successful replacement.
    finished = true;
    return Result (true, "OK");
}
} // namespace Vantor

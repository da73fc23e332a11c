/*
 * Uses an exclusive file lock to decide which start of a program stays running, and passes the
 * command lines of later starts to it over a Unix stream socket. claim tries the lock first; the
 * winner listens and runs serve on a thread of its own, the others send. A message is a four-byte
 * length in the machine's byte order, then that many bytes of text. The destructor wakes and joins
 * the thread before it closes the descriptors that serve uses, and gives up the lock last.
 */
#include "standalone/SingleInstanceChannel.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
std::string fileStem (const std::string& programName)
{
    // The program name becomes a file name: nothing of it may leave the folder.
    std::string stem;
    // "my-app 2" becomes "my_app_2". Names that differ only in replaced characters share one lock
    // and socket.
    for (unsigned char c : programName)
        stem += std::isalnum (c) != 0 ? (char)c : '_';
    return stem.empty() ? std::string ("program") : stem;
}

bool privateFolder (const std::string& path, bool create)
{
    // The result is ignored on purpose: mkdir fails when the folder already exists, and the test
    // below judges old and new folders alike.
    if (create)
        ::mkdir (path.c_str(), 0700);
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link fails S_ISDIR. Mode 0700 passes; 0750
    // leaves 0050 under the mask and is refused.
    return ::lstat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0077) == 0;
}

bool socketAddress (const std::string& path, sockaddr_un& address)
{
    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;
    // An equal length is refused too, because the last byte must stay the zero that memset wrote.
    if (path.size() >= sizeof (address.sun_path))
        return false;
    std::memcpy (address.sun_path, path.c_str(), path.size());
    return true;
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL turns a peer that has gone into an error return; otherwise SIGPIPE could
        // end the process. send may take only part of the data, hence the loop.
        const auto written = ::send (fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= (size_t)written;
    }
    return true;
}
} // namespace

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (listener.joinable())
    {
        // serve waits in poll without a time limit, so only this byte gets it to return for the
        // join.
        const char wake = 1;
        [[maybe_unused]] auto ignored = ::write (wakeFds[1], &wake, 1);
        listener.join();
    }
    for (int fd : {listenFd, wakeFds[0], wakeFds[1]})
        if (fd >= 0)
            ::close (fd);
    // Done while the lock is still held: no successor can have bound its own socket at this path
    // yet.
    if (role == Role::primary)
        ::unlink (socketFile.c_str());
    if (lockFd >= 0)
        ::close (lockFd); // releases the lock
}

std::string SingleInstanceChannel::runtimeFolder()
{
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        if (privateFolder (runtime, false))
            return runtime;
    const std::string fallback = "/tmp/vantor-" + std::to_string (::getuid());
    return privateFolder (fallback, true) ? fallback : std::string();
}

SingleInstanceChannel::Role SingleInstanceChannel::claim (const std::string& programName,
                                                          const std::string& commandLine, Receiver receiver,
                                                          int timeoutMs)
{
    const auto folder = runtimeFolder();
    if (folder.empty() || role == Role::primary)
        return role;
    const auto stem = folder + "/" + fileStem (programName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    // The body runs at least once, even with a timeout of 0. Each round tries the lock before
    // sending, which is how this process takes over when the holder ends.
    do
    {
        if (tryLock (stem + ".lock"))
        {
            // Set before the thread starts, so serve can read it without a mutex.
            onMessage = std::move (receiver);
            role = listen (stem + ".socket") ? Role::primary : Role::unavailable;
            if (role == Role::primary)
                listener = std::thread ([this] { serve(); });
            return role;
        }
        // The running instance may still be starting: it has the lock but does not listen yet.
        if (send (stem + ".socket", commandLine))
            return role = Role::handedOver;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    } while (std::chrono::steady_clock::now() < deadline);
    return role = Role::unavailable;
}

bool SingleInstanceChannel::tryLock (const std::string& lockPath)
{
    // The descriptor is kept between rounds, and LOCK_NB makes flock return at once so that claim
    // can go on to send.
    if (lockFd < 0)
        lockFd = ::open (lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return lockFd >= 0 && ::flock (lockFd, LOCK_EX | LOCK_NB) == 0;
}

bool SingleInstanceChannel::listen (const std::string& socketPath)
{
    sockaddr_un address;
    if (!socketAddress (socketPath, address) || ::pipe2 (wakeFds, O_CLOEXEC) != 0)
        return false;
    // Holding the lock makes any socket file a leftover of an instance that has ended.
    ::unlink (socketPath.c_str());
    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0 || ::bind (listenFd, (const sockaddr*)&address, sizeof (address)) != 0 ||
        ::listen (listenFd, 8) != 0)
        return false;
    socketFile = socketPath;
    return true;
}

bool SingleInstanceChannel::send (const std::string& socketPath, const std::string& message)
{
    sockaddr_un address;
    if (!socketAddress (socketPath, address))
        return false;
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = ::connect (fd, (const sockaddr*)&address, sizeof (address)) == 0;
    if (sent)
    {
        // Cut to the limit that serve enforces: of 70000 bytes, 65536 are sent and 4464 dropped.
        const auto text = message.substr (0, maximumMessageBytes);
        const std::uint32_t size = (std::uint32_t)text.size();
        sent = writeAll (fd, (const char*)&size, sizeof (size)) && writeAll (fd, text.data(), text.size());
    }
    ::close (fd);
    return sent;
}

void SingleInstanceChannel::serve()
{
    for (;;)
    {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
        if (::poll (fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before the listening socket, so shutdown wins over a waiting client.
        if (fds[1].revents != 0)
            return;
        const int client = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Only this user can reach the socket, but a peer may still stall or lie about the length.
        timeval timeout{1, 0};
        ::setsockopt (client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof (timeout));
        // MSG_WAITALL gathers a message that arrives in pieces; a timeout or early close gives a
        // short count and the message is discarded. The length is checked before resize, which
        // bounds the allocation. Length 0 is a valid, empty command line.
        std::uint32_t size = 0;
        std::string text;
        bool whole =
            ::recv (client, &size, sizeof (size), MSG_WAITALL) == (ssize_t)sizeof (size) && size <= maximumMessageBytes;
        if (whole)
        {
            text.resize (size);
            whole = size == 0 || ::recv (client, text.data(), size, MSG_WAITALL) == (ssize_t)size;
        }
        ::close (client);
        if (whole && onMessage)
            onMessage (text);
    }
}

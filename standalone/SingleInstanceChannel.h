#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// One running instance per user and program name, and the way a second start hands its command
// line to it. JUCE's own instance handling on Linux only refuses the second start: its broadcast
// of the command line is empty there.
//
// The first instance holds an exclusive flock on "<name>.lock" and listens on the Unix socket
// "<name>.socket", both in the user's private runtime folder ($XDG_RUNTIME_DIR, else
// /tmp/vantor-<uid>, mode 0700). A later start fails to take the lock, connects, writes its
// command line and is told to end. A lock left by a dead instance is gone with its process; its
// socket file is replaced by the next instance.
//
// Threads: claim on the message thread; received command lines are handed to the callback on the
// listening thread (the application posts them to the message thread). The destructor joins it.
class SingleInstanceChannel
{
public:
    // Longest command line that is passed on; the rest is dropped.
    static constexpr size_t maximumMessageBytes = 64 * 1024;

    using Receiver = std::function<void (const std::string& commandLine)>;

    SingleInstanceChannel() = default;
    ~SingleInstanceChannel();

    SingleInstanceChannel (const SingleInstanceChannel&) = delete;
    SingleInstanceChannel& operator= (const SingleInstanceChannel&) = delete;

    enum class Role
    {
        primary,    // this process is the running instance and listens
        handedOver, // another instance runs and has the command line
        unavailable // neither: no private folder, or the running one never answered
    };

    // Becomes the running instance, or hands the command line to the one that runs. A running
    // instance that is still starting is given up to timeoutMs to listen; if it ends meanwhile,
    // this process takes its place.
    Role claim (const std::string& programName, const std::string& commandLine, Receiver receiver,
                int timeoutMs = 3000);

    Role getRole() const noexcept { return role; }

    // The private folder the lock and socket live in (created 0700 when missing); empty on failure.
    static std::string runtimeFolder();

private:
    bool tryLock (const std::string& lockPath);
    bool listen (const std::string& socketPath);
    static bool send (const std::string& socketPath, const std::string& message);
    void serve();

    Role role = Role::unavailable;
    int lockFd = -1;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    std::string socketFile;
    Receiver onMessage;
    std::thread listener;
};

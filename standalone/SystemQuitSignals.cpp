/*
 * A self-pipe carries SIGTERM and SIGHUP from the handler to JUCE's event loop, where the callback
 * runs outside signal context. The constructor opens the pipe and registers its reader before
 * installing the handlers, and the destructor undoes this starting with the handlers.
 */
#include "standalone/SystemQuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int quitPipe[2] = {-1, -1};
struct sigaction previousTerm
{
}, previousHup{};

void requestQuit (int)
{
    const char byte = 1;
    [[maybe_unused]] auto ignored = ::write (quitPipe[1], &byte, 1);
}
} // namespace

SystemQuitSignals::SystemQuitSignals (std::function<void()> onQuitRequested) : onQuit (std::move (onQuitRequested))
{
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the drain loop below
    // ends once the pipe is empty.
    if (::pipe2 (quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    juce::LinuxEventLoop::registerFdCallback (quitPipe[0],
                                              [this] (int fd)
                                              {
                                                  char bytes[16];
                                                  // Signals that pile up before this runs are drained
                                                  // together and cause one call.
                                                  while (::read (fd, bytes, sizeof (bytes)) > 0)
                                                  {
                                                  }
                                                  if (onQuit)
                                                      onQuit();
                                              });
    struct sigaction action
    {
    };
    action.sa_handler = requestQuit;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, &previousTerm);
    ::sigaction (SIGHUP, &action, &previousHup);
}

SystemQuitSignals::~SystemQuitSignals()
{
    if (quitPipe[0] < 0)
        return;
    ::sigaction (SIGTERM, &previousTerm, nullptr);
    ::sigaction (SIGHUP, &previousHup, nullptr);
    // The old handlers are back by now, so no new signal writes to a descriptor about to be
    // closed.
    juce::LinuxEventLoop::unregisterFdCallback (quitPipe[0]);
    ::close (quitPipe[0]);
    ::close (quitPipe[1]);
    quitPipe[0] = quitPipe[1] = -1;
}

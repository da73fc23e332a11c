#pragma once

#include <functional>

// Turns the system's quit requests on Linux (SIGTERM at log-out or from a service manager, SIGHUP
// when the terminal goes away) into a call on the message thread, so that the program quits the
// way a close request does instead of ending without storing its state.
//
// The handler only writes one byte into a pipe (async-signal-safe); JUCE's event loop reads it on
// the message thread. One instance at a time; construct and destroy on the message thread.
class SystemQuitSignals
{
public:
    explicit SystemQuitSignals (std::function<void()> onQuitRequested);
    ~SystemQuitSignals();

    SystemQuitSignals (const SystemQuitSignals&) = delete;
    SystemQuitSignals& operator= (const SystemQuitSignals&) = delete;

private:
    std::function<void()> onQuit;
};

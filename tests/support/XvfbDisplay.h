#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VantorTest
{
// Makes sure the process has an X display: with DISPLAY unset (CI as root, no desktop) it starts a
// private Xvfb that picks a free display number itself (-displayfd), points DISPLAY at it and ends
// it when the process exits. Call it before JUCE opens its first window. On either display it interns
// the window-manager atoms.
// A fresh server with no window manager has none of the window-manager atoms, and JUCE looks those
// up only-if-exists and then uses them unchecked in places (BadAtom ends the process). Interning them
// from a connection that stays open keeps them for the server's life.
inline void internWindowManagerAtoms()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;
    using OpenDisplay = void* (*)(const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using Flush = int (*) (void*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    auto flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));
    if (openDisplay == nullptr || internAtom == nullptr || flush == nullptr)
        return;
    void* display = openDisplay (nullptr); // kept open on purpose
    if (display == nullptr)
        return;
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_TAKE_FOCUS",
                           "WM_DELETE_WINDOW",
                           "WM_CHANGE_STATE",
                           "WM_STATE",
                           "_NET_WM_PING",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_COMBO",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_HIDDEN",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_FULLSCREEN",
                           "_NET_FRAME_EXTENTS",
                           "_NET_WORKAREA",
                           "_NET_WM_ALLOWED_ACTIONS",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_ICON",
                           "_NET_WM_PID",
                           "_NET_WM_NAME",
                           "_NET_ACTIVE_WINDOW",
                           "_XEMBED",
                           "_XEMBED_INFO",
                           "XdndAware",
                           "UTF8_STRING",
                           "CLIPBOARD",
                           "TARGETS"};
    for (const char* name : names)
        internAtom (display, name, 0);
    flush (display);
}

// Hosts keep an X error handler of their own: two JUCE copies in one process (host and plug-in) swap
// the process-wide handler as their windowing starts and stops, which can leave Xlib's default one,
// which ends the process on the first harmless error.
inline void installLenientXErrorHandler()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
        setHandler ([] (void*, void*) { return 0; });
}

// screen: the private server's width x height x depth.
inline bool ensureDisplay (const char* screen = "1280x1024x24")
{
    static pid_t server = 0;
    if (const char* display = std::getenv ("DISPLAY"); display != nullptr && *display != 0)
    {
        // A display given from outside (xvfb-run) may have no window manager either.
        static const bool interned = (internWindowManagerAtoms(), true);
        return interned;
    }

    int fds[2];
    if (pipe (fds) != 0)
        return false;
    server = fork();
    if (server < 0)
        return false;
    if (server == 0)
    {
        close (fds[0]);
        // Dies with the test process, and keeps its chatter out of the test's output.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (const int devNull = open ("/dev/null", O_WRONLY); devNull >= 0)
        {
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
            close (devNull);
        }
        const std::string fd = std::to_string (fds[1]);
        execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                (char*)nullptr);
        _exit (127);
    }
    close (fds[1]);
    std::string number;
    char c = 0;
    while (read (fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close (fds[0]);
    if (number.empty())
        return false;
    setenv ("DISPLAY", (":" + number).c_str(), 1);
    internWindowManagerAtoms();
    std::atexit (
        []
        {
            if (server > 0)
            {
                kill (server, SIGTERM);
                waitpid (server, nullptr, 0);
            }
        });
    return true;
}
} // namespace VantorTest

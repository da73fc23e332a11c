#pragma once

#include <csignal>
#include <cstdint>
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
// True once this process stands in for the settings manager (not where a desktop's own one runs).
inline bool& standsInForDesktopSettings()
{
    static bool standsIn = false;
    return standsIn;
}

// Without a settings manager, JUCE asks a gsettings child process for the theme and the scale. A child
// forked from a many-threaded process under a sanitizer can hang on the sanitizer's allocator lock
// before its exec, and outlive the test; the two settings from here keep JUCE from forking.
inline void ownDesktopSettings (void* x11, void* display)
{
    using Window = unsigned long;
    using Atom = unsigned long;
    using DefaultRoot = Window (*) (void*);
    using CreateWindow =
        Window (*) (void*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long);
    using InternAtom = Atom (*) (void*, const char*, int);
    using GetOwner = Window (*) (void*, Atom);
    using SetOwner = int (*) (void*, Atom, Window, unsigned long);
    using ChangeProperty = int (*) (void*, Window, Atom, Atom, int, int, const unsigned char*, int);
    auto defaultRoot = reinterpret_cast<DefaultRoot> (dlsym (x11, "XDefaultRootWindow"));
    auto createWindow = reinterpret_cast<CreateWindow> (dlsym (x11, "XCreateSimpleWindow"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    auto getOwner = reinterpret_cast<GetOwner> (dlsym (x11, "XGetSelectionOwner"));
    auto setOwner = reinterpret_cast<SetOwner> (dlsym (x11, "XSetSelectionOwner"));
    auto changeProperty = reinterpret_cast<ChangeProperty> (dlsym (x11, "XChangeProperty"));
    if (defaultRoot == nullptr || createWindow == nullptr || internAtom == nullptr || getOwner == nullptr ||
        setOwner == nullptr || changeProperty == nullptr)
        return;
    const Atom selection = internAtom (display, "_XSETTINGS_S0", 0);
    if (getOwner (display, selection) != 0)
        return; // a desktop's own manager
    const Atom settings = internAtom (display, "_XSETTINGS_SETTINGS", 0);

    // The settings in the host's byte order: a light theme and a scale of 1, what gsettings answers
    // on a machine without a desktop.
    std::string data;
    const auto card16 = [&] (std::uint16_t v) { data.append (reinterpret_cast<const char*> (&v), 2); };
    const auto card32 = [&] (std::uint32_t v) { data.append (reinterpret_cast<const char*> (&v), 4); };
    const auto padded = [&] (const std::string& text) { data += text + std::string ((4 - text.size() % 4) % 4, '\0'); };
    const std::uint16_t one = 1;
    data += *reinterpret_cast<const char*> (&one) == 1 ? '\0' : '\1'; // LSBFirst, MSBFirst
    data.append (3, '\0');
    card32 (1); // serial
    card32 (2); // settings
    const auto header = [&] (char type, const std::string& text)
    {
        data += type;
        data += '\0';
        card16 ((std::uint16_t)text.size());
        padded (text);
        card32 (1); // the setting's serial
    };
    header (1, "Net/ThemeName");
    const std::string theme = "Adwaita";
    card32 ((std::uint32_t)theme.size());
    padded (theme);
    header (0, "Gdk/WindowScalingFactor");
    card32 (1);

    const Window root = defaultRoot (display);
    const Window window = createWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
    changeProperty (display, window, settings, settings, 8, 0 /* PropModeReplace */,
                    reinterpret_cast<const unsigned char*> (data.data()), (int)data.size());
    setOwner (display, selection, window, 0 /* CurrentTime */);
    standsInForDesktopSettings() = getOwner (display, selection) == window;
}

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
    ownDesktopSettings (x11, display);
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

// Makes sure the process has an X display: with DISPLAY unset (CI as root, no desktop) it starts a
// private Xvfb that picks a free display number itself (-displayfd), points DISPLAY at it and ends
// it when the process exits. Call it before JUCE opens its first window. On either display it interns
// the window-manager atoms, and where no desktop settings manager runs it stands in for one.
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
    // Nothing between the fork and the exec allocates.
    const std::string fd = std::to_string (fds[1]);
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

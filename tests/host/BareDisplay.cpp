// A display without a window manager (Xvfb in CI) lacks the atoms a window
// manager defines, and JUCE's windows then set properties that name atom 0,
// which X answers with an error that ends the program. A real desktop has
// these atoms; here they are defined before JUCE opens the display, on a
// connection kept open so that the server does not reset and forget them.
#include "tests/host/BareDisplay.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kWindowManagerAtoms[] = {
    "WM_PROTOCOLS",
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
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_RESIZE",
    "_NET_WM_ACTION_FULLSCREEN",
    "_NET_WM_ACTION_MINIMIZE",
    "_NET_WM_ACTION_CLOSE",
    "_MOTIF_WM_HINTS",
};

struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            return;
        if (Display* display = XOpenDisplay(nullptr)) // kept open until the program ends
        {
            for (const char* atom : kWindowManagerAtoms)
                XInternAtom(display, atom, False);
            XSync(display, False);
        }
    }
};

const WindowManagerAtoms windowManagerAtoms;

std::atomic<int> errorsSeen { 0 };

int keepGoing(Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    std::fprintf(stderr, "[ X ERROR  ] %s (request %d, resource 0x%lx)\n", text, event->request_code,
                 static_cast<unsigned long>(event->resourceid));
    ++errorsSeen;
    return 0;
}

} // namespace

namespace qm::test {

void keepRunningOnXErrors() { XSetErrorHandler(keepGoing); }
int xErrorsSeen() { return errorsSeen.load(); }

} // namespace qm::test

/*
 * Puts an X error handler in front of the previous one that swallows errors about one watched
 * window and turns them into a flag to poll. The id and the flag are atomic because errors can
 * arrive on other threads.
 */
#include "Platform/UIKit/X11WindowWatch.h"

#include <X11/Xlib.h>

#include <atomic>

namespace uikit
{
namespace x11windowwatch
{
namespace
{
XErrorHandler g_Previous = nullptr;
bool g_Installed = false;
std::atomic<unsigned long> g_Window{0};
std::atomic<bool> g_Lost{false};

int OnXError(Display* display, XErrorEvent* error)
{
    const unsigned long window = g_Window.load();
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable))
    {
        g_Lost = true;
        return 0;
    }
    return g_Previous != nullptr ? g_Previous(display, error) : 0;
}
}  // namespace

void Install()
{
    // A second installation would record OnXError as its own predecessor, and passing an error on
    // would then recurse without end.
    if (g_Installed)
        return;
    g_Previous = XSetErrorHandler(&OnXError);
    g_Installed = true;
}

void Watch(unsigned long window)
{
    // Cleared before the new id is stored, so that a loss reported for the new window is not wiped
    // out.
    g_Lost = false;
    g_Window = window;
}

bool WindowLost() { return g_Lost.load(); }

void Stop()
{
    if (!g_Installed)
        return;
    XSetErrorHandler(g_Previous);
    g_Previous = nullptr;
    g_Installed = false;
    g_Window = 0;
    g_Lost = false;
}
}  // namespace x11windowwatch
}  // namespace uikit

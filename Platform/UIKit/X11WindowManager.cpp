/*
 * Decides whether a full-screen request would be carried out, using the handshake window managers
 * leave in root window properties. The root names a check window, that window must name itself,
 * and only then is the root's list of supported atoms searched for the full-screen state. Nothing
 * is remembered between calls, so each one sees a window manager that started or quit meanwhile.
 */
#include "Platform/UIKit/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace uikit
{
namespace x11windowmanager
{
namespace
{
// The window named by a window property, or 0.
::Window WindowProperty(Display* display, ::Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    // Xlib hands format 32 items over as longs, whatever the width of a long, so the data can be
    // read through a ::Window pointer.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        named = *reinterpret_cast<::Window*>(data);
    // Xlib can allocate a block even when the property has another type or no items, so freeing
    // depends on the pointer alone.
    if (data != nullptr)
        XFree(data);
    return named;
}

// XQueryTree lists direct children only, so a window nested deeper counts as missing.
bool IsChildOfRoot(Display* display, ::Window root, ::Window window)
{
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = children[i] == window;
    if (children != nullptr)
        XFree(children);
    return found;
}

bool ListsAtom(Display* display, ::Window window, Atom property, Atom wanted)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length is in 32-bit units: up to 4096 atoms are searched, and one listed after those is
    // not found.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr)
    {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    if (data != nullptr)
        XFree(data);
    return found;
}
}  // namespace

bool SupportsFullScreen(void* connection)
{
    Display* display = static_cast<Display*>(connection);
    if (display == nullptr)
        return false;
    // True asks only for atoms that exist already. None means that no client has named the atom on
    // this server, so there is no property to read.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullScreen == None)
        return false;
    const ::Window root = DefaultRootWindow(display);
    const ::Window manager = WindowProperty(display, root, check);
    // A window manager that has quit may leave the root's property behind: its window is gone then.
    // Looked for among the root's children first, so that reading it cannot fail on a lost window.
    if (manager == 0 || !IsChildOfRoot(display, root, manager) || WindowProperty(display, manager, check) != manager)
        return false;
    return ListsAtom(display, root, supported, fullScreen);
}
}  // namespace x11windowmanager
}  // namespace uikit

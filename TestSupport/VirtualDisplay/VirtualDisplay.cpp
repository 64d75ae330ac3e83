/*
 * Starts an Xvfb server for a test, connects to it as an X client and plays the user by sending
 * pointer and key events to a program's window. The constructor goes on only while each step
 * succeeds, and a display that did not come up has no connection, which the other methods answer
 * with 0 or false. A test usually waits for a titled window first and passes its id to the rest.
 */
#include "TestSupport/VirtualDisplay/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "TestSupport/WaitFor.h"

namespace testsupport {

namespace {
const char* const kServer = "/usr/bin/Xvfb";

// The display number the server writes on its first line of standard output (-displayfd 1).
std::string DisplayNumberIn(const std::string& output)
{
    // Only a line made wholly of digits counts, so messages among the output are passed over: "99"
    // is taken, "error 99" is not.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            return line;
    return std::string();
}

Display* AsDisplay(void* connection) { return static_cast<Display*>(connection); }

// The first child of the root window that carries a title (WM_NAME); 0 when none does.
Window TitledTopLevelWindow(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Xlib allocates the child list and each title, and both are given back with XFree. The
    // children come in stacking order, lowest first, so of several titled windows the lowest is
    // found.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// A pointer event at the window point, as the server would send it for the pointer there.
bool SendPointerEvent(Display* display, Window window, int type, int x, int y)
{
    XEvent event = {};
    event.type = type;
    if (type == MotionNotify) {
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(display);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.same_screen = True;
    } else {
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        // The state tells which buttons were down just before the event: none for a press, the
        // first button for its release.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
    }
    const long mask = type == MotionNotify ? PointerMotionMask : type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    // The event goes to clients that selected this mask on the window or, failing that, on an
    // ancestor. A true result says that the request could be made, not that a program handled the
    // event.
    const bool sent = XSendEvent(display, window, True, mask, &event) != 0;
    // Sends the request off and waits until the server has processed it, so events of successive
    // calls keep their order.
    XSync(display, False);
    return sent;
}

// A key event of the keycode, as the server would send it to the window that has the focus.
bool SendKeyEvent(Display* display, Window window, int type, unsigned keycode)
{
    XEvent event = {};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = keycode;
    event.xkey.same_screen = True;
    const bool sent = XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event) != 0;
    XSync(display, False);
    return sent;
}
}

VirtualDisplay::VirtualDisplay(const std::string& folder)
{
    if (!std::filesystem::exists(kServer))
        return;
    // With -displayfd the server picks a free display number itself, so several tests can run side
    // by side.
    m_Server = std::make_unique<StartedProgram>(
        std::vector<std::string>{kServer, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, folder,
        std::vector<std::string>{});
    if (!m_Server->Started())
        return;
    std::string number;
    // The condition stores the number as it checks it; if the wait runs out, the number is still
    // empty.
    WaitFor([&] { return !(number = DisplayNumberIn(m_Server->Output())).empty(); });
    if (number.empty())
        return;
    m_Connection = XOpenDisplay((":" + number).c_str());
    // The name is set only once the connection stands.
    if (m_Connection != nullptr)
        m_Name = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    // The connection is closed while the server still runs, because Xlib ends the process when it
    // finds its server gone.
    if (m_Connection != nullptr)
        XCloseDisplay(AsDisplay(m_Connection));
    if (m_Server)
        m_Server->Stop(SIGTERM);
}

unsigned long VirtualDisplay::WaitForTitledWindow(double timeoutSeconds)
{
    if (m_Connection == nullptr)
        return 0;
    Window found = 0;
    WaitFor([&] { return (found = TitledTopLevelWindow(AsDisplay(m_Connection))) != 0; }, timeoutSeconds);
    return found;
}

bool VirtualDisplay::DestroyWindow(unsigned long window)
{
    if (m_Connection == nullptr || window == 0)
        return false;
    // The window's program is not asked first, as it would be by a close request. The id must
    // still exist: Xlib's default handler ends the process on an X error.
    XDestroyWindow(AsDisplay(m_Connection), window);
    XSync(AsDisplay(m_Connection), False);
    return true;
}

bool VirtualDisplay::PressButton(unsigned long window, int x, int y)
{
    if (m_Connection == nullptr || window == 0)
        return false;
    // The move comes first, so the program sees the pointer at the point before the press. The
    // button stays down until ReleaseButton, which allows a drag or a long press in between.
    return SendPointerEvent(AsDisplay(m_Connection), window, MotionNotify, x, y) &&
           SendPointerEvent(AsDisplay(m_Connection), window, ButtonPress, x, y);
}

bool VirtualDisplay::ReleaseButton(unsigned long window, int x, int y)
{
    if (m_Connection == nullptr || window == 0)
        return false;
    return SendPointerEvent(AsDisplay(m_Connection), window, ButtonRelease, x, y);
}

bool VirtualDisplay::TypeKey(unsigned long window, const std::string& keyName)
{
    if (m_Connection == nullptr || window == 0)
        return false;
    Display* display = AsDisplay(m_Connection);
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    // An unknown key name, or a key the server's keyboard lacks, gives keycode 0 and so false. No
    // modifier is sent: "A" finds the same key as "a" and arrives unshifted.
    const unsigned keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    return keycode != 0 && SendKeyEvent(display, window, KeyPress, keycode) &&
           SendKeyEvent(display, window, KeyRelease, keycode);
}

bool VirtualDisplay::WindowSize(unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes = {};
    // On failure width and height keep the caller's values.
    if (m_Connection == nullptr || window == 0 || XGetWindowAttributes(AsDisplay(m_Connection), window, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

}

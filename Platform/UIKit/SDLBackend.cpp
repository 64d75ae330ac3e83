/*
 * Drives SDL2 as the program's window system and clock. Start must succeed before OpenWindow does
 * anything, and Stop closes the window and shuts SDL down; repeating either changes nothing.
 * WaitForEvents is the centre: it blocks until a deadline, then drains SDL's queue, sorting events
 * between the window cases, the X11 message check, the key translator and, failing those, the
 * touch translator, and appends the results to the caller's list. Wake pushes an event just to end
 * that wait. A window lost from outside ends in a single quit request.
 */
#include "Platform/UIKit/SDLBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/SDLKeyTranslator.h"
#include "Platform/UIKit/X11WindowManager.h"
#include "Platform/UIKit/X11WindowWatch.h"

namespace uikit
{
namespace
{
// The window a fresh start opens: at most the desktop's size.
Size FitToDesktop(Size wanted, Size desktop)
{
    if (desktop.width <= 0.0 || desktop.height <= 0.0)
        return wanted;
    // One factor serves both sides, so the shape is kept, and the 1.0 prevents enlarging. A wish
    // of 2048 x 1536 on a 1024 x 800 desktop gives min(1, 0.5, 0.52) = 0.5 and so 1024 x 768.
    const double scale = std::min({1.0, desktop.width / wanted.width, desktop.height / wanted.height});
    return Size{std::floor(wanted.width * scale), std::floor(wanted.height * scale)};
}

void AddEvent(std::vector<BackendEvent>& events, BackendEvent::Type type, Size size = Size())
{
    BackendEvent event;
    event.type = type;
    event.size = size;
    events.push_back(event);
}

void AddTouch(std::vector<BackendEvent>& events, const TouchInput& contact, double timestamp)
{
    BackendEvent event;
    event.type = BackendEvent::kTouches;
    event.timestamp = timestamp;
    event.touches.push_back(contact);
    events.push_back(event);
}
}  // namespace

SDLBackend::~SDLBackend() { Stop(); }

bool SDLBackend::Start(std::string& error)
{
    if (m_Started)
        return true;
    // EGL draws on the X11 window; under Wayland sessions the X server serves too.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // The screen sleeps as the system decides until the application's idle timer says otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Gives back what the session bus connection holds when SDL quits.
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    // The left mouse button is made a touch here; SDL's own touches from the mouse would count it twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    x11windowwatch::Install();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        // Stop would return early here, as m_Started is still false, so the watch is ended on the
        // spot.
        x11windowwatch::Stop();
        error = std::string("no display to open a window on: ") + SDL_GetError();
        return false;
    }
    m_Started = true;
    // The X server's own events: a window destroyed from outside is told by its DestroyNotify.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Text input runs only while an editor asks for it.
    SDL_StopTextInput();
    // An event number of the program's own, which Wake pushes and no translator claims.
    m_WakeEvent = SDL_RegisterEvents(1);
    SDL_DisplayMode mode;
    // Start succeeds even when SDL cannot tell the mode. A refresh rate of 0 means SDL does not
    // know it, and the default of 60 stays.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        m_DesktopSize = Size{static_cast<double>(mode.w), static_cast<double>(mode.h)};
        if (mode.refresh_rate > 0)
            m_RefreshRate = mode.refresh_rate;
    }
    return true;
}

// A window opened at this size is not shrunk again: both sides fit the desktop already, so the
// factor in OpenWindow is 1.
Size SDLBackend::GetScreenSize() const { return FitToDesktop(GetDeviceProfile().screenSize, m_DesktopSize); }

void SDLBackend::Stop()
{
    if (!m_Started)
        return;
    // The window goes before SDL_Quit, since CloseWindow still uses SDL and the X connection.
    CloseWindow();
    SDL_Quit();
    x11windowwatch::Stop();
    m_Started = false;
}

bool SDLBackend::OpenWindow(Size size, const std::string& title)
{
    // One window at a time: a second call fails until CloseWindow has cleared m_Window.
    if (!m_Started || m_Window != nullptr)
        return false;
    const Size fitted = FitToDesktop(size, m_DesktopSize);
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(fitted.width), static_cast<int>(fitted.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (m_Window == nullptr)
        return false;
    SDL_SysWMinfo info;
    // SDL reads this version to know the structure's layout, and the query fails without it.
    SDL_VERSION(&info.version);
    // EGL needs the X11 window, so one from another video driver is destroyed again and the call
    // fails with m_Window back at null.
    if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
        return false;
    }
    m_NativeWindow.x11Window = info.info.x11.window;
    m_X11Display = info.info.x11.display;
    // Left set by an earlier window, this flag would make the new one count as lost at once.
    m_WindowDestroyed = false;
    m_WindowLossTold = false;
    x11windowwatch::Watch(m_NativeWindow.x11Window);
    if (fitted != size)
    {
        // The interface learns the size the desktop allowed.
        SDL_Event resized = {};
        // Sent through SDL's own queue, so WaitForEvents reports it as kWindowResized just like a
        // resize by the user.
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = static_cast<int>(fitted.width);
        resized.window.data2 = static_cast<int>(fitted.height);
        SDL_PushEvent(&resized);
    }
    return true;
}

void SDLBackend::ResizeWindow(Size size)
{
    if (m_Window != nullptr)
        SDL_SetWindowSize(m_Window, static_cast<int>(size.width), static_cast<int>(size.height));
}

void SDLBackend::SetWindowFullScreen(bool fullScreen)
{
    if (m_Window == nullptr)
        return;
    // Where no window manager can carry it out, the window stays as it is and keeps answering.
    if (fullScreen && !x11windowmanager::SupportsFullScreen(m_X11Display))
        return;
    // Leaving full screen gets here without the window manager being asked; only entering depends
    // on it.
    SDL_SetWindowFullscreen(m_Window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SDLBackend::IsWindowFullScreen() const
{
    return m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SDLBackend::CloseWindow()
{
    if (m_Window == nullptr)
        return;
    SDL_DestroyWindow(m_Window);
    // The errors of destroying a window that is gone already arrive while they are still expected.
    if (IsWindowLost())
        XSync(static_cast<Display*>(m_X11Display), False);
    m_Window = nullptr;
    m_X11Display = nullptr;
    m_NativeWindow = NativeWindowHandle();
    // A fresh translator forgets a held button, so the next window does not begin with a mouse
    // touch under way.
    m_Touches = SDLTouchTranslator();
}

void SDLBackend::AddInputEvent(const SDL_Event& event, std::vector<BackendEvent>& events)
{
    if (m_Window == nullptr)
        return;
    int width = 0;
    int height = 0;
    // Asked for at each event, since finger positions are fractions of the window's current size.
    SDL_GetWindowSize(m_Window, &width, &height);
    TouchInput contact;
    if (m_Touches.Translate(event, Size{static_cast<double>(width), static_cast<double>(height)}, contact))
        AddTouch(events, contact, Now());
}

void SDLBackend::CancelMouseTouch(std::vector<BackendEvent>& events)
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    TouchInput contact;
    // Adds nothing when the button is not held, so losing focus without a touch leaves no trace
    // but kFocusLost.
    if (m_Touches.CancelMouse(Point{static_cast<double>(x), static_cast<double>(y)}, contact))
        AddTouch(events, contact, Now());
}

double SDLBackend::Now() const
{
    // A stepped clock begins at 0 and stands at the last time StepClockTo accepted. The wall clock
    // divides the performance counter by its frequency, which gives seconds from an arbitrary
    // start: use it for differences, not as a date.
    if (m_SteppedTime)
        return m_SteppedNow.load();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SDLBackend::StepClockTo(double now)
{
    if (m_SteppedTime && now > m_SteppedNow.load())
        m_SteppedNow.store(now);
}

void SDLBackend::Wake()
{
    if (!m_Started)
        return;
    // SDL_PushEvent may be called from any thread, which RunLoop's Post and Stop rely on. The
    // event matches no case in WaitForEvents and adds nothing to the list.
    SDL_Event event = {};
    event.type = m_WakeEvent;
    SDL_PushEvent(&event);
}

void SDLBackend::SetScreenSaverEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void SDLBackend::WaitForEvents(double deadline, std::vector<BackendEvent>& events)
{
    SDL_Event event;
    // Stays at -1, a wait without limit, when the deadline is infinite.
    int timeoutMs = -1;
    if (!std::isinf(deadline))
    {
        const double seconds = deadline - Now();
        // Rounded up, so the wait does not end just short of the deadline and turn the loop for
        // nothing: 0.0162 seconds give 17 ms, not 16. The cap of 3600 seconds holds the value at
        // 3600000 ms, well within an int.
        timeoutMs = seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0));
    }
    bool have = timeoutMs == 0 ? SDL_PollEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    // A stepped clock stands still while the wait runs: one that ran out brings it to the deadline.
    if (m_SteppedTime && !have && timeoutMs > 0)
        StepClockTo(deadline);
    // Takes what else is queued along with the event that ended the wait, so one turn sees them
    // together and in order.
    while (have)
    {
        if (event.type == SDL_QUIT)
            AddEvent(events, BackendEvent::kQuitRequested);
        else if (event.type == SDL_APP_LOWMEMORY)
            AddEvent(events, BackendEvent::kMemoryWarning);
        else if (event.type == SDL_WINDOWEVENT)
        {
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED: AddEvent(events, BackendEvent::kFocusGained); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button's release may go to another window: the touch ends here.
                CancelMouseTouch(events);
                AddEvent(events, BackendEvent::kFocusLost);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: AddEvent(events, BackendEvent::kMinimized); break;
            case SDL_WINDOWEVENT_RESTORED: AddEvent(events, BackendEvent::kRestored); break;
            case SDL_WINDOWEVENT_CLOSE: AddEvent(events, BackendEvent::kQuitRequested); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                AddEvent(events, BackendEvent::kWindowResized,
                         Size{static_cast<double>(event.window.data1), static_cast<double>(event.window.data2)});
                break;
            default: break;
            }
        }
        else if (event.type == SDL_SYSWMEVENT)
            NoteWindowSystemEvent(event);
        else if (!TranslateSDLKeyEvent(event, SDL_IsTextInputActive() == SDL_TRUE, events))
            AddInputEvent(event, events);
        have = SDL_PollEvent(&event) != 0;
    }
    // A window destroyed from outside is closed as by its close button.
    if (m_Window != nullptr && !m_WindowLossTold && IsWindowLost())
    {
        // Stays set until OpenWindow, because IsWindowLost goes on being true and would ask to
        // quit in every turn.
        m_WindowLossTold = true;
        AddEvent(events, BackendEvent::kQuitRequested);
    }
}

bool SDLBackend::IsWindowLost() const { return m_WindowDestroyed || x11windowwatch::WindowLost(); }

void SDLBackend::NoteWindowSystemEvent(const SDL_Event& event)
{
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || m_Window == nullptr)
        return;
    const XEvent& x11 = message->msg.x11.event;
    // The window is compared too, as the connection can also carry a DestroyNotify about another
    // one.
    if (x11.type == DestroyNotify && x11.xdestroywindow.window == m_NativeWindow.x11Window)
        m_WindowDestroyed = true;
}

void SDLBackend::SetWindowTitle(const std::string& title)
{
    if (m_Window != nullptr)
        SDL_SetWindowTitle(m_Window, title.c_str());
}

// Blocks until the user answers. The result is the button's index in the list, or -1 when the
// backend is not started or SDL cannot show the box.
int SDLBackend::ShowMessageBox(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons)
{
    if (!m_Started)
        return -1;
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    // A lone button is both first and last, so it takes Escape and Return alike.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        data[i].buttonid = static_cast<int>(i);
        // Borrowed, not copied: the strings must live until SDL_ShowMessageBox returns, as the
        // caller's list does.
        data[i].text = buttons[i].c_str();
        // The first button answers Escape, the last one Return.
        data[i].flags = (i == 0 ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0) |
                        (i + 1 == buttons.size() ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0);
    }
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    // Null while no window is open; the box then has no parent.
    box.window = m_Window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0)
        return -1;
    return chosen;
}

void SDLBackend::StartTextInput()
{
    if (m_Started)
        SDL_StartTextInput();
}

void SDLBackend::StopTextInput()
{
    if (m_Started)
        SDL_StopTextInput();
}

bool SDLBackend::IsTextInputActive() const { return m_Started && SDL_IsTextInputActive(); }
}  // namespace uikit

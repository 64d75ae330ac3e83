#pragma once
// What the application layer needs of the machine: the screen, one native
// window, system events (touches among them), a clock and a way to wait for
// either. Two backends
// exist: SDL2 for a real window on a display, and a headless one for tests,
// servers and CI.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
// What EGL needs to put a surface on the window (an X11 window of the
// default display); empty without a window system.
struct NativeWindowHandle
{
    unsigned long x11Window = 0;

    bool IsValid() const { return x11Window != 0; }
};

// One contact's change within a touch batch of the backend.
struct TouchInput
{
    // Which finger (or the mouse) it is; stays the same from down to up.
    int64_t source = 0;
    // Began, moved, ended or cancelled (TouchPhase).
    int phase = 0;
    // In the key window's points.
    Point location;
    // The left mouse button standing in for a finger.
    bool mouse = false;
};

// The editing keys text input reports besides the typed text.
enum EditingKey
{
    kEditingKeyReturn,
    kEditingKeyEscape,
    kEditingKeyBackspace,
};

// The keys the game itself reads, outside text input too: the back key (Escape, or a device's
// back button) and Return.
enum SystemKey
{
    kSystemKeyBack,
    kSystemKeyReturn,
};

struct BackendEvent
{
    enum Type
    {
        kFocusGained,
        kFocusLost,
        kMinimized,
        kRestored,
        // Window closed, SIGINT or SIGTERM.
        kQuitRequested,
        // The native window's new size in points is in size.
        kWindowResized,
        kMemoryWarning,
        // Contacts that changed together, in touches, at timestamp.
        kTouches,
        // While text input runs: typed text (UTF-8) in text.
        kTextInput,
        // While text input runs: the input method's composition text in text (empty when it ends).
        kTextEditing,
        // While text input runs: an editing key in key, with control held in control.
        kEditingKey,
        // A system key in systemKey went down (pressed true) or up.
        kSystemKey,
        // The mouse wheel turned over location (the key window's points) by wheel, in notches
        // (x to the right, y away from the user).
        kScrollWheel,
    };
    Type type = kQuitRequested;
    Size size;
    std::vector<TouchInput> touches;
    std::string text;
    EditingKey key = kEditingKeyReturn;
    bool control = false;
    SystemKey systemKey = kSystemKeyBack;
    bool pressed = false;
    Point location;
    Point wheel;
    // Seconds of the backend's clock.
    double timestamp = 0.0;
};

class Backend
{
public:
    virtual ~Backend() = default;

    // False with the reason when the machine cannot serve this backend.
    virtual bool Start(std::string& error) = 0;
    virtual void Stop() = 0;

    // Whether windows go to a window system (the X11 server of $DISPLAY), where
    // EGL must then make its display; false when headless.
    virtual bool HasWindowSystem() const = 0;
    // The main screen in points, its pixels per point and its refresh rate (0: as fast as asked).
    virtual Size GetScreenSize() const = 0;
    virtual double GetScreenScale() const = 0;
    virtual double GetRefreshRate() const = 0;

    // At most one native window; false where there is no window system.
    virtual bool OpenWindow(Size size, const std::string& title) = 0;
    virtual void ResizeWindow(Size size) = 0;
    // The window fills the screen, or leaves it for its size before; nothing without a window.
    virtual void SetWindowFullScreen(bool fullScreen) = 0;
    virtual bool IsWindowFullScreen() const = 0;
    virtual void CloseWindow() = 0;
    virtual NativeWindowHandle GetNativeWindow() const = 0;

    // Seconds of a monotonic clock.
    virtual double Now() const = 0;
    // Collects system events, waiting until the deadline (a time of Now()) when
    // none is ready; returns early after Wake.
    virtual void WaitForEvents(double deadline, std::vector<BackendEvent>& events) = 0;
    // Any thread: ends the current or the next wait at once.
    virtual void Wake() = 0;

    virtual void SetScreenSaverEnabled(bool enabled) = 0;

    // The native window's title.
    virtual void SetWindowTitle(const std::string& title) = 0;
    // A modal box with the buttons, waiting for the user; the index of the
    // button chosen, or -1 when no box could be shown.
    virtual int ShowMessageBox(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) = 0;
    // While started, typed text, composition text and editing keys arrive as events.
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    virtual bool IsTextInputActive() const = 0;
};
}  // namespace uikit

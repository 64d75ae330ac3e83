#pragma once
// The backend on a real display through SDL2 and its X11 video driver (also
// under Wayland sessions, through their X server): the main screen is the
// desktop's, the native window is an SDL window whose X11 handles EGL draws
// on, and window focus, minimising, resizing and closing (or SIGINT and
// SIGTERM, which SDL turns into a quit; or the window destroyed by another
// client, X11WindowWatch) become system events. Fingers of touch
// screens become touches, and so does the left mouse button while it is held,
// so that a game made for touches plays with a mouse. The back key and Return
// reach the game as system keys (SDLKeyTranslator).

#include <atomic>

#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/SDLTouchTranslator.h"

struct SDL_Window;

namespace uikit
{
class SDLBackend : public Backend
{
public:
    SDLBackend() = default;
    ~SDLBackend() override;
    SDLBackend(const SDLBackend&) = delete;
    SDLBackend& operator=(const SDLBackend&) = delete;

    bool Start(std::string& error) override;
    void Stop() override;
    bool HasWindowSystem() const override { return m_Started; }
    // The device profile's screen, made to fit the desktop: the window's first size.
    Size GetScreenSize() const override;
    double GetScreenScale() const override { return 1.0; }
    double GetRefreshRate() const override { return m_RefreshRate; }
    bool OpenWindow(Size size, const std::string& title) override;
    void ResizeWindow(Size size) override;
    // The desktop's full screen (no change of the display's mode), where a window manager can give
    // it (X11WindowManager); elsewhere the window stays as it is.
    void SetWindowFullScreen(bool fullScreen) override;
    bool IsWindowFullScreen() const override;
    void CloseWindow() override;
    NativeWindowHandle GetNativeWindow() const override { return m_NativeWindow; }
    double Now() const override;
    void WaitForEvents(double deadline, std::vector<BackendEvent>& events) override;
    void Wake() override;
    void SetScreenSaverEnabled(bool enabled) override;
    void SetWindowTitle(const std::string& title) override;
    int ShowMessageBox(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons) override;
    void StartTextInput() override;
    void StopTextInput() override;
    bool IsTextInputActive() const override;

    // A clock the program steps with its frames (StepClockTo, never back) instead of the wall
    // clock's; a wait that ends without events moves it to its deadline. Before Start.
    void SetSteppedTime(bool stepped) { m_SteppedTime = stepped; }
    void StepClockTo(double now);

private:
    void AddInputEvent(const SDL_Event& event, std::vector<BackendEvent>& events);
    void CancelMouseTouch(std::vector<BackendEvent>& events);
    void NoteWindowSystemEvent(const SDL_Event& event);
    // Destroyed from outside: told by the X server, or by its errors about the window.
    bool IsWindowLost() const;

    bool m_Started = false;
    bool m_SteppedTime = false;
    std::atomic<double> m_SteppedNow{0.0};
    SDLTouchTranslator m_Touches;
    SDL_Window* m_Window = nullptr;
    NativeWindowHandle m_NativeWindow;
    // The X connection the window is on (an X11 Display).
    void* m_X11Display = nullptr;
    bool m_WindowDestroyed = false;
    // The loss was turned into a quit request once.
    bool m_WindowLossTold = false;
    Size m_DesktopSize;
    double m_RefreshRate = 60.0;
    unsigned m_WakeEvent = 0;
};
}  // namespace uikit

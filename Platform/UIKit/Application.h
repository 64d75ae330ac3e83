#pragma once
// The application: one per process, driven by ApplicationMain on the main
// thread. It launches (the delegate's DidFinishLaunching), becomes active,
// runs the main run loop and turns the backend's system events into the
// delegate's life-cycle calls, each followed by its notification:
//
//   focus lost -> WillResignActive; focus gained -> DidBecomeActive;
//   minimised -> (resign,) DidEnterBackground; restored -> WillEnterForeground,
//   DidBecomeActive; quit (window closed, SIGINT, SIGTERM) -> (resign,
//   background,) WillTerminate, and the loop ends with exit code 0.
//
// Touch batches go to the key window's views (TouchDispatcher); system keys (the back key,
// Return) to the delegate.
//
// Exit ends the loop at once with a code and calls the delegate no more.

#include <memory>
#include <string>

#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/TouchDispatcher.h"

namespace uikit
{
class Application;
class Window;

class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool DidFinishLaunching(Application& application) = 0;
    virtual void DidBecomeActive(Application&) {}
    virtual void WillResignActive(Application&) {}
    virtual void DidEnterBackground(Application&) {}
    virtual void WillEnterForeground(Application&) {}
    virtual void DidReceiveMemoryWarning(Application&) {}
    virtual void WillTerminate(Application&) {}
    virtual void DidChangeSystemKey(Application&, SystemKey, bool /*pressed*/) {}
};

class Application
{
public:
    enum State
    {
        kStateActive,
        kStateInactive,
        kStateBackground,
    };

    // Null outside ApplicationMain.
    static Application* Shared();

    Application(Backend& backend, ApplicationDelegate& delegate);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Main thread: until Terminate or Exit; the exit code.
    int Run();
    // Launches and becomes active without running the loop (tests drive it).
    void Launch();
    void HandleEvent(const BackendEvent& event);
    // Opens the URL with the system's handler; false when none could be started.
    bool OpenURL(const std::string& url);
    // The end of the life cycle, as when the user quits.
    void Terminate();
    void Exit(int code);
    bool HasEnded() const { return m_Ended; }
    int GetExitCode() const { return m_ExitCode; }

    State GetState() const { return m_State; }
    RunLoop& GetRunLoop() { return m_RunLoop; }
    Backend& GetBackend() { return m_Backend; }
    ApplicationDelegate& GetDelegate() { return m_Delegate; }

    void SetKeyWindow(Window* window) { m_KeyWindow = window; }
    Window* GetKeyWindow() const { return m_KeyWindow; }
    // The native window's title.
    void SetWindowTitle(const std::string& title);
    const std::string& GetWindowTitle() const { return m_WindowTitle; }

    // While disabled the screen does not dim or sleep.
    void SetIdleTimerDisabled(bool disabled);
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }
    // Kept for the presenter: whether the status bar and the network activity indicator show.
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    void SetNetworkActivityIndicatorVisible(bool visible) { m_NetworkActivityIndicatorVisible = visible; }
    bool IsNetworkActivityIndicatorVisible() const { return m_NetworkActivityIndicatorVisible; }
    void SetStatusBarOrientation(int orientation) { m_StatusBarOrientation = orientation; }
    int GetStatusBarOrientation() const { return m_StatusBarOrientation; }

private:
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void Post(const char* name);

    Backend& m_Backend;
    ApplicationDelegate& m_Delegate;
    RunLoop m_RunLoop;
    TouchDispatcher m_Touches;
    State m_State = kStateInactive;
    Window* m_KeyWindow = nullptr;
    std::string m_WindowTitle = "Zelvo";
    bool m_IdleTimerDisabled = false;
    int m_StatusBarOrientation = kInterfaceOrientationUnknown;
    bool m_StatusBarHidden = false;
    bool m_NetworkActivityIndicatorVisible = false;
    bool m_Launched = false;
    bool m_Ended = false;
    int m_ExitCode = 0;
};

// Starts the backend (false: its reason goes to error and -1 is returned),
// makes the shared application with the delegate and runs it. The caller stops
// the backend once it has released what lives on the backend's window.
int ApplicationMain(Backend& backend, ApplicationDelegate& delegate, std::string& error);
}  // namespace uikit

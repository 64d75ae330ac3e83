/*
 * Takes the application through launch, activity, background and exit. Run launches it, then turns
 * the run loop until Exit sets m_Ended; the loop's handler brings backend events to HandleEvent,
 * which changes the state or passes them on to the window, touches, keyboard or delegate. A state
 * change sets m_State first, then calls the delegate, then posts the notification, so both see the
 * new state. The delegate may call Exit during any of these calls, which is why m_Ended is checked
 * again between steps.
 */
#include "Platform/UIKit/Application.h"

#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/ModalViews.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
namespace
{
Application* g_Shared = nullptr;
}

Application* Application::Shared() { return g_Shared; }

Application::Application(Backend& backend, ApplicationDelegate& delegate)
    : m_Backend(backend), m_Delegate(delegate), m_RunLoop(backend)
{
    g_Shared = this;
    m_RunLoop.SetEventHandler([this](const BackendEvent& event) { HandleEvent(event); });
}

Application::~Application()
{
    // A later instance may have taken over the shared pointer, which must then stay.
    if (g_Shared == this)
        g_Shared = nullptr;
}

void Application::Post(const char* name) { NotificationCenter::Default().Post(name, this); }

void Application::Launch()
{
    if (m_Launched)
        return;
    // Set before the delegate runs, so a Launch from inside DidFinishLaunching returns at once.
    m_Launched = true;
    // Screen size, scale, orientation and languages are in place before the delegate is called, as
    // it may read them while it builds its first views.
    Screen::Main().SetSize(m_Backend.GetScreenSize());
    Screen::Main().SetScale(m_Backend.GetScreenScale());
    m_StatusBarOrientation = GetDeviceProfile().orientation;
    const std::vector<std::string> languages = PreferredLanguagesFromEnvironment();
    if (!languages.empty())
        UserDefaults::Standard().RegisterDefaults({{"AppleLanguages", languages}});

    m_Delegate.DidFinishLaunching(*this);
    Post(kApplicationDidFinishLaunchingNotification);
    // The delegate or an observer may have called Exit while launching; the application then never
    // becomes active, and Run returns the code without turning the loop.
    if (!m_Ended)
        BecomeActive();
}

int Application::Run()
{
    Launch();
    while (!m_Ended)
        m_RunLoop.RunOnce();
    return m_ExitCode;
}

void Application::BecomeActive()
{
    if (m_Ended || m_State == kStateActive)
        return;
    m_State = kStateActive;
    m_Delegate.DidBecomeActive(*this);
    Post(kApplicationDidBecomeActiveNotification);
}

void Application::ResignActive()
{
    if (m_Ended || m_State != kStateActive)
        return;
    m_State = kStateInactive;
    m_Delegate.WillResignActive(*this);
    Post(kApplicationWillResignActiveNotification);
}

void Application::EnterBackground()
{
    // An active application becomes inactive first, so the delegate hears WillResignActive before
    // DidEnterBackground. It may exit during that call, hence the check that follows.
    ResignActive();
    if (m_Ended || m_State == kStateBackground)
        return;
    m_State = kStateBackground;
    m_Delegate.DidEnterBackground(*this);
    Post(kApplicationDidEnterBackgroundNotification);
}

void Application::EnterForeground()
{
    if (m_Ended || m_State != kStateBackground)
        return;
    m_State = kStateInactive;
    m_Delegate.WillEnterForeground(*this);
    Post(kApplicationWillEnterForegroundNotification);
}

void Application::HandleEvent(const BackendEvent& event)
{
    if (m_Ended)
        return;
    switch (event.type)
    {
    case BackendEvent::kFocusGained:
        // Focus gained in the background changes nothing: the way out is kRestored, which passes
        // through inactive so that WillEnterForeground comes before DidBecomeActive.
        if (m_State == kStateInactive)
            BecomeActive();
        break;
    case BackendEvent::kFocusLost: ResignActive(); break;
    case BackendEvent::kMinimized: EnterBackground(); break;
    case BackendEvent::kRestored:
        EnterForeground();
        BecomeActive();
        break;
    case BackendEvent::kQuitRequested: Terminate(); break;
    case BackendEvent::kWindowResized:
        if (m_KeyWindow != nullptr)
            m_KeyWindow->NativeWindowResized(event.size);
        break;
    case BackendEvent::kMemoryWarning:
        m_Delegate.DidReceiveMemoryWarning(*this);
        Post(kApplicationDidReceiveMemoryWarningNotification);
        break;
    case BackendEvent::kTouches: m_Touches.Dispatch(event.touches, event.timestamp, m_KeyWindow); break;
    case BackendEvent::kTextInput: SystemKeyboard::Shared().InsertText(event.text); break;
    case BackendEvent::kTextEditing: SystemKeyboard::Shared().SetComposition(event.text); break;
    case BackendEvent::kEditingKey: SystemKeyboard::Shared().PressKey(event.key, event.control); break;
    case BackendEvent::kSystemKey: m_Delegate.DidChangeSystemKey(*this, event.systemKey, event.pressed); break;
    case BackendEvent::kScrollWheel:
        if (m_KeyWindow != nullptr)
            if (View* view = HitTestForTouch(*m_KeyWindow, event.location))
                view->ScrollWheel(event.wheel.x, event.wheel.y);
        break;
    }
}

void Application::SetWindowTitle(const std::string& title)
{
    m_WindowTitle = title;
    m_Backend.SetWindowTitle(title);
}

bool Application::OpenURL(const std::string& url) { return URLOpener::Open(url, m_Backend.HasWindowSystem()); }

void Application::Terminate()
{
    if (m_Ended)
        return;
    // If the delegate calls Exit(3) in DidEnterBackground, m_Ended is set on return, WillTerminate
    // is not called and the exit code stays 3.
    EnterBackground();
    if (m_Ended)
        return;
    m_Delegate.WillTerminate(*this);
    Post(kApplicationWillTerminateNotification);
    Exit(0);
}

void Application::Exit(int code)
{
    // The first code wins: the Exit(0) at the end of Terminate has no effect when WillTerminate
    // has already exited with another code.
    if (m_Ended)
        return;
    m_Ended = true;
    m_ExitCode = code;
    m_RunLoop.Stop();
}

void Application::SetIdleTimerDisabled(bool disabled)
{
    m_IdleTimerDisabled = disabled;
    m_Backend.SetScreenSaverEnabled(!disabled);
}

int ApplicationMain(Backend& backend, ApplicationDelegate& delegate, std::string& error)
{
    // A failed start returns before an Application exists, so the delegate is not called.
    if (!backend.Start(error))
        return -1;
    Application application(backend, delegate);
    return application.Run();
}
}  // namespace uikit

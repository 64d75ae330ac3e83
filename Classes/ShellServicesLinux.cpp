/*
 * Adapts the engine's two service interfaces to the shell's free functions, static utilities and
 * the application's backend. The classes add no state of their own: a call goes straight to its
 * target, with at most a pointer conversion, a logged error or a test for a missing application on
 * the way. What is shared, such as the message queue, the user defaults and the application, is
 * looked up anew in each call.
 */
#include "Classes/ShellServicesLinux.h"

#include "Classes/DeferredPlatformEvents.h"
#include "Classes/DeviceInfo.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/HardwareStatsReport.h"
#include "Classes/NativeMessageQueue.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ViewPresenter.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Platform/UIKit/ViewController.h"
#include "Runtime/Core/Log.h"

// The leading :: is essential here and in the methods like it: without it the name would find the
// method itself, which here would call itself without end.
void ShellServicesLinux::ProcessDeferredPlatformEvents() { ::ProcessDeferredPlatformEvents(); }

void ShellServicesLinux::ProcessGameCenterCallbacks()
{
    ::ProcessGameCenterCallbacks();
    GiveGameCenterAnswersOfTheFrame();
}

void ShellServicesLinux::ProcessSendMessageQueue() { ::ProcessSendMessageQueue(GetNativeMessageQueue()); }

void ShellServicesLinux::KeyboardHide() { ::KeyboardHide(); }

void* ShellServicesLinux::HardwareStatsReport()
{
    // The report comes back through the pointer's address; starting from null, a request that is
    // never set is returned as null.
    void* request = nullptr;
    ::HardwareStatsReport(&request);
    return request;
}

// The release call gets the address of this method's own parameter, so the caller's pointer is not
// changed and must not be used afterwards.
void ShellServicesLinux::ReleaseStatsRequest(void* request) { ::ReleaseStatsRequest(&request); }

void ShellServicesLinux::ShellCleanup() { TouchInput::InputShutdown(); }

void ShellServicesLinux::SynchronizeUserDefaults()
{
    // A failed save is only logged; the method returns nothing, so the engine does not learn of it
    // and carries on.
    std::string error;
    if (!uikit::UserDefaults::Standard().Synchronize(&error))
        ConsolePrintf("Preferences were not saved: %s\n", error.c_str());
}

void ShellServicesLinux::FramerateChanged(int targetFrameRate) { CallbackFramerateChange(targetFrameRate); }

bool ShellServicesLinux::IsFrameHidden() { return ViewPresenter::Instance().HidesEngineFrame(); }

bool ShellScreenServicesLinux::IsScreenSleepAllowed() { return PlatformUtilities::IsScreenSleepAllowed(); }

void ShellScreenServicesLinux::SetScreenSleepAllowed(bool allowed) { PlatformUtilities::SetScreenSleepAllowed(allowed); }

float ShellScreenServicesLinux::GetScreenDPI() { return DeviceInfo::GetScreenDpi(); }

void ShellScreenServicesLinux::AttemptRotationToDeviceOrientation()
{
    uikit::ViewController::AttemptRotationToDeviceOrientation();
}

void ShellScreenServicesLinux::SetWindowFullScreen(bool fullScreen)
{
    // Without a shared application there is no backend to ask, and the request is dropped rather
    // than kept for later.
    if (uikit::Application* application = uikit::Application::Shared())
        application->GetBackend().SetWindowFullScreen(fullScreen);
}

bool ShellScreenServicesLinux::IsWindowFullScreen()
{
    uikit::Application* application = uikit::Application::Shared();
    // The null test comes first so that GetBackend is never called on a missing application, which
    // counts as not full screen.
    return application != nullptr && application->GetBackend().IsWindowFullScreen();
}

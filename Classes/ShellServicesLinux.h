#pragma once
// What the engine asks of the shell through its slots: the deferred platform
// events once per frame, the native message queue's drain, hiding the
// keyboard, the hardware report and its release, writing the user defaults,
// shutting the input down, following the target frame rate, delivering
// the queued Game Center results and telling a frame the views hide; and the
// screen's sleep, density and rotation.

#include "Runtime/Player/ShellServices.h"
#include "Runtime/Settings/ShellScreenState.h"

class ShellServicesLinux : public ShellServices
{
public:
    void ProcessDeferredPlatformEvents() override;
    void ProcessGameCenterCallbacks() override;
    void ProcessSendMessageQueue() override;
    void KeyboardHide() override;
    void* HardwareStatsReport() override;
    void ReleaseStatsRequest(void* request) override;
    void SynchronizeUserDefaults() override;
    void ShellCleanup() override;
    void FramerateChanged(int targetFrameRate) override;
    bool IsFrameHidden() override;
};

class ShellScreenServicesLinux : public ShellScreenServices
{
public:
    bool IsScreenSleepAllowed() override;
    void SetScreenSleepAllowed(bool allowed) override;
    float GetScreenDPI() override;
    void AttemptRotationToDeviceOrientation() override;
    void SetWindowFullScreen(bool fullScreen) override;
    bool IsWindowFullScreen() override;
};

#pragma once
// What the player asks of the application shell that drives it. The shell
// installs its implementation before start-up; while the slot is empty (tests,
// tools) every call is skipped.

class ShellServices
{
public:
    virtual ~ShellServices() = default;

    // Once per frame: script notifications the platform raised since the last frame.
    virtual void ProcessDeferredPlatformEvents() = 0;
    // Once per frame: at most one queued leaderboard result.
    virtual void ProcessGameCenterCallbacks() = 0;
    // Once per frame: the SendMessage calls plugins queued.
    virtual void ProcessSendMessageQueue() = 0;
    virtual void KeyboardHide() = 0;
    // Posts the hardware report at graphics start-up; the handle of its request.
    virtual void* HardwareStatsReport() = 0;
    virtual void ReleaseStatsRequest(void* request) = 0;
    virtual void SynchronizeUserDefaults() = 0;
    virtual void ShellCleanup() = 0;
    // The display link's frame rate follows the target the engine asks for.
    virtual void FramerateChanged(int targetFrameRate) = 0;
    // Before a frame is drawn: whether the shell's own views hide the whole of it. Its cameras and
    // canvases are then not drawn; everything else of the frame runs as before.
    virtual bool IsFrameHidden() { return false; }
};

// Null uninstalls. Not owned.
void SetShellServices(ShellServices* services);
ShellServices* GetShellServices();

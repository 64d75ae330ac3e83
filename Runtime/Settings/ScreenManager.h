#pragma once
// The engine's one object for the screen: resolution and full-screen requests
// held until the player loop applies them, the current size, refresh rate and
// pixel density, orientation requests and the orientations the interface may
// rotate to, the cursor switches, the sleep timeout, and the texture through
// which the presenter draws a lower-resolution frame.
//
// ScreenManager is the platform-neutral base; ScreenManagerIPhone, the kind the
// engine creates, forwards size, orientation, density and sleep to the shell.

#include <vector>

class LowerResBlitTexture;

// Screen orientations; 5 is a request only.
enum ScreenOrientation
{
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Bits of the allowed-orientation mask: 1 << (orientation - 1).
enum
{
    kAllowPortrait = 1,
    kAllowPortraitUpsideDown = 2,
    kAllowLandscapeLeft = 4,
    kAllowLandscapeRight = 8,
};

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class ScreenManager
{
public:
    ScreenManager() = default;
    // The blit texture outlives the manager.
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores the request until the next UpdatePendingResolution.
    virtual void RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate);
    // Applies pending requests; true when something was applied.
    virtual bool UpdatePendingResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) { (void)show; }
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool lock) { (void)lock; }
    // Seconds before the screen dims; -1 never.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int timeout) { (void)timeout; }
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    // When true the frame renders once per eye.
    virtual bool IsStereoscopic() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Rounds to the nearest integer.
    virtual void SetSize(float width, float height);
    virtual void SetAllowedOrientation(int orientationBit, bool allowed);

    void RequestSetFullscreen(bool fullscreen) { m_RequestedFullscreen = fullscreen ? 1 : 0; }
    // Switches at once when it differs from the current state.
    void SetFullscreen(bool fullscreen);
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The one blit texture, made on first use by the texture system's creator; null
    // while none is installed. Never destroyed.
    LowerResBlitTexture* GetLowerResBlitTexture();
    // From the player settings' autorotation flags (portrait, upside down, landscape right, left).
    void ApplyAutorotationSettings();
    // 0-3 of the player settings' default orientation; anything else requests nothing.
    void RequestDefaultOrientation(int defaultScreenOrientation);

    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationAllowed(int orientation) const;
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    // -1 where nothing is pending.
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

private:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullScreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AllowedOrientations = 0;
    int m_ScreenOrientation = kPortrait;
    int m_RequestedOrientation = 0;
};

// The engine's screen manager: the shell's screen state behind the base.
class ScreenManagerIPhone : public ScreenManager
{
public:
    // Also hands the shell the size, turned to fit the orientation.
    void RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate) override;
    // The shell picks the requested size up itself.
    bool SetResolutionImmediate(int, int, bool, int) override { return true; }
    Resolution GetCurrentResolution() const override;
    // 15 while the screen may sleep, -1 while it may not.
    int GetSleepTimeout() const override;
    // -1 keeps the screen awake; any other value lets it sleep.
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override;
    int GetHeight() const override;
    float GetDPI() const override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    // Only the shell sets the current orientation.
    void SetScreenOrientation(int orientation) override;
};

// Created by the engine's initialisation, destroyed by its clean-up; null outside.
void InitScreenManager();
void ReleaseScreenManager();
ScreenManager* GetScreenManager();
// Puts a screen manager of another kind in place of the current one (tests); it is owned as the
// engine's own from then on.
void SetScreenManager(ScreenManager* screen);

// Makes the blit texture; the texture system installs it. Null uninstalls.
typedef LowerResBlitTexture* (*LowerResBlitTextureCreator)();
void SetLowerResBlitTextureCreator(LowerResBlitTextureCreator creator);

// The launch orientation from the player settings, run once after the engine
// has started: the allowed orientations, then the default orientation or
// automatic rotation. Nothing without screen manager or player settings.
void ApplyLaunchOrientation();

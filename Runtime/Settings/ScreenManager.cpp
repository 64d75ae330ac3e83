/*
 * Keeps the one global screen manager and carries its requests to the screen. Resolution and
 * full-screen requests wait in members, with -1 for nothing pending, until UpdatePendingResolution
 * hands them to the virtual SetResolutionImmediate. ScreenManagerIPhone also writes size and
 * orientation into the shared shell state as soon as they are requested, and answers size and
 * orientation queries from that state's current values. Sleep and density go through the installed
 * shell services, with the base answers when there are none. ApplyLaunchOrientation needs a screen
 * manager and player settings to exist already.
 */
#include "Runtime/Settings/ScreenManager.h"

#include <memory>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace screenmanager_detail
{
// Owned here: InitScreenManager, ReleaseScreenManager and SetScreenManager delete the object they
// replace, so a pointer from GetScreenManager must not be kept across them.
ScreenManager* g_ScreenManager = nullptr;

// Outlives every screen manager: the presenter may still hold it.
LowerResBlitTexture* g_BlitTexture = nullptr;
LowerResBlitTextureCreator g_BlitTextureCreator = nullptr;

bool IsPortraitOrientation(int orientation) { return orientation == kPortrait || orientation == kPortraitUpsideDown; }
bool IsLandscapeOrientation(int orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

// Whether a size must be turned to suit the orientation.
bool SizeNeedsTurning(int width, int height, int orientation)
{
    // Square sizes and automatic rotation (5) match neither half, so they are never turned;
    // 480x320 with kPortrait is.
    return (width < height && IsLandscapeOrientation(orientation)) ||
           (height < width && IsPortraitOrientation(orientation));
}

// Sleep while no shell services exist: as on a platform without sleep control.
constexpr int kNeverSleep = -1;
// What the system's idle timer waits before it dims the screen.
constexpr int kSystemSleepTimeout = 15;
constexpr int kShellRefreshRate = 60;
}  // namespace screenmanager_detail

using namespace screenmanager_detail;

// ---- ScreenManager ----

void ScreenManager::RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = preferredRefreshRate;
}

bool ScreenManager::UpdatePendingResolution()
{
    bool applied = false;
    // Both dimensions must be set: with a width of 800 and a height of -1 the size stays pending
    // and unapplied.
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        // Only 1 counts as full screen here, so a size requested with -1 for full screen is
        // applied as windowed.
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullscreen == 1, m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
        applied = true;
    }
    if (m_RequestedFullscreen != -1)
    {
        // A full-screen request made without a size.
        SetFullscreen(m_RequestedFullscreen != 0);
        m_RequestedFullscreen = -1;
        applied = true;
    }
    return applied;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    resolution.refreshRate = 0;
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Sets the visibility to its own current value, so an override of SetShowCursor can react to
    // the pointer entering or leaving.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetSize(float width, float height)
{
    // Rounded half up; a negative or unusable size becomes 0 rather than an out-of-range conversion.
    auto round = [](float value) { return value > 0.0f && value < 2.0e9f ? static_cast<int>(value + 0.5f) : 0; };
    // 959.5 becomes 960 and 0.4 becomes 0; NaN fails both comparisons and also gives 0.
    m_Width = round(width);
    m_Height = round(height);
}

// Takes a mask bit, not an orientation number: landscape right is orientation 4 but bit 8, and
// passing 4 would change landscape left.
void ScreenManager::SetAllowedOrientation(int orientationBit, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= orientationBit;
    else
        m_AllowedOrientations &= ~orientationBit;
    if (ShellScreenServices* services = GetShellScreenServices())
        services->AttemptRotationToDeviceOrientation();
}

bool ScreenManager::IsOrientationAllowed(int orientation) const
{
    // Rejects 0 and automatic rotation, and keeps the shift count below from being negative;
    // orientation 3 then tests 1 << 2, which is 4.
    if (orientation < kPortrait || orientation > kLandscapeRight)
        return false;
    return (m_AllowedOrientations & (1 << (orientation - 1))) != 0;
}

void ScreenManager::SetFullscreen(bool fullscreen)
{
    if (fullscreen != IsFullScreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    using namespace screenmanager_detail;
    // A creator that returns null is asked again on the next call; once a texture exists,
    // installing another creator does not replace it.
    if (g_BlitTexture == nullptr && g_BlitTextureCreator != nullptr)
        g_BlitTexture = g_BlitTextureCreator();
    return g_BlitTexture;
}

void SetLowerResBlitTextureCreator(LowerResBlitTextureCreator creator)
{
    screenmanager_detail::g_BlitTextureCreator = creator;
}

void ScreenManager::ApplyAutorotationSettings()
{
    const PlayerSettings* settings = GetPlayerSettings();
    if (settings == nullptr)
        return;
    // Indexed by the settings' flag order, which puts landscape right before landscape left, the
    // reverse of the orientation numbers.
    const int bits[4] = {kAllowPortrait, kAllowPortraitUpsideDown, kAllowLandscapeRight, kAllowLandscapeLeft};
    for (int index = 0; index < 4; ++index)
        SetAllowedOrientation(bits[index], settings->GetAutorotationAllowed(index));
}

void ScreenManager::RequestDefaultOrientation(int defaultScreenOrientation)
{
    // The settings count from 0 in their own order, so 2 means kLandscapeRight (4), not
    // kPortraitUpsideDown.
    const int orientations[4] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (defaultScreenOrientation >= 0 && defaultScreenOrientation < 4)
        RequestOrientation(orientations[defaultScreenOrientation]);
}

// ---- ScreenManagerIPhone ----

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, preferredRefreshRate);
    ShellScreenState& shell = GetShellScreenState();
    if (width > 0 && height > 0)
    {
        // Automatic rotation names no side, so the orientation the screen has now decides. With
        // kPortrait current, 960x640 reaches the shell as 640x960.
        const int orientation =
            shell.requestedOrientation == kAutoRotation ? shell.currentOrientation : shell.requestedOrientation;
        if (SizeNeedsTurning(width, height, orientation))
            std::swap(width, height);
    }
    shell.requestedWidth = width;
    shell.requestedHeight = height;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetShellScreenState().currentWidth;
    resolution.height = GetShellScreenState().currentHeight;
    resolution.refreshRate = kShellRefreshRate;
    return resolution;
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    ShellScreenServices* services = GetShellScreenServices();
    if (services == nullptr)
        return ScreenManager::GetSleepTimeout();
    // The number of seconds given to SetSleepTimeout is not kept, so a timeout of 60 can read back
    // as 15.
    return services->IsScreenSleepAllowed() ? kSystemSleepTimeout : kNeverSleep;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    if (ShellScreenServices* services = GetShellScreenServices())
        services->SetScreenSleepAllowed(timeout != kNeverSleep);
}

int ScreenManagerIPhone::GetWidth() const { return GetShellScreenState().currentWidth; }

int ScreenManagerIPhone::GetHeight() const { return GetShellScreenState().currentHeight; }

float ScreenManagerIPhone::GetDPI() const
{
    ShellScreenServices* services = GetShellScreenServices();
    return services != nullptr ? services->GetScreenDPI() : ScreenManager::GetDPI();
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    ShellScreenState& shell = GetShellScreenState();
    shell.requestedOrientation = orientation;
    // Turns a size requested earlier, so size and orientation may be requested in either order:
    // 640x960 becomes 960x640 for kLandscapeLeft. Automatic rotation leaves it alone.
    if (shell.requestedWidth > 0 && shell.requestedHeight > 0 &&
        SizeNeedsTurning(shell.requestedWidth, shell.requestedHeight, orientation))
        std::swap(shell.requestedWidth, shell.requestedHeight);
}

int ScreenManagerIPhone::GetScreenOrientation() const { return GetShellScreenState().currentOrientation; }

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    ConsolePrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

// ---- the global instance ----

void InitScreenManager()
{
    delete g_ScreenManager;
    g_ScreenManager = new ScreenManagerIPhone();
}

void ReleaseScreenManager()
{
    delete g_ScreenManager;
    g_ScreenManager = nullptr;
}

ScreenManager* GetScreenManager() { return g_ScreenManager; }

void SetScreenManager(ScreenManager* screen)
{
    // Without this check, installing the current manager again would delete it and leave the
    // global pointing at freed memory.
    if (screen == g_ScreenManager)
        return;
    delete g_ScreenManager;
    g_ScreenManager = screen;
}

void ApplyLaunchOrientation()
{
    ScreenManager* screen = GetScreenManager();
    const PlayerSettings* settings = GetPlayerSettings();
    if (screen == nullptr || settings == nullptr)
        return;
    screen->ApplyAutorotationSettings();
    if (settings->defaultScreenOrientation == kDefaultOrientationAutoRotation)
        screen->RequestOrientation(kAutoRotation);
    else
        screen->RequestDefaultOrientation(settings->defaultScreenOrientation);
}

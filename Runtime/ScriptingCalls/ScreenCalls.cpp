// Screen: the screen manager's size, resolutions, density, full-screen mode, orientation and sleep
// timeout. Before the engine made its screen manager the screen is 0 by 0, windowed.
#include <cstdint>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace screencalls_detail
{
// In pixels of the screen manager's size; 0 before there is a manager, so a script that divides by
// it must allow for that.
int32_t Screen_GetWidth()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t Screen_GetHeight()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : 0;
}

// A desktop's window: the screen manager renders into it at the requested size whichever its
// size, so full screen is the window's own state, changed by the shell.
void SetWindowFullScreen(bool fullScreen)
{
    // Without shell services there is no window state to change, and the request is dropped.
    if (ShellScreenServices* services = GetShellScreenServices())
        services->SetWindowFullScreen(fullScreen);
}

// Full screen can come from either side, the manager's own mode or the window's state, so both are
// asked. Without a manager the answer is false even if the window fills the display.
bool Screen_GetFullScreen()
{
    ScreenManager* screen = GetScreenManager();
    ShellScreenServices* services = GetShellScreenServices();
    return screen != nullptr && (screen->IsFullScreen() || (services != nullptr && services->IsWindowFullScreen()));
}

// Returned by value, so Resolution must have the same layout here as the script-side struct.
// Without a manager a default-constructed one is returned.
Resolution Screen_GetCurrentResolution()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetCurrentResolution() : Resolution();
}

managed::Ref<managed::ArrayBase> Screen_GetResolutions()
{
    ScreenManager* screen = GetScreenManager();
    // Copied into a local list so that the array's length and the loop below work from the same
    // snapshot.
    const std::vector<Resolution> resolutions = screen != nullptr ? screen->GetResolutions() : std::vector<Resolution>();
    // With no manager the script gets an empty array, not null, and can loop over it without a
    // check. Elements are written in place as raw structs, so the element size given here must be
    // the one used for the pointers in the loop.
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(GetCommonScriptingClasses().resolution, sizeof(Resolution), int(resolutions.size()));
    for (size_t i = 0; i < resolutions.size(); ++i)
        *static_cast<Resolution*>(ScriptingArrayElementPtr(array.Get(), int(i), sizeof(Resolution))) = resolutions[i];
    return array;
}

// 0 means that no density is known yet, so scripts should not scale by it unchecked.
float Screen_GetDpi()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

// Only a change reaches the screen manager.
void Screen_SetFullScreen(bool fullScreen)
{
    ScreenManager* screen = GetScreenManager();
    if (screen != nullptr && screen->IsFullScreen() != fullScreen)
        screen->RequestSetFullscreen(fullScreen);
    // The window is told even when the manager already has the requested mode, because the two can
    // differ. If the manager is windowed but the window is full screen, setting false skips the
    // request above and still restores the window.
    if (screen != nullptr)
        SetWindowFullScreen(fullScreen);
}

int32_t Screen_GetOrientation()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

// A timeout set before the manager exists is not remembered for later.
void Screen_SetSleepTimeout(int32_t timeout)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->SetSleepTimeout(timeout);
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManager())
    {
        // The manager takes the mode as a number, 1 for full screen and 0 for windowed. The window
        // is switched as well, so that Screen_GetFullScreen, which asks both, agrees with the
        // request.
        screen->RequestResolution(width, height, fullscreen ? 1 : 0, preferredRefreshRate);
        SetWindowFullScreen(fullscreen);
    }
}
}  // namespace screencalls_detail

using namespace screencalls_detail;

// The setters and getters of one property are registered separately; orientation has only a getter
// here and the sleep timeout only a setter.
void RegisterScreenCalls()
{
    RegisterInternalCall("ZelvoEngine.Screen::get_resolutions", &Screen_GetResolutions);
    RegisterInternalCall("ZelvoEngine.Screen::get_currentResolution", &Screen_GetCurrentResolution);
    RegisterInternalCall("ZelvoEngine.Screen::SetResolution", &Screen_SetResolution);
    RegisterInternalCall("ZelvoEngine.Screen::get_width", &Screen_GetWidth);
    RegisterInternalCall("ZelvoEngine.Screen::get_height", &Screen_GetHeight);
    RegisterInternalCall("ZelvoEngine.Screen::get_dpi", &Screen_GetDpi);
    RegisterInternalCall("ZelvoEngine.Screen::get_fullScreen", &Screen_GetFullScreen);
    RegisterInternalCall("ZelvoEngine.Screen::set_fullScreen", &Screen_SetFullScreen);
    RegisterInternalCall("ZelvoEngine.Screen::get_orientation", &Screen_GetOrientation);
    RegisterInternalCall("ZelvoEngine.Screen::set_sleepTimeout", &Screen_SetSleepTimeout);
}

// Screen: the screen manager's size, full-screen mode and current resolution. Before the engine
// made its screen manager the screen is 0 by 0, windowed.
#include <cstdint>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/ScreenManager.h"

namespace screencalls_detail
{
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

bool Screen_GetFullScreen()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->IsFullScreen();
}

Resolution Screen_GetCurrentResolution()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetCurrentResolution() : Resolution();
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->RequestResolution(width, height, fullscreen ? 1 : 0, preferredRefreshRate);
}
}  // namespace screencalls_detail

using namespace screencalls_detail;

void RegisterScreenCalls()
{
    RegisterInternalCall("ZelvoEngine.Screen::get_width", &Screen_GetWidth);
    RegisterInternalCall("ZelvoEngine.Screen::get_height", &Screen_GetHeight);
    RegisterInternalCall("ZelvoEngine.Screen::get_fullScreen", &Screen_GetFullScreen);
    RegisterInternalCall("ZelvoEngine.Screen::get_currentResolution", &Screen_GetCurrentResolution);
    RegisterInternalCall("ZelvoEngine.Screen::SetResolution", &Screen_SetResolution);
}

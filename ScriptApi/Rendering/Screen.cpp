#include "ScriptApi/Rendering/Screen.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptApi/Core/Object.h"

namespace
{using SetWithRate = void (*)(int32_t, int32_t, bool, int32_t);
using SetWithoutRate = void (*)(int32_t, int32_t, bool);

const InternalCall<int32_t()> s_ScreenGetWidth("ZelvoEngine.Screen::get_width()");
const InternalCall<int32_t()> s_ScreenGetHeight("ZelvoEngine.Screen::get_height()");
const InternalCall<bool()> s_ScreenGetFullScreen("ZelvoEngine.Screen::get_fullScreen()");
const InternalCall<::Resolution()> s_ScreenGetCurrentResolution("ZelvoEngine.Screen::get_currentResolution()");
const InternalCall<void(int32_t, int32_t, bool, int32_t)> s_ScreenSetResolution(
    "ZelvoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Screen, ZelvoEngine::kEngineImage, "ZelvoEngine", "Screen")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(get_width);
    MANAGED_METHOD(get_height);
    MANAGED_METHOD(get_fullScreen);
    MANAGED_METHOD(get_currentResolution);
    MANAGED_METHOD_OVERLOAD(SetResolution, SetWithRate);
    MANAGED_METHOD_OVERLOAD(SetResolution, SetWithoutRate);
}

namespace ZelvoEngine
{
int32_t Screen::get_width() { return s_ScreenGetWidth(); }
int32_t Screen::get_height() { return s_ScreenGetHeight(); }
bool Screen::get_fullScreen() { return s_ScreenGetFullScreen(); }
Resolution Screen::get_currentResolution()
{
    const ::Resolution mode = s_ScreenGetCurrentResolution();
    Resolution resolution;
    resolution.m_Width = mode.width;
    resolution.m_Height = mode.height;
    resolution.m_RefreshRate = mode.refreshRate;
    return resolution;
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    s_ScreenSetResolution(width, height, fullscreen, preferredRefreshRate);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen)
{
    SetResolution(width, height, fullscreen, 0);
}
}  // namespace ZelvoEngine

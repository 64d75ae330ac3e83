/*
 * Passes screen queries and changes from scripts to the engine through internal calls. Plain
 * numbers and flags go through unchanged, while a screen mode has to cross between the engine's
 * own Resolution and the script type of the same name. The current mode is copied field by field,
 * and the list of modes is handed over as a whole array. No state is kept here, so each query asks
 * the engine again.
 */
#include "ScriptApi/Rendering/Screen.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using SetWithRate = void (*)(int32_t, int32_t, bool, int32_t);
using SetWithoutRate = void (*)(int32_t, int32_t, bool);

const InternalCall<int32_t()> s_ScreenGetWidth("ZelvoEngine.Screen::get_width()");
const InternalCall<int32_t()> s_ScreenGetHeight("ZelvoEngine.Screen::get_height()");
const InternalCall<bool()> s_ScreenGetFullScreen("ZelvoEngine.Screen::get_fullScreen()");
// The leading colons choose the engine's global struct; inside namespace ZelvoEngine the plain
// name Resolution means the script type instead.
const InternalCall<::Resolution()> s_ScreenGetCurrentResolution("ZelvoEngine.Screen::get_currentResolution()");
const InternalCall<void(int32_t, int32_t, bool, int32_t)> s_ScreenSetResolution(
    "ZelvoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
const InternalCall<managed::Ref<managed::ArrayBase>()> s_ScreenGetResolutions("ZelvoEngine.Screen::get_resolutions()");
const InternalCall<float()> s_ScreenGetDpi("ZelvoEngine.Screen::get_dpi()");
const InternalCall<void(bool)> s_ScreenSetFullScreen("ZelvoEngine.Screen::set_fullScreen(System.Boolean)");
const InternalCall<int32_t()> s_ScreenGetOrientation("ZelvoEngine.Screen::get_orientation()");
const InternalCall<void(int32_t)> s_ScreenSetSleepTimeout("ZelvoEngine.Screen::set_sleepTimeout(System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Screen, ZelvoEngine::kEngineImage, "ZelvoEngine", "Screen")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(get_width);
    MANAGED_METHOD(get_height);
    MANAGED_METHOD(get_fullScreen);
    MANAGED_METHOD(get_currentResolution);
    MANAGED_METHOD(get_resolutions);
    MANAGED_METHOD(get_dpi);
    MANAGED_METHOD(set_fullScreen);
    MANAGED_METHOD(get_orientation);
    MANAGED_METHOD(set_sleepTimeout);
    // The pointer type tells the two SetResolution overloads apart: four parameters for
    // SetWithRate, three for SetWithoutRate.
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
    // The two Resolution types are unrelated to the compiler, so the values are copied one by one;
    // a field added to both needs a line here too.
    const ::Resolution mode = s_ScreenGetCurrentResolution();
    Resolution resolution;
    resolution.m_Width = mode.width;
    resolution.m_Height = mode.height;
    resolution.m_RefreshRate = mode.refreshRate;
    return resolution;
}

managed::Ref<managed::Array<Resolution>> Screen::get_resolutions()
{
    managed::Ref<managed::ArrayBase> modes = s_ScreenGetResolutions();
    // The reference moves from modes to the result: Detach gives up the pointer and Adopt takes it
    // over, so there is still one owner. The static_cast checks nothing at run time and relies on
    // the call returning an array whose elements have the layout of Resolution.
    return managed::Ref<managed::Array<Resolution>>::Adopt(static_cast<managed::Array<Resolution>*>(modes.Detach()));
}

float Screen::get_dpi() { return s_ScreenGetDpi(); }
void Screen::set_fullScreen(bool value) { s_ScreenSetFullScreen(value); }
int32_t Screen::get_orientation() { return s_ScreenGetOrientation(); }
void Screen::set_sleepTimeout(int32_t value) { s_ScreenSetSleepTimeout(value); }

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    s_ScreenSetResolution(width, height, fullscreen, preferredRefreshRate);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen)
{
    // A rate of 0 stands for no preference: SetResolution(1280, 720, true) becomes
    // SetResolution(1280, 720, true, 0).
    SetResolution(width, height, fullscreen, 0);
}
}  // namespace ZelvoEngine

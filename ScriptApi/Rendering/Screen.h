#pragma once
// ZelvoEngine.Screen: the size of the screen in pixels, its resolutions and density, full-screen
// mode, orientation and sleep timeout. Every member is an internal call into the engine's screen
// manager.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Rendering/Resolution.h"

namespace ZelvoEngine
{
class Screen final : public managed::Object
{
    MANAGED_CLASS(Screen, managed::Object)
public:
    static int32_t get_width();
    static int32_t get_height();
    static bool get_fullScreen();
    static Resolution get_currentResolution();
    // The supported modes; empty where the platform lists none.
    static managed::Ref<managed::Array<Resolution>> get_resolutions();
    static float get_dpi();
    static void set_fullScreen(bool value);
    // The engine's screen orientation number.
    static int32_t get_orientation();
    static void set_sleepTimeout(int32_t value);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
    // The engine chooses the refresh rate.
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);
};
}  // namespace ZelvoEngine

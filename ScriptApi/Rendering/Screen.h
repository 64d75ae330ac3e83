#pragma once
// ZelvoEngine.Screen: the size of the screen in pixels, full-screen mode and the display's current
// resolution. Every member is an internal call into the engine's screen manager.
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
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
    // The engine chooses the refresh rate.
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);
};
}  // namespace ZelvoEngine

#pragma once
// Time: the engine's frame clock, every member an engine call.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class Time final : public managed::Object {
    MANAGED_CLASS(Time, managed::Object)
public:
    static float get_time();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_fixedDeltaTime();
    static float get_smoothDeltaTime();
    static float get_timeScale();
    // 0 to 100; the engine logs and ignores other values.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
};

}  // namespace ZelvoEngine

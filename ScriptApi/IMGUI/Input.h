#pragma once
// ZelvoEngine.Input: the engine's input manager as script code sees it: keys by code, the mouse
// buttons and position, and the touches of the current frame. Every member is an internal call.
#include "ScriptApi/IMGUI/Touch.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Input final : public managed::Object
{
    MANAGED_CLASS(Input, managed::Object)
public:
    // "Invalid KeyCode enum." for a code outside 0 to 569; code 0 is never down.
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyDown(int32_t key) { return GetKeyDownInt(key); }
    // Held, or pressed this frame.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // Pixels, z 0.
    static Vector3 get_mousePosition();
    static int32_t get_touchCount();
    // "Index out of bounds." outside 0 to touchCount - 1.
    static Touch GetTouch(int32_t index);
};
}  // namespace ZelvoEngine

#pragma once
// ZelvoEngine.Input: the engine's input manager as script code sees it: so far the mouse buttons
// and position. Every member is an internal call.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Input final : public managed::Object
{
    MANAGED_CLASS(Input, managed::Object)
public:
    // Held, or pressed this frame.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    // Pixels, z 0.
    static Vector3 get_mousePosition();
};
}  // namespace ZelvoEngine

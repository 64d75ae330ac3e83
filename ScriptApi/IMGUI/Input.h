#pragma once
// ZelvoEngine.Input: the engine's input manager as script code sees it: keys by code or name, named
// axes and buttons, the mouse buttons, position and scroll, the touches of the current frame and the
// input method's composition. Members are internal calls except the fixed device facts and touches.
#include "Platform/Managed/String.h"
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
    static bool GetKeyUpInt(int32_t key);
    // "Input Key named: <name> is unknown" for a name that is not an engine key name.
    static bool GetKeyUpString(managed::Ref<managed::String> name);
    static bool GetKeyUp(int32_t key) { return GetKeyUpInt(key); }
    static bool GetKeyUp(managed::Ref<managed::String> name) { return GetKeyUpString(std::move(name)); }
    static float GetAxis(managed::Ref<managed::String> axisName);
    static float GetAxisRaw(managed::Ref<managed::String> axisName);
    static bool GetButtonDown(managed::Ref<managed::String> buttonName);
    // Held, or pressed this frame.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // Pixels, z 0.
    static Vector3 get_mousePosition();
    static Vector3 get_mouseScrollDelta();
    // No pointing device other than touch is reported.
    static bool get_mousePresent() { return false; }
    static bool get_multiTouchEnabled() { return true; }
    static bool get_touchSupported() { return true; }
    // The engine's input-method composition mode, passed on unchanged.
    static void set_imeCompositionMode(int32_t mode);
    static managed::Ref<managed::String> get_compositionString();
    static void set_compositionCursorPos(Vector2 position);
    static int32_t get_touchCount();
    // "Index out of bounds." outside 0 to touchCount - 1.
    static Touch GetTouch(int32_t index);
    // Whether that touch is the mouse's left button standing in for a finger (a desktop window's
    // pointer); false outside 0 to touchCount - 1.
    static bool IsMouseTouch(int32_t index);
    // The active touches in table order; no GetTouch call when there is none.
    static managed::Ref<managed::Array<Touch>> get_touches();
};
}  // namespace ZelvoEngine

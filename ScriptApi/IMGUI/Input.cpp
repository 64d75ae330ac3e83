#include "ScriptApi/IMGUI/Input.h"

#include <cstring>

#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<bool(int32_t)> s_InputGetKeyDownInt("ZelvoEngine.Input::GetKeyDownInt(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButton("ZelvoEngine.Input::GetMouseButton(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButtonDown("ZelvoEngine.Input::GetMouseButtonDown(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButtonUp("ZelvoEngine.Input::GetMouseButtonUp(System.Int32)");
const InternalCall<void(Vector3f*)> s_InputGetMousePosition(
    "ZelvoEngine.Input::INTERNAL_get_mousePosition(ZelvoEngine.Vector3&)");
const InternalCall<int32_t()> s_InputGetTouchCount("ZelvoEngine.Input::get_touchCount()");
const InternalCall<::Touch(int32_t)> s_InputGetTouch("ZelvoEngine.Input::GetTouch(System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Input, ZelvoEngine::kEngineImage, "ZelvoEngine", "Input")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(GetKeyDownInt);
    MANAGED_METHOD(GetKeyDown);
    MANAGED_METHOD(GetMouseButton);
    MANAGED_METHOD(GetMouseButtonDown);
    MANAGED_METHOD(GetMouseButtonUp);
    MANAGED_METHOD(get_mousePosition);
    MANAGED_METHOD(get_touchCount);
    MANAGED_METHOD(GetTouch);
}

namespace ZelvoEngine
{
bool Input::GetKeyDownInt(int32_t key) { return s_InputGetKeyDownInt(key); }
bool Input::GetMouseButton(int32_t button) { return s_InputGetMouseButton(button); }
bool Input::GetMouseButtonDown(int32_t button) { return s_InputGetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int32_t button) { return s_InputGetMouseButtonUp(button); }

Vector3 Input::get_mousePosition()
{
    Vector3f position(0.0f, 0.0f, 0.0f);
    s_InputGetMousePosition(&position);
    return FromEngine(position);
}

int32_t Input::get_touchCount() { return s_InputGetTouchCount(); }
Touch Input::GetTouch(int32_t index)
{
    const ::Touch record = s_InputGetTouch(index);
    static_assert(sizeof(record) == sizeof(Touch), "the engine's touch record");
    Touch touch;
    std::memcpy(static_cast<void*>(&touch), &record, sizeof(touch));
    return touch;
}
}  // namespace ZelvoEngine

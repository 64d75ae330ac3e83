#include "ScriptApi/IMGUI/Input.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<bool(int32_t)> s_InputGetMouseButton("ZelvoEngine.Input::GetMouseButton(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButtonDown("ZelvoEngine.Input::GetMouseButtonDown(System.Int32)");
const InternalCall<void(Vector3f*)> s_InputGetMousePosition(
    "ZelvoEngine.Input::INTERNAL_get_mousePosition(ZelvoEngine.Vector3&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Input, ZelvoEngine::kEngineImage, "ZelvoEngine", "Input")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(GetMouseButton);
    MANAGED_METHOD(GetMouseButtonDown);
    MANAGED_METHOD(get_mousePosition);
}

namespace ZelvoEngine
{
bool Input::GetMouseButton(int32_t button) { return s_InputGetMouseButton(button); }
bool Input::GetMouseButtonDown(int32_t button) { return s_InputGetMouseButtonDown(button); }

Vector3 Input::get_mousePosition()
{
    Vector3f position(0.0f, 0.0f, 0.0f);
    s_InputGetMousePosition(&position);
    return FromEngine(position);
}
}  // namespace ZelvoEngine

/*
 * Answers script queries about keys, axes, mouse, touches and text composition by forwarding them
 * to the engine's internal calls. Numbers pass through unchanged and strings go in as raw
 * pointers, while vectors travel through an engine-type local whose address the call receives. A
 * touch comes back as an engine record and is copied bytewise into the script type. No result is
 * kept here between calls, so get_touches asks for the count and then for each touch anew.
 */
#include "ScriptApi/IMGUI/Input.h"

#include <cstring>

#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
// As with the other calls below, the template argument mirrors the parameter list in the text; a
// change to one needs the same change to the other.
const InternalCall<bool(int32_t)> s_InputGetKeyDownInt("ZelvoEngine.Input::GetKeyDownInt(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButton("ZelvoEngine.Input::GetMouseButton(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButtonDown("ZelvoEngine.Input::GetMouseButtonDown(System.Int32)");
const InternalCall<bool(int32_t)> s_InputGetMouseButtonUp("ZelvoEngine.Input::GetMouseButtonUp(System.Int32)");
// The vector comes back through the pointer, not as a return value, which is why this getter's
// call is void.
const InternalCall<void(Vector3f*)> s_InputGetMousePosition(
    "ZelvoEngine.Input::INTERNAL_get_mousePosition(ZelvoEngine.Vector3&)");
const InternalCall<bool(int32_t)> s_InputGetKeyUpInt("ZelvoEngine.Input::GetKeyUpInt(System.Int32)");
const InternalCall<bool(managed::String*)> s_InputGetKeyUpString("ZelvoEngine.Input::GetKeyUpString(System.String)");
const InternalCall<float(managed::String*)> s_InputGetAxis("ZelvoEngine.Input::GetAxis(System.String)");
const InternalCall<float(managed::String*)> s_InputGetAxisRaw("ZelvoEngine.Input::GetAxisRaw(System.String)");
const InternalCall<bool(managed::String*)> s_InputGetButtonDown("ZelvoEngine.Input::GetButtonDown(System.String)");
const InternalCall<void(Vector3f*)> s_InputGetMouseScrollDelta(
    "ZelvoEngine.Input::INTERNAL_get_mouseScrollDelta(ZelvoEngine.Vector3&)");
// The enum of the signature crosses as a plain 32-bit integer.
const InternalCall<void(int32_t)> s_InputSetImeCompositionMode(
    "ZelvoEngine.Input::set_imeCompositionMode(ZelvoEngine.IMECompositionMode)");
const InternalCall<managed::Ref<managed::String>()> s_InputGetCompositionString(
    "ZelvoEngine.Input::get_compositionString()");
// Same pointer form as the mouse getters, but here the caller fills the vector before the call.
const InternalCall<void(Vector2f*)> s_InputSetCompositionCursorPos(
    "ZelvoEngine.Input::INTERNAL_set_compositionCursorPos(ZelvoEngine.Vector2&)");
const InternalCall<int32_t()> s_InputGetTouchCount("ZelvoEngine.Input::get_touchCount()");
// The leading :: picks the engine's global Touch; inside namespace ZelvoEngine the bare name means
// the script type.
const InternalCall<::Touch(int32_t)> s_InputGetTouch("ZelvoEngine.Input::GetTouch(System.Int32)");
const InternalCall<bool(int32_t)> s_InputIsMouseTouch("ZelvoEngine.Input::IsMouseTouch(System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Input, ZelvoEngine::kEngineImage, "ZelvoEngine", "Input")
{
    // Abstract and sealed together are how .NET metadata marks a static class: no instances and no
    // subclasses.
    builder.Abstract().Sealed();
    MANAGED_METHOD(GetKeyDownInt);
    MANAGED_METHOD(GetKeyDown);
    MANAGED_METHOD(GetKeyUpInt);
    MANAGED_METHOD(GetKeyUpString);
    // GetKeyUp has two overloads, so its name alone is ambiguous; the function pointer type
    // selects the one to register.
    MANAGED_METHOD_OVERLOAD(GetKeyUp, bool (*)(int32_t));
    MANAGED_METHOD_OVERLOAD(GetKeyUp, bool (*)(managed::Ref<managed::String>));
    MANAGED_METHOD(GetAxis);
    MANAGED_METHOD(GetAxisRaw);
    MANAGED_METHOD(GetButtonDown);
    MANAGED_METHOD(GetMouseButton);
    MANAGED_METHOD(GetMouseButtonDown);
    MANAGED_METHOD(GetMouseButtonUp);
    MANAGED_METHOD(get_mousePosition);
    MANAGED_METHOD(get_mouseScrollDelta);
    MANAGED_METHOD(get_mousePresent);
    MANAGED_METHOD(get_multiTouchEnabled);
    MANAGED_METHOD(get_touchSupported);
    MANAGED_METHOD(set_imeCompositionMode);
    MANAGED_METHOD(get_compositionString);
    MANAGED_METHOD(set_compositionCursorPos);
    MANAGED_METHOD(get_touchCount);
    MANAGED_METHOD(GetTouch);
    MANAGED_METHOD(IsMouseTouch);
    MANAGED_METHOD(get_touches);
}

namespace ZelvoEngine
{
bool Input::GetKeyDownInt(int32_t key) { return s_InputGetKeyDownInt(key); }
bool Input::GetKeyUpInt(int32_t key) { return s_InputGetKeyUpInt(key); }
// Get() lends the raw pointer while the parameter keeps its reference, so the string outlives the
// call. The axis and button queries do the same.
bool Input::GetKeyUpString(managed::Ref<managed::String> name) { return s_InputGetKeyUpString(name.Get()); }
float Input::GetAxis(managed::Ref<managed::String> axisName) { return s_InputGetAxis(axisName.Get()); }
float Input::GetAxisRaw(managed::Ref<managed::String> axisName) { return s_InputGetAxisRaw(axisName.Get()); }
bool Input::GetButtonDown(managed::Ref<managed::String> buttonName) { return s_InputGetButtonDown(buttonName.Get()); }
bool Input::GetMouseButton(int32_t button) { return s_InputGetMouseButton(button); }
bool Input::GetMouseButtonDown(int32_t button) { return s_InputGetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int32_t button) { return s_InputGetMouseButtonUp(button); }

Vector3 Input::get_mousePosition()
{
    // Starting at zero gives a defined result even for a component the call does not write.
    Vector3f position(0.0f, 0.0f, 0.0f);
    s_InputGetMousePosition(&position);
    return FromEngine(position);
}

Vector3 Input::get_mouseScrollDelta()
{
    Vector3f delta(0.0f, 0.0f, 0.0f);
    s_InputGetMouseScrollDelta(&delta);
    return FromEngine(delta);
}

void Input::set_imeCompositionMode(int32_t mode) { s_InputSetImeCompositionMode(mode); }
managed::Ref<managed::String> Input::get_compositionString() { return s_InputGetCompositionString(); }

void Input::set_compositionCursorPos(Vector2 position)
{
    Vector2f value = ToEngine(position);
    s_InputSetCompositionCursorPos(&value);
}

int32_t Input::get_touchCount() { return s_InputGetTouchCount(); }
Touch Input::GetTouch(int32_t index)
{
    const ::Touch record = s_InputGetTouch(index);
    // The bytewise copy needs both types to have the same layout. Only the size is checked here,
    // so a reordered or retyped field has to be changed in both types by hand.
    static_assert(sizeof(record) == sizeof(Touch), "the engine's touch record");
    Touch touch;
    // The cast to void* tells the compiler that writing raw bytes over a class object is intended.
    std::memcpy(static_cast<void*>(&touch), &record, sizeof(touch));
    return touch;
}

bool Input::IsMouseTouch(int32_t index) { return s_InputIsMouseTouch(index); }

managed::Ref<managed::Array<Touch>> Input::get_touches()
{
    // Read once, so that the array's length and the loop limit agree. A count of 2 fetches touches
    // 0 and 1; a count of 0 gives an array of length 0, not null.
    const int32_t count = get_touchCount();
    managed::Ref<managed::Array<Touch>> touches = managed::Array<Touch>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*touches)[i] = GetTouch(i);
    return touches;
}
}  // namespace ZelvoEngine

// Input: keys, buttons, axes, the mouse, touches and the text-composition state of the input manager.
#include <cstdint>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace inputcalls_detail
{
// Before the first level there is no input manager: nothing is pressed.
InputManager* Manager()
{
    // The result may be null, so each caller tests it. It is fetched anew per call, which lets a
    // manager created later be picked up.
    return GetInputManager();
}

// Accepts 0 up to kKeyCodeCount - 1. The return below relies on the raise not coming back.
KeyCode CheckedKeyCode(int32_t code)
{
    if (code < 0 || code >= kKeyCodeCount)
        RaiseZelvoException("Invalid KeyCode enum.");
    return code;
}

// Mouse buttons are the key codes from 323 on; a number past the key table is never pressed.
bool MouseButtonKeyCode(int32_t button, KeyCode& code)
{
    // The sum is done in 64 bits because a script may pass any int: 2147483647 + 323 would
    // overflow 32 bits, but here gives 2147483970 and fails the range test. Button 1 gives 324.
    int64_t wide = int64_t(kMouseButtonKeyCode) + button;
    if (wide < 0 || wide >= kKeyCodeCount)
        return false;
    // Written on success only, so callers must test the result before they use the code.
    code = static_cast<KeyCode>(wide);
    return true;
}

// The code is validated before the manager is looked at, so an invalid one raises even when there
// is no manager. Code 0 is in range but is reported as not released.
bool Input_GetKeyUpInt(int32_t code)
{
    KeyCode key = CheckedKeyCode(code);
    InputManager* input = Manager();
    return key != 0 && input != nullptr && input->GetKeyUp(key);
}

// Same checks in the same order as Input_GetKeyUpInt, but asks for the press instead of the
// release.
bool Input_GetKeyDownInt(int32_t code)
{
    KeyCode key = CheckedKeyCode(code);
    InputManager* input = Manager();
    return key != 0 && input != nullptr && input->GetKeyDown(key);
}

bool Input_GetKeyUpString(managed::String* name)
{
    // The C++ copy is held in a local because the error message below needs its characters as well
    // as the lookup.
    std::string text = ScriptingStringToCpp(name);
    KeyCode key = KeyNameToCode(text);
    // Code 0 stands for a name that was not found. Unlike the integer form, which quietly returns
    // false for 0, the string form raises, with or without a manager.
    if (key == 0)
        RaiseZelvoException("Input Key named: %s is unknown", text.c_str());
    InputManager* input = Manager();
    return input != nullptr && input->GetKeyUp(key);
}

// Without a manager the axis reads 0 and the name is not even converted, so a misspelt name goes
// unnoticed then.
float Input_GetAxis(managed::String* name)
{
    InputManager* input = Manager();
    return input != nullptr ? input->GetAxis(ScriptingStringToCpp(name)) : 0.0f;
}

// Differs from Input_GetAxis only in the manager method it asks.
float Input_GetAxisRaw(managed::String* name)
{
    InputManager* input = Manager();
    return input != nullptr ? input->GetAxisRaw(ScriptingStringToCpp(name)) : 0.0f;
}

// Takes a button name, not a key name: it does not pass through KeyNameToCode, and nothing is
// raised here for an unknown one.
bool Input_GetButtonDown(managed::String* name)
{
    InputManager* input = Manager();
    return input != nullptr && input->GetButtonDown(ScriptingStringToCpp(name));
}

bool Input_GetMouseButton(int32_t button)
{
    KeyCode key = 0;
    InputManager* input = Manager();
    // The order of the && matters: MouseButtonKeyCode fills key before GetKey reads it, and a
    // button without a key code ends the test there.
    return MouseButtonKeyCode(button, key) && input != nullptr && input->GetKey(key);
}

// Shares the button mapping of Input_GetMouseButton, but asks GetKeyDown, the query
// Input_GetKeyDownInt uses too.
bool Input_GetMouseButtonDown(int32_t button)
{
    KeyCode key = 0;
    InputManager* input = Manager();
    return MouseButtonKeyCode(button, key) && input != nullptr && input->GetKeyDown(key);
}

// The release counterpart, through GetKeyUp.
bool Input_GetMouseButtonUp(int32_t button)
{
    KeyCode key = 0;
    InputManager* input = Manager();
    return MouseButtonKeyCode(button, key) && input != nullptr && input->GetKeyUp(key);
}

// The position is two-dimensional, so z is set to 0. The output is written even without a manager.
void Input_GetMousePosition(Vector3f* output)
{
    InputManager* input = Manager();
    Vector2f position = input != nullptr ? input->GetMousePosition() : Vector2f();
    *output = Vector3f(position.x, position.y, 0.0f);
}

// Packed like the mouse position: x and y carry the two scroll axes and z is 0.
void Input_GetMouseScrollDelta(Vector3f* output)
{
    InputManager* input = Manager();
    Vector2f delta = input != nullptr ? input->GetScrollDelta() : Vector2f();
    *output = Vector3f(delta.x, delta.y, 0.0f);
}

Touch Input_GetTouch(int32_t index)
{
    // The sign is tested first, since the cast would turn -1 into 4294967295. With two touches,
    // only 0 and 1 pass.
    if (index < 0 || static_cast<unsigned>(index) >= GetTouchCount())
        RaiseZelvoException("Index out of bounds.");
    Touch touch;
    // Being below the count does not prove that the record can be read, so a failed read raises
    // too and no unfilled touch reaches the script.
    if (!GetTouchRecord(static_cast<unsigned>(index), touch))
        RaiseZelvoException("Internal error.");
    return touch;
}

// A negative index answers false here, where Input_GetTouch raises.
bool Input_IsMouseTouch(int32_t index) { return index >= 0 && IsMouseTouch(static_cast<unsigned>(index)); }

int32_t Input_GetTouchCount()
{
    return static_cast<int32_t>(GetTouchCount());
}

// The mode is forwarded as a plain integer without a range check, and is dropped when there is no
// manager.
void Input_SetImeCompositionMode(int32_t mode)
{
    if (InputManager* input = Manager())
        input->SetCompositionMode(mode);
}

// Without a manager the script gets a string made from empty text, by the same path as a real
// composition.
managed::Ref<managed::String> Input_GetCompositionString()
{
    InputManager* input = Manager();
    return CreateScriptingString(input != nullptr ? input->GetCompositionString() : std::string());
}

// A position set before the manager exists is lost, not stored for later.
void Input_SetCompositionCursorPos(Vector2f* position)
{
    if (InputManager* input = Manager())
        input->SetCompositionCursorPos(*position);
}
}  // namespace inputcalls_detail

using namespace inputcalls_detail;

void RegisterInputCalls()
{
    // The INTERNAL_get_ and INTERNAL_set_ entries exchange their vectors through a pointer, while
    // GetTouch returns its struct by value.
    RegisterInternalCall("ZelvoEngine.Input::GetKeyUpInt", &Input_GetKeyUpInt);
    RegisterInternalCall("ZelvoEngine.Input::GetKeyUpString", &Input_GetKeyUpString);
    RegisterInternalCall("ZelvoEngine.Input::GetKeyDownInt", &Input_GetKeyDownInt);
    RegisterInternalCall("ZelvoEngine.Input::GetAxis", &Input_GetAxis);
    RegisterInternalCall("ZelvoEngine.Input::GetAxisRaw", &Input_GetAxisRaw);
    RegisterInternalCall("ZelvoEngine.Input::GetButtonDown", &Input_GetButtonDown);
    RegisterInternalCall("ZelvoEngine.Input::GetMouseButton", &Input_GetMouseButton);
    RegisterInternalCall("ZelvoEngine.Input::GetMouseButtonDown", &Input_GetMouseButtonDown);
    RegisterInternalCall("ZelvoEngine.Input::GetMouseButtonUp", &Input_GetMouseButtonUp);
    RegisterInternalCall("ZelvoEngine.Input::INTERNAL_get_mousePosition", &Input_GetMousePosition);
    RegisterInternalCall("ZelvoEngine.Input::INTERNAL_get_mouseScrollDelta", &Input_GetMouseScrollDelta);
    RegisterInternalCall("ZelvoEngine.Input::GetTouch", &Input_GetTouch);
    RegisterInternalCall("ZelvoEngine.Input::get_touchCount", &Input_GetTouchCount);
    RegisterInternalCall("ZelvoEngine.Input::IsMouseTouch", &Input_IsMouseTouch);
    RegisterInternalCall("ZelvoEngine.Input::set_imeCompositionMode", &Input_SetImeCompositionMode);
    RegisterInternalCall("ZelvoEngine.Input::get_compositionString", &Input_GetCompositionString);
    RegisterInternalCall("ZelvoEngine.Input::INTERNAL_set_compositionCursorPos", &Input_SetCompositionCursorPos);
}

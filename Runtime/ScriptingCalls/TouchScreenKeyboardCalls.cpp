// TouchScreenKeyboard: the script-level keyboard object keeps its native
// OnScreenKeyboard in its first field (null when there is none). The calls act
// on the one system keyboard; the object only decides whether they happen.
#include <cstdint>
#include <cstring>

#include "Runtime/Input/OnScreenKeyboard.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/TouchScreenKeyboardCalls.h"

namespace touchscreenkeyboardcalls_detail
{
// The first field after the object header.
constexpr size_t kNativePointerOffset = 16;

// Reads the pointer as raw bytes, since the script object has no typed native member for that
// field. A null object and an empty field both give null, so one test covers both for the callers.
OnScreenKeyboard* GetKeyboard(managed::Object* self)
{
    if (self == nullptr)
        return nullptr;
    OnScreenKeyboard* keyboard = nullptr;
    std::memcpy(&keyboard, reinterpret_cast<char*>(self) + kNativePointerOffset, sizeof(keyboard));
    return keyboard;
}

// Overwrites the field without deleting what it held and without checking self, so the caller must
// have ruled out a null object and dealt with the old keyboard first.
void SetKeyboard(managed::Object* self, OnScreenKeyboard* keyboard)
{
    std::memcpy(reinterpret_cast<char*>(self) + kNativePointerOffset, &keyboard, sizeof(keyboard));
}

// The script object owns its keyboard, and this is where it is deleted. A second call finds null
// in the field and does nothing.
void TouchScreenKeyboard_Destroy(managed::Object* self)
{
    if (OnScreenKeyboard* keyboard = GetKeyboard(self))
    {
        delete keyboard;
        // Without this the field would keep pointing at freed memory, and the next getter, setter
        // or Destroy would use it.
        SetKeyboard(self, nullptr);
    }
}

// Can run again on an object that already has a keyboard: the old one is deleted and replaced, so
// an object never owns two.
void TouchScreenKeyboard_InternalConstructorHelper(managed::Object* self, TouchScreenKeyboardConstructorArguments* arguments,
                                                  managed::String* text, managed::String* placeholder)
{
    if (self == nullptr || arguments == nullptr)
        return;
    // Both texts are held in locals because the constructor below takes bare character pointers,
    // which must stay valid until it returns.
    const std::string textUtf8 = ScriptingStringToCpp(text);
    const std::string placeholderUtf8 = ScriptingStringToCpp(placeholder);
    TouchScreenKeyboard_Destroy(self);
    // The flags arrive as 32-bit integers, and any nonzero value counts as true: 1 and -1 both
    // turn an option on.
    SetKeyboard(self, new OnScreenKeyboard(textUtf8.c_str(), arguments->keyboardType, arguments->autocorrection != 0,
                                           arguments->multiline != 0, arguments->secure != 0, arguments->alert != 0,
                                           placeholderUtf8.c_str()));
}

// With no keyboard the script string is made from an empty text, so reading the text after Destroy
// does not dereference null.
managed::Ref<managed::String> TouchScreenKeyboard_GetText(managed::Object* self)
{
    OnScreenKeyboard* keyboard = GetKeyboard(self);
    return CreateScriptingString(keyboard != nullptr ? keyboard->GetText() : std::string());
}

void TouchScreenKeyboard_SetText(managed::Object* self, managed::String* text)
{
    if (OnScreenKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetText(ScriptingStringToCpp(text));
}

// Takes no script object: hiding the input is a setting of the class, not of one keyboard.
void TouchScreenKeyboard_SetHideInput(bool hidden) { OnScreenKeyboard::SetInputHidden(hidden); }

bool TouchScreenKeyboard_GetActive(managed::Object* self)
{
    OnScreenKeyboard* keyboard = GetKeyboard(self);
    return keyboard != nullptr && keyboard->IsActive();
}

void TouchScreenKeyboard_SetActive(managed::Object* self, bool active)
{
    if (OnScreenKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetActive(active);
}

// Gives false without a keyboard, as the active and canceled queries do, so false here does not
// tell a keyboard still in use from a destroyed one.
bool TouchScreenKeyboard_GetDone(managed::Object* self)
{
    OnScreenKeyboard* keyboard = GetKeyboard(self);
    return keyboard != nullptr && keyboard->IsDone();
}

bool TouchScreenKeyboard_GetWasCanceled(managed::Object* self)
{
    OnScreenKeyboard* keyboard = GetKeyboard(self);
    return keyboard != nullptr && keyboard->WasCanceled();
}
}  // namespace touchscreenkeyboardcalls_detail

using namespace touchscreenkeyboardcalls_detail;

// Binds each script-level name to its function. The names are plain strings and have to match the
// script declarations exactly; a changed parameter list here needs the same change there.
void RegisterTouchScreenKeyboardCalls()
{
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::Destroy", &TouchScreenKeyboard_Destroy);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                         &TouchScreenKeyboard_InternalConstructorHelper);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::get_text", &TouchScreenKeyboard_GetText);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::set_text", &TouchScreenKeyboard_SetText);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::set_hideInput", &TouchScreenKeyboard_SetHideInput);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::get_active", &TouchScreenKeyboard_GetActive);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::set_active", &TouchScreenKeyboard_SetActive);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::get_done", &TouchScreenKeyboard_GetDone);
    RegisterInternalCall("ZelvoEngine.TouchScreenKeyboard::get_wasCanceled", &TouchScreenKeyboard_GetWasCanceled);
}

/*
 * Forwards the managed keyboard class to engine functions, each bound by its full managed
 * signature. The shorter Open overloads fill in defaults and end in the longest one, which creates
 * the object and then calls Construct to pass the options to the engine. Later calls hand over the
 * object itself so the engine can tell which keyboard is meant. The finalizer uses keyboardPtr to
 * decide whether there is still something to destroy.
 */
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/TouchScreenKeyboardCalls.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using ZelvoEngine::TouchScreenKeyboard;
using KeyboardRef = managed::Ref<TouchScreenKeyboard>;
using StringRef = managed::Ref<managed::String>;
using OpenFull = KeyboardRef (*)(StringRef, int32_t, bool, bool, bool, bool, StringRef);
using OpenSecure = KeyboardRef (*)(StringRef, int32_t, bool, bool, bool);
using OpenShort = KeyboardRef (*)(StringRef, int32_t, bool, bool);

// The first parameter is the instance, which the signature in the string leaves out, and the
// by-reference argument struct is passed as a pointer. The C++ type and the string have to be
// changed together.
const InternalCall<void(managed::Object*, TouchScreenKeyboardConstructorArguments*, managed::String*, managed::String*)>
    s_KeyboardConstructorHelper(
        "ZelvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(ZelvoEngine."
        "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
const InternalCall<void(managed::Object*)> s_KeyboardDestroy("ZelvoEngine.TouchScreenKeyboard::Destroy()");
const InternalCall<StringRef(managed::Object*)> s_KeyboardGetText("ZelvoEngine.TouchScreenKeyboard::get_text()");
const InternalCall<void(managed::Object*, managed::String*)> s_KeyboardSetText(
    "ZelvoEngine.TouchScreenKeyboard::set_text(System.String)");
// There is no instance parameter here: the setting belongs to no single keyboard.
const InternalCall<void(bool)> s_KeyboardSetHideInput("ZelvoEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
const InternalCall<bool(managed::Object*)> s_KeyboardGetActive("ZelvoEngine.TouchScreenKeyboard::get_active()");
const InternalCall<void(managed::Object*, bool)> s_KeyboardSetActive(
    "ZelvoEngine.TouchScreenKeyboard::set_active(System.Boolean)");
const InternalCall<bool(managed::Object*)> s_KeyboardGetDone("ZelvoEngine.TouchScreenKeyboard::get_done()");
const InternalCall<bool(managed::Object*)> s_KeyboardGetWasCanceled("ZelvoEngine.TouchScreenKeyboard::get_wasCanceled()");
const InternalCall<int32_t()> s_ApplicationGetPlatform("ZelvoEngine.Application::get_platform()");
}  // namespace

// This is the argument type named in the helper's signature; Construct itself fills the runtime's
// TouchScreenKeyboardConstructorArguments.
MANAGED_REGISTER(ZelvoEngine::TouchScreenKeyboard_InternalConstructorHelperArguments, ZelvoEngine::kEngineImage,
                 "ZelvoEngine", "TouchScreenKeyboard_InternalConstructorHelperArguments")
{
    MANAGED_FIELD(keyboardType);
    MANAGED_FIELD(autocorrection);
    MANAGED_FIELD(multiline);
    MANAGED_FIELD(secure);
    MANAGED_FIELD(alert);
}

MANAGED_REGISTER(ZelvoEngine::TouchScreenKeyboard, ZelvoEngine::kEngineImage, "ZelvoEngine", "TouchScreenKeyboard")
{
    builder.Sealed();
    MANAGED_FIELD(keyboardPtr).Private();
    // Open is overloaded, so each registration names the function pointer type that selects the
    // one meant.
    MANAGED_METHOD_OVERLOAD(Open, OpenFull);
    MANAGED_METHOD_OVERLOAD(Open, OpenSecure);
    MANAGED_METHOD_OVERLOAD(Open, OpenShort);
    MANAGED_METHOD(Destroy);
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(set_hideInput);
    MANAGED_METHOD(get_active);
    MANAGED_METHOD(set_active);
    MANAGED_METHOD(get_done);
    MANAGED_METHOD(get_wasCanceled);
    MANAGED_METHOD(get_isSupported);
}

namespace ZelvoEngine
{
// A separate step after creation: until it has run, the engine has not been asked for a keyboard.
void TouchScreenKeyboard::Construct(managed::Ref<managed::String> text, int32_t keyboardType, bool autocorrection,
                                    bool multiline, bool secure, bool alert,
                                    managed::Ref<managed::String> textPlaceholder)
{
    TouchScreenKeyboardConstructorArguments arguments;
    arguments.keyboardType = keyboardType;
    // The struct holds flags as numbers, so each bool is written as 1 or 0.
    arguments.autocorrection = autocorrection ? 1 : 0;
    arguments.multiline = multiline ? 1 : 0;
    arguments.secure = secure ? 1 : 0;
    arguments.alert = alert ? 1 : 0;
    // The engine receives raw pointers; the two string parameters hold their references until this
    // call returns.
    s_KeyboardConstructorHelper(this, &arguments, text.Get(), textPlaceholder.Get());
}

managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                            bool autocorrection, bool multiline, bool secure,
                                                            bool alert, managed::Ref<managed::String> textPlaceholder)
{
    managed::Ref<TouchScreenKeyboard> keyboard = managed::New<TouchScreenKeyboard>();
    keyboard->Construct(std::move(text), keyboardType, autocorrection, multiline, secure, alert,
                        std::move(textPlaceholder));
    return keyboard;
}

managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                            bool autocorrection, bool multiline, bool secure)
{
    // The alert is off and the placeholder is an empty string, not null.
    return Open(std::move(text), keyboardType, autocorrection, multiline, secure, false, managed::String::FromUtf8(""));
}

managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                            bool autocorrection, bool multiline)
{
    // Goes through the five-argument overload, so a call with four arguments ends up with secure
    // off, alert off and an empty placeholder.
    return Open(std::move(text), keyboardType, autocorrection, multiline, false);
}

// Leaves keyboardPtr alone on this side; Finalize looks at that field, not at whether this was
// called before.
void TouchScreenKeyboard::Destroy() { s_KeyboardDestroy(this); }
managed::Ref<managed::String> TouchScreenKeyboard::get_text() { return s_KeyboardGetText(this); }
void TouchScreenKeyboard::set_text(managed::Ref<managed::String> value) { s_KeyboardSetText(this, value.Get()); }
void TouchScreenKeyboard::set_hideInput(bool value) { s_KeyboardSetHideInput(value); }
bool TouchScreenKeyboard::get_active() { return s_KeyboardGetActive(this); }
void TouchScreenKeyboard::set_active(bool value) { s_KeyboardSetActive(this, value); }
bool TouchScreenKeyboard::get_done() { return s_KeyboardGetDone(this); }
bool TouchScreenKeyboard::get_wasCanceled() { return s_KeyboardGetWasCanceled(this); }
// Asks for the platform on each call; the decision itself is in IsSupportedOn, which depends on
// its argument alone and can be tried with any number.
bool TouchScreenKeyboard::get_isSupported() { return IsSupportedOn(s_ApplicationGetPlatform()); }

bool TouchScreenKeyboard::IsSupportedOn(int32_t platform)
{
    // A number not in the list gives false, so 8 is supported and 9 is not; a further platform has
    // to be added here.
    return platform == 8 || platform == 11 || platform == 21 || platform == 22 || platform == 23;
}

void TouchScreenKeyboard::Finalize()
{
    // A null pointer means there is no engine keyboard to release, as when the object was created
    // but Construct never ran.
    if (keyboardPtr != nullptr)
        detail::ReleaseInFinalizer([this] { Destroy(); });
    // The base finalizer comes last, because Destroy still passes this object to the engine.
    managed::Object::Finalize();
}
}  // namespace ZelvoEngine

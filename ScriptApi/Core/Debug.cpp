/*
 * Passes script logging, debug lines and the break request on to the engine through internal
 * calls. The log overloads first turn the message into text, then meet in Internal_Log, which gets
 * a numeric level and an optional context. Exceptions take their own path through
 * Internal_LogException and arrive as objects, not as text. Rays become lines, and lines are
 * converted to the engine's own vector and color types just before the call.
 */
#include "ScriptApi/Core/Debug.h"

#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/EngineValues.h"

namespace {
using ZelvoEngine::Color;
using ZelvoEngine::Debug;
using ZelvoEngine::Vector3;
using DrawLineShort = void (*)(Vector3, Vector3);
using DrawLineFull = void (*)(Vector3, Vector3, Color, float, bool);
using LogShort = void (*)(Debug::Message);
using LogWithContext = void (*)(Debug::Message, Debug::Context);
using LogExceptionShort = void (*)(managed::Ref<managed::Exception>);
using LogExceptionWithContext = void (*)(managed::Ref<managed::Exception>, Debug::Context);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Debug, kEngineAssemblyName, "ZelvoEngine", "Debug")
{
    builder.Sealed();
    // The name alone is ambiguous, so the function pointer alias selects which overload is
    // registered.
    MANAGED_METHOD_OVERLOAD(DrawLine, DrawLineShort);
    MANAGED_METHOD_OVERLOAD(DrawLine, DrawLineFull);
    MANAGED_METHOD(INTERNAL_CALL_DrawLine);
    // DrawRay has the same two parameter lists as DrawLine, so it shares the aliases.
    MANAGED_METHOD_OVERLOAD(DrawRay, DrawLineShort);
    MANAGED_METHOD_OVERLOAD(DrawRay, DrawLineFull);
    MANAGED_METHOD(Break);
    MANAGED_METHOD(get_isDebugBuild);
    MANAGED_METHOD_OVERLOAD(Log, LogShort);
    MANAGED_METHOD_OVERLOAD(Log, LogWithContext);
    MANAGED_METHOD_OVERLOAD(LogError, LogShort);
    MANAGED_METHOD_OVERLOAD(LogError, LogWithContext);
    MANAGED_METHOD_OVERLOAD(LogWarning, LogShort);
    MANAGED_METHOD_OVERLOAD(LogWarning, LogWithContext);
    MANAGED_METHOD_OVERLOAD(LogException, LogExceptionShort);
    MANAGED_METHOD_OVERLOAD(LogException, LogExceptionWithContext);
    MANAGED_METHOD(Internal_Log);
    MANAGED_METHOD(Internal_LogException);
}

namespace ZelvoEngine {

namespace {
// The text is the managed signature and the template argument is its C++ form: a parameter marked
// & there is a pointer here. The two are written separately and have to be changed together.
const InternalCall<void(Vector3f*, Vector3f*, ColorRGBA*, float, bool)> s_DrawLine(
    "ZelvoEngine.Debug::INTERNAL_CALL_DrawLine(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&,ZelvoEngine.Color&,System.Single,System.Boolean)");
const InternalCall<void()> s_Break("ZelvoEngine.Debug::Break()");
const InternalCall<void(int32_t, managed::String*, managed::Object*)> s_InternalLog(
    "ZelvoEngine.Debug::Internal_Log(System.Int32,System.String,ZelvoEngine.Object)");
const InternalCall<void(managed::Object*, managed::Object*)> s_InternalLogException(
    "ZelvoEngine.Debug::Internal_LogException(System.Exception,ZelvoEngine.Object)");
const InternalCall<bool()> s_GetIsDebugBuild("ZelvoEngine.Debug::get_isDebugBuild()");

// The message's text form; a null one throws NullReferenceException here, before anything is
// logged. Formatting writes boxed numbers as numbers and other objects through their ToString().
managed::Ref<managed::String> TextOf(const Debug::Message& message) {
    if (message.IsNull()) managed::detail::ThrowNullDereference();
    return managed::Format("{0}", message);
}

// What Log shows for a null message.
managed::Ref<managed::String> TextOrPlaceholder(const Debug::Message& message) {
    return message.IsNull() ? MANAGED_STR("Null") : TextOf(message);
}
}  // namespace

// The short form means a white line with duration 0 and the depth test on.
void Debug::DrawLine(Vector3 start, Vector3 end) { DrawLine(start, end, Color::get_white(), 0, true); }

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    INTERNAL_CALL_DrawLine(start, end, color, duration, depthTest);
}

void Debug::INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest) {
    // The engine gets pointers to these converted locals, so they must live until the call
    // returns, and anything written through them would not reach the caller's values.
    Vector3f engineStart = ToEngine(start);
    Vector3f engineEnd = ToEngine(end);
    ColorRGBA engineColor = ToEngine(color);
    s_DrawLine(&engineStart, &engineEnd, &engineColor, duration, depthTest);
}

// With start (1, 2, 0) and dir (0, 0, 5) the line ends at (1, 2, 5); dir is a displacement, so its
// length sets the length of the line.
void Debug::DrawRay(Vector3 start, Vector3 dir) { DrawLine(start, start + dir, Color::get_white(), 0, true); }

void Debug::DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest) {
    DrawLine(start, start + dir, color, duration, depthTest);
}

void Debug::Break() { s_Break(); }
bool Debug::get_isDebugBuild() { return s_GetIsDebugBuild(); }

// Log of a null message reaches the engine as level 0 with the text "Null" and an empty context.
void Debug::Log(Message message) { Internal_Log(kLevelMessage, TextOrPlaceholder(message), {}); }
void Debug::Log(Message message, Context context) {
    Internal_Log(kLevelMessage, TextOrPlaceholder(message), std::move(context));
}
void Debug::LogError(Message message) { Internal_Log(kLevelError, TextOrPlaceholder(message), {}); }
void Debug::LogError(Message message, Context context) { Internal_Log(kLevelError, TextOf(message), std::move(context)); }
// A boxed 3 is formatted through "{0}" and goes out as the text "3" at level 1.
void Debug::LogWarning(Message message) { Internal_Log(kLevelWarning, TextOf(message), {}); }
void Debug::LogWarning(Message message, Context context) {
    Internal_Log(kLevelWarning, TextOf(message), std::move(context));
}
void Debug::LogException(managed::Ref<managed::Exception> exception) { Internal_LogException(std::move(exception), {}); }
void Debug::LogException(managed::Ref<managed::Exception> exception, Context context) {
    Internal_LogException(std::move(exception), std::move(context));
}

// The Ref parameters live until this function returns, so they hold the objects while the engine
// works with the raw pointers.
void Debug::Internal_Log(int32_t level, managed::Ref<managed::String> message, Context context) {
    s_InternalLog(level, message.Get(), context.Get());
}

void Debug::Internal_LogException(managed::Ref<managed::Exception> exception, Context context) {
    s_InternalLogException(exception.Get(), context.Get());
}

}  // namespace ZelvoEngine

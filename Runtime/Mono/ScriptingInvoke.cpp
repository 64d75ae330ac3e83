/*
 * Finds script methods, gathers their arguments and calls them so that a script exception ends as
 * a log entry and a report instead of spreading into engine code. Both invocation classes go
 * through Call, which checks the thread, makes the call and keeps the exception; the functions in
 * the detail namespace serve the short path that builds no invocation. Arguments are added in
 * parameter order before the call. Numbers and strings live inside the invocation, and the
 * argument block points at them.
 */
#include "Runtime/Mono/ScriptingInvoke.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace scriptinginvoke_detail
{
// The false is for callers to hand straight on as "the method did not complete". A null method is
// named "(none)", so its name is not asked for.
bool RefuseOffMainThread(ScriptingMethodRef method)
{
    std::string text = "Script method ";
    text += method.method != nullptr ? ScriptingMethodGetName(method.method) : "(none)";
    text += " may only be called on the main thread; the call was dropped";
    ErrorString(text);
    return false;
}

bool LogAndReportException(managed::Exception* exception, int contextInstanceID)
{
    LogScriptingException(exception, contextInstanceID);
    ReportUnhandledScriptingException(exception);
    return false;
}

bool InvokeLoggedCheckingThread(const managed::Method* method, managed::Object* object, int contextInstanceID)
{
    // Reaching this function does not mean the thread is wrong, only that its kept answer did not
    // say "main". If the whole check passes, the call is made as usual.
    if (!CanCallScriptCodeOnThisThread())
        return RefuseOffMainThread(ScriptingMethodRef{method, 0});
    return InvokeLoggedOnPermittedThread(method, object, contextInstanceID);
}
}  // namespace scriptinginvoke_detail

using namespace scriptinginvoke_detail;

managed::Ref<managed::Object> ScriptingInvokeMethod(ScriptingMethodRef method, managed::Object* object, void** arguments,
                                                    managed::Ref<managed::Exception>* exception, int convertFlags)
{
    // Only bit 0 counts: convertFlags 3 converts, 2 does not.
    return managed::Invoke(method.method, object, arguments, exception, (convertFlags & 1) != 0);
}

managed::Ref<managed::Object> ScriptingInvokeMethodPlain(ScriptingMethodRef method, managed::Object* object,
                                                         void** arguments, managed::Ref<managed::Exception>* exception)
{
    return managed::Invoke(method.method, object, arguments, exception, false);
}

ScriptingMethodRef FindMethodByName(managed::Class* klass, const char* name, int filterFlags)
{
    // The -1 accepts any parameter count.
    return ScriptingFindMethod(klass, name, -1, filterFlags);
}

ScriptingMethodRef FindMethodByClassNames(const char* assemblyName, const char* nameSpace, const char* className,
                                          const char* methodName, int filterFlags)
{
    managed::Class* klass = FindClassInAssemblies(assemblyName, nameSpace, className);
    return klass != nullptr ? FindMethodByName(klass, methodName, filterFlags) : ScriptingMethodRef();
}

// ---- ScriptingInvocationNoArgs ----

managed::Ref<managed::Object> ScriptingInvocationNoArgs::Call(void** arguments, managed::Ref<managed::Exception>* exception)
{
    managed::Ref<managed::Exception> local;
    // Without a reference from the caller a local one takes its place, so the exception is caught
    // and handled either way.
    managed::Ref<managed::Exception>& thrown = exception != nullptr ? *exception : local;
    // Cleared before the early returns too, so an exception left from an earlier call cannot be
    // taken for one of this call.
    thrown = nullptr;
    if (m_Method.IsNull())
        return {};
    if (!CanCallScriptCodeOnThisThread())
    {
        RefuseOffMainThread(m_Method);
        return {};
    }
    managed::Ref<managed::Object> result = ScriptingInvokeMethodPlain(m_Method, m_Object, arguments, &thrown);
    if (thrown.IsNull())
        return result;
    // A later call that succeeds does not clear this, so GetLastException gives the latest
    // exception of this invocation, not the outcome of its latest call.
    m_LastException = thrown;
    if (m_LogException)
        LogScriptingException(thrown.Get(), m_ContextInstanceID);
    ReportUnhandledScriptingException(thrown.Get());
    return {};
}

managed::Ref<managed::Object> ScriptingInvocationNoArgs::InvokeChecked(managed::Ref<managed::Exception>* exception)
{
    return Call(nullptr, exception);
}

managed::Ref<managed::Object> ScriptingInvocationNoArgs::Invoke()
{
    managed::Ref<managed::Exception> exception;
    // InvokeChecked is virtual: on a ScriptingInvocation this passes its arguments, on the base
    // class none.
    return InvokeChecked(&exception);
}

// ---- ScriptingInvocation ----

ScriptingInvocation::ScriptingInvocation(managed::Class* klass, const char* methodName)
    : ScriptingInvocationNoArgs(FindMethodByName(klass, methodName, 0))
{
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindMethodByClassNames(assemblyName, nameSpace, className, methodName, 0))
{
}

void ScriptingInvocation::Add(ArgumentKind kind, void* pointer)
{
    // The one place that refuses an eleventh argument. The typed functions test the count only to
    // keep away from m_Values[10], then leave the error to this.
    if (m_Count >= kMaxArguments)
    {
        ErrorString("A script invocation takes at most ten arguments");
        return;
    }
    m_Arguments[m_Count] = pointer;
    m_Kinds[m_Count] = kind;
    ++m_Count;
}

void ScriptingInvocation::AddBoolean(bool value)
{
    // The argument block needs an address, so the value goes into this object's slot first. The
    // pointer refers to this very invocation, which must therefore stay in place until the call.
    if (m_Count < kMaxArguments)
        m_Values[m_Count] = value ? 1 : 0;
    Add(kArgumentBoolean, m_Count < kMaxArguments ? &m_Values[m_Count] : nullptr);
}

void ScriptingInvocation::AddInt(int32_t value)
{
    if (m_Count < kMaxArguments)
        m_Values[m_Count] = value;
    Add(kArgumentInt, m_Count < kMaxArguments ? &m_Values[m_Count] : nullptr);
}

void ScriptingInvocation::AddFloat(float value)
{
    // Copies the bits without converting: 1.0f is kept as 0x3F800000, not as the integer 1.
    if (m_Count < kMaxArguments)
        std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    Add(kArgumentFloat, m_Count < kMaxArguments ? &m_Values[m_Count] : nullptr);
}

void ScriptingInvocation::AddString(const char* text)
{
    // Tested before a string is made, because m_Strings has ten places as well; Add then logs the
    // error.
    if (m_Count >= kMaxArguments)
    {
        Add(kArgumentString, nullptr);
        return;
    }
    // m_Arguments holds just a raw pointer, so this reference is what the invocation keeps the new
    // string alive with.
    m_Strings[m_Count] = CreateScriptingString(text);
    Add(kArgumentString, m_Strings[m_Count].Get());
}

void ScriptingInvocation::AddObject(managed::Object* object)
{
    // The invocation takes no reference of its own; the caller has to keep the object alive until
    // the call. The same goes for AddArray.
    Add(kArgumentObject, object);
}

void ScriptingInvocation::AddStruct(void* value)
{
    // Only the address is kept, so the value must outlive the call, and a change made to it before
    // the call is seen by the method.
    Add(kArgumentStruct, value);
}

void ScriptingInvocation::AddArray(managed::ArrayBase* array)
{
    Add(kArgumentArray, array);
}

void ScriptingInvocation::TrimArgumentsToMethod()
{
    if (m_Method.IsNull())
        return;
    // Three arguments for a method with one parameter leave the first. Too few arguments stay too
    // few, which ArgumentsMatch then shows.
    int parameters = ScriptingMethodGetParameterCount(m_Method.method);
    if (m_Count > parameters)
        m_Count = parameters;
}

bool ScriptingInvocation::ArgumentsMatch() const
{
    // A missing method never matches, not even with no arguments, so InvokeIfArgumentsMatch does
    // not go on to call it.
    return !m_Method.IsNull() && m_Count == ScriptingMethodGetParameterCount(m_Method.method);
}

managed::Ref<managed::Object> ScriptingInvocation::InvokeChecked(managed::Ref<managed::Exception>* exception)
{
    return Call(m_Count > 0 ? m_Arguments : nullptr, exception);
}

managed::Ref<managed::Object> ScriptingInvocation::InvokeIfArgumentsMatch()
{
    if (!ArgumentsMatch())
        return {};
    return Invoke();
}

bool ScriptingInvocation::InvokeBoolean()
{
    managed::Ref<managed::Exception> exception;
    return InvokeBoolean(&exception);
}

bool ScriptingInvocation::InvokeBoolean(managed::Ref<managed::Exception>* exception)
{
    managed::Ref<managed::Object> result = InvokeChecked(exception);
    // The class must be exactly bool before the bytes are read as one. A method that returns an
    // int gives false whatever its value, as do a void method, a refused call and an exception.
    if (result.IsNull() || result->GetClass() != managed::ClassOf<bool>())
        return false;
    return *static_cast<const bool*>(managed::Class::Unbox(result.Get()));
}

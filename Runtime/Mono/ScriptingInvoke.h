#pragma once
// Calling script-level methods from the engine. Every call from engine code into a script method
// goes through an invocation: it names the method, the object it runs on and up to ten arguments,
// catches a script exception, logs it with its script stack trace and the instance ID of the engine
// object concerned, reports it as unhandled and returns no result, so that the engine carries on.
//
// Script code runs on the main thread. A thread that is reading objects (inside an ObjectReadScope,
// whose objects nobody else sees yet) may run their constructors and serialization callbacks; any
// other thread is refused with an error and queues its call instead (MainThreadScriptCalls.h).
#include <cstdint>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/Ref.h"
#include "Platform/Managed/SafePoint.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Calls the method with an argument block (one pointer per parameter: the value's address for
// value types, the object itself for references). With bit 0 of convertFlags the arguments are
// objects (value types boxed) that the runtime converts to the parameter types first.
// A thrown exception goes to *exception (cleared otherwise) and no further. The result is null for
// void methods and after an exception; value results come back boxed.
managed::Ref<managed::Object> ScriptingInvokeMethod(ScriptingMethodRef method, managed::Object* object, void** arguments,
                                                    managed::Ref<managed::Exception>* exception, int convertFlags);
managed::Ref<managed::Object> ScriptingInvokeMethodPlain(ScriptingMethodRef method, managed::Object* object,
                                                         void** arguments, managed::Ref<managed::Exception>* exception);

// Whether the calling thread may run script code now (see above).
inline bool CanCallScriptCodeOnThisThread()
{
    return CurrentThreadIsMainThread() || managed::ObjectReadScope::IsInside();
}

// The first method of that name (any parameter count) in the class or, unless filter bit 8 is
// set, its bases that passes the filter bits (1: no static, 2: no instance, 4: no parameters).
ScriptingMethodRef FindMethodByName(managed::Class* klass, const char* name, int filterFlags);
// Class lookup through the script manager (the assembly name is not used), then FindMethodByName.
ScriptingMethodRef FindMethodByClassNames(const char* assemblyName, const char* nameSpace, const char* className,
                                          const char* methodName, int filterFlags);

namespace scriptinginvoke_detail
{
// The rare ends of InvokeScriptMethodLogged, out of line; both return false.
bool RefuseOffMainThread(ScriptingMethodRef method);
bool LogAndReportException(managed::Exception* exception, int contextInstanceID);

// The call itself, once the thread may run script code.
[[gnu::always_inline]] inline bool InvokeLoggedOnPermittedThread(const managed::Method* method, managed::Object* object,
                                                                 int contextInstanceID)
{
    managed::Ref<managed::Exception> exception;
    managed::Invoke(method, object, nullptr, &exception);
    if (exception.IsNull()) [[likely]]
        return true;
    return LogAndReportException(exception.Get(), contextInstanceID);
}

// InvokeScriptMethodLogged on a thread whose kept answer is not "main": the whole thread check
// first. Out of line, so that the common path keeps nothing of it across the call.
bool InvokeLoggedCheckingThread(const managed::Method* method, managed::Object* object, int contextInstanceID);
}  // namespace scriptinginvoke_detail

// The call of a parameterless method that an invocation makes, without building one (the path of
// every update of every behaviour): false when it threw; the exception was logged with the context
// instance ID and reported. Inline, so that an update reaches the script method through the
// method's invoker alone.
[[gnu::always_inline]] inline bool InvokeScriptMethodLogged(ScriptingMethodRef method, managed::Object* object,
                                                         int contextInstanceID)
{
    if (!CurrentThreadIsKnownMainThread()) [[unlikely]]
        return scriptinginvoke_detail::InvokeLoggedCheckingThread(method.method, object, contextInstanceID);
    return scriptinginvoke_detail::InvokeLoggedOnPermittedThread(method.method, object, contextInstanceID);
}

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodRef method) : m_Method(method) {}
    explicit ScriptingInvocationNoArgs(const managed::Method* method) : m_Method{method, 0} {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // The object the method runs on (null for static methods).
    void SetObject(managed::Object* object) { m_Object = object; }
    // The engine object on whose behalf the call is made, named with a logged exception.
    void SetContextInstanceID(int instanceID) { m_ContextInstanceID = instanceID; }
    // With false an exception is stored and reported, not logged.
    void SetLogException(bool log) { m_LogException = log; }

    ScriptingMethodRef GetMethod() const { return m_Method; }
    managed::Object* GetObject() const { return m_Object; }
    const managed::Ref<managed::Exception>& GetLastException() const { return m_LastException; }

    // Calls and returns the result (null for void methods and after an exception, boxed for values).
    // An invocation without a method must not be invoked.
    virtual managed::Ref<managed::Object> InvokeChecked(managed::Ref<managed::Exception>* exception);
    // Always true here; invocations with arguments compare the count with the method's parameters.
    virtual bool ArgumentsMatch() const { return true; }
    managed::Ref<managed::Object> Invoke();

protected:
    managed::Ref<managed::Object> Call(void** arguments, managed::Ref<managed::Exception>* exception);

    ScriptingMethodRef m_Method;
    managed::Object* m_Object = nullptr;
    int m_ContextInstanceID = 0;
    bool m_LogException = true;
    managed::Ref<managed::Exception> m_LastException;
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    static constexpr int kMaxArguments = 10;

    enum ArgumentKind
    {
        kArgumentBoolean = 0,
        kArgumentInt = 1,
        kArgumentFloat = 2,
        kArgumentString = 3,
        kArgumentObject = 4,
        kArgumentStruct = 5,
        kArgumentArray = 6,
    };

    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodRef method) : ScriptingInvocationNoArgs(method) {}
    explicit ScriptingInvocation(const managed::Method* method) : ScriptingInvocationNoArgs(method) {}
    // FindMethodByName without filter; the method stays null when not found.
    ScriptingInvocation(managed::Class* klass, const char* methodName);
    // Class lookup through the script manager, then the method as above.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName);

    // Each stores the value at the next index; at most kMaxArguments.
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new script string of the UTF-8 text, held by the invocation.
    void AddString(const char* text);
    void AddObject(managed::Object* object);
    // The address of a value-type value (usually inside a boxed object).
    void AddStruct(void* value);
    void AddArray(managed::ArrayBase* array);
    // Drops the arguments beyond the method's parameter count.
    void TrimArgumentsToMethod();
    int GetArgumentCount() const { return m_Count; }

    managed::Ref<managed::Object> InvokeChecked(managed::Ref<managed::Exception>* exception) override;
    bool ArgumentsMatch() const override;
    // Null without calling when the argument count differs from the method's.
    managed::Ref<managed::Object> InvokeIfArgumentsMatch();
    // For methods that return a boolean: true when the call returned true.
    bool InvokeBoolean();
    bool InvokeBoolean(managed::Ref<managed::Exception>* exception);

private:
    void Add(ArgumentKind kind, void* pointer);

    int32_t m_Values[kMaxArguments] = {};
    void* m_Arguments[kMaxArguments] = {};
    int32_t m_Kinds[kMaxArguments] = {};
    int32_t m_Count = 0;
    managed::Ref<managed::Object> m_Strings[kMaxArguments];
};

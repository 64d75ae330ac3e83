#pragma once
// Calling script-level methods from the engine.
#include "Platform/Managed/Ref.h"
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

// A call without arguments whose exception is logged (LogScriptingException, instance ID 0 unless
// set) instead of passed on.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodRef method) : m_Method(method) {}
    explicit ScriptingInvocationNoArgs(const managed::Method* method) : m_Method{method, 0} {}

    void SetObject(managed::Object* object) { m_Object = object; }
    void SetLogInstanceID(int instanceID) { m_LogInstanceID = instanceID; }

    // Null without a method or when the method threw; `exception` (optional) receives what it threw.
    managed::Ref<managed::Object> Invoke(managed::Ref<managed::Exception>* exception = nullptr);

private:
    ScriptingMethodRef m_Method;
    managed::Object* m_Object = nullptr;
    int m_LogInstanceID = 0;
};

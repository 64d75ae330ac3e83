#include "Runtime/Mono/ScriptingInvoke.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingExceptions.h"

managed::Ref<managed::Object> ScriptingInvokeMethod(ScriptingMethodRef method, managed::Object* object, void** arguments,
                                                    managed::Ref<managed::Exception>* exception, int convertFlags)
{
    return managed::Invoke(method.method, object, arguments, exception, (convertFlags & 1) != 0);
}

managed::Ref<managed::Object> ScriptingInvokeMethodPlain(ScriptingMethodRef method, managed::Object* object,
                                                         void** arguments, managed::Ref<managed::Exception>* exception)
{
    return managed::Invoke(method.method, object, arguments, exception, false);
}

managed::Ref<managed::Object> ScriptingInvocationNoArgs::Invoke(managed::Ref<managed::Exception>* exception)
{
    managed::Ref<managed::Exception> thrown;
    managed::Ref<managed::Object> result;
    if (!m_Method.IsNull())
        result = ScriptingInvokeMethodPlain(m_Method, m_Object, nullptr, &thrown);
    if (!thrown.IsNull())
        LogScriptingException(thrown.Get(), m_LogInstanceID);
    if (exception != nullptr)
        *exception = thrown;
    return result;
}

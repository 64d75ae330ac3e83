#pragma once
// Raising script-level exceptions from internal calls, and the logger of exceptions that reach
// the engine. Each Raise* builds the exception object and throws it into the calling script
// code (a C++ throw that the invocation running that code catches); none returns.
// Formatted messages are cut at 5,119 bytes.
#include "Runtime/Mono/ScriptingTypes.h"

// "ZelvoEngine" "ZelvoException" of the engine assembly.
[[noreturn]] void RaiseZelvoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "System" classes of the core library, and "System.Security" "SecurityException".
[[noreturn]] void RaiseNullReferenceExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException();  // empty message
[[noreturn]] void RaiseNullReferenceForNullValue();  // message "(null)"
// Raises NullReferenceException "(null)" for null; returns other values unchanged.
template <class T>
T* RaiseNullReferenceIfNull(T* value)
{
    if (value == nullptr)
        RaiseNullReferenceForNullValue();
    return value;
}

// Raises an exception of a class found by (image, namespace, name) with a message; when the class
// is missing, a plain System.Exception with that message is raised instead.
[[noreturn]] void RaiseScriptingException(managed::Image* image, const char* nameSpace, const char* name,
                                          const char* message);

// Logs a script-level exception that reached the engine, with the instance ID of the object
// concerned. The invocation layer installs the full logger (stack trace, unhandled-exception
// report); until then the message and the trace go to the log as an exception entry.
using LogScriptingExceptionFunction = void (*)(managed::Exception* exception, int instanceID);
void LogScriptingException(managed::Exception* exception, int instanceID);
void SetLogScriptingExceptionFunction(LogScriptingExceptionFunction function);  // null: the default

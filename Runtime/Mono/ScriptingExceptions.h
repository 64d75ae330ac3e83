#pragma once
// Raising script-level exceptions from internal calls, and the logger of exceptions that reach
// the engine. Each Raise* builds the exception object and throws it into the calling script
// code (a C++ throw that the invocation running that code catches); none returns.
// Formatted messages are cut at 5,119 bytes.
#include <string>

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

// Logs a script-level exception that reached the engine: its message and script-level stack
// trace (through the engine's stack-trace utility), with the prefix in front of the message and
// the instance ID of the engine object concerned, as an exception entry (mode 0x20104).
void LogScriptingException(managed::Exception* exception, int instanceID, const char* prefix = "");

// For tests: called after each LogScriptingException with what was logged; null removes it.
using ScriptingExceptionLogObserver = void (*)(managed::Exception* exception, int instanceID, const std::string& message,
                                               const std::string& stackTrace);
void SetScriptingExceptionLogObserver(ScriptingExceptionLogObserver observer);

// The runtime's unhandled-exception event: each invocation that caught a script exception
// reports it here, after logging it, on the thread that ran the script code. The report calls the
// native handlers added here, then raises the application domain's UnhandledException event,
// which script code subscribes to (the engine's catcher does so at start-up); a handler that
// throws is ignored. Handlers are added at start-up, before threads report.
using ScriptingUnhandledExceptionHandler = void (*)(managed::Exception* exception);
void AddScriptingUnhandledExceptionHandler(ScriptingUnhandledExceptionHandler handler);
void RemoveScriptingUnhandledExceptionHandler(ScriptingUnhandledExceptionHandler handler);
void ReportUnhandledScriptingException(managed::Exception* exception);

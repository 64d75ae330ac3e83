#include "Runtime/Mono/ScriptingExceptions.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace scriptingexceptions_detail
{
// Longer messages are cut at this size less one byte.
constexpr size_t kMessageBufferSize = 5120;

[[noreturn]] void RaiseFormatted(managed::Image* image, const char* nameSpace, const char* name, const char* format,
                                 va_list args)
{
    char message[kMessageBufferSize];
    vsnprintf(message, sizeof(message), format, args);
    RaiseScriptingException(image, nameSpace, name, message);
}

void DefaultLogScriptingException(managed::Exception* exception, int instanceID)
{
    managed::Ref<managed::String> text = exception->ToString();
    std::string utf8 = text.IsNull() ? std::string() : text->ToUtf8();
    LogMessage(utf8.c_str(), 0, "", 0, kLogModeScriptingException, instanceID, 0);
}

std::atomic<LogScriptingExceptionFunction> gLogScriptingException{nullptr};
}  // namespace scriptingexceptions_detail

using namespace scriptingexceptions_detail;

void RaiseScriptingException(managed::Image* image, const char* nameSpace, const char* name, const char* message)
{
    managed::Class* exceptionClass = ScriptingClassFromName(image, nameSpace, name);
    managed::Ref<managed::Exception> exception = managed::CreateException(exceptionClass, message);
    if (exception.IsNull())
        exception = managed::New<managed::Exception>(managed::String::FromUtf8(message));
    managed::Throw(std::move(exception));
}

#define SCRIPTING_RAISE_FORMATTED(image, nameSpace, name)        \
    va_list args;                                                \
    va_start(args, format);                                      \
    RaiseFormatted((image), (nameSpace), (name), format, args);

void RaiseZelvoException(const char* format, ...)
{
    SCRIPTING_RAISE_FORMATTED(GetEngineImage(), "ZelvoEngine", "ZelvoException")
}

void RaiseNullReferenceExceptionFormat(const char* format, ...)
{
    SCRIPTING_RAISE_FORMATTED(GetCorlibImage(), "System", "NullReferenceException")
}

void RaiseArgumentException(const char* format, ...)
{
    SCRIPTING_RAISE_FORMATTED(GetCorlibImage(), "System", "ArgumentException")
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    SCRIPTING_RAISE_FORMATTED(GetCorlibImage(), "System", "IndexOutOfRangeException")
}

void RaiseSecurityException(const char* format, ...)
{
    SCRIPTING_RAISE_FORMATTED(GetCorlibImage(), "System.Security", "SecurityException")
}

#undef SCRIPTING_RAISE_FORMATTED

void RaiseNullReferenceException()
{
    RaiseScriptingException(GetCorlibImage(), "System", "NullReferenceException", "");
}

void RaiseNullReferenceForNullValue()
{
    RaiseScriptingException(GetCorlibImage(), "System", "NullReferenceException", "(null)");
}

void LogScriptingException(managed::Exception* exception, int instanceID)
{
    if (exception == nullptr)
        return;
    LogScriptingExceptionFunction function = gLogScriptingException.load(std::memory_order_acquire);
    (function != nullptr ? function : DefaultLogScriptingException)(exception, instanceID);
}

void SetLogScriptingExceptionFunction(LogScriptingExceptionFunction function)
{
    gLogScriptingException.store(function, std::memory_order_release);
}

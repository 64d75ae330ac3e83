/*
 * Turns fixed or printf-style messages into managed exceptions thrown into script code, and
 * handles the exceptions that come back out to the engine. The raising functions end in
 * RaiseScriptingException, which finds the class, builds the object and throws it. In the other
 * direction LogScriptingException writes a log entry and then tells one observer, while
 * ReportUnhandledScriptingException passes the exception to the added handlers and then to the
 * application domain. The observer is an atomic pointer; the handler list has no lock, so it has
 * to be filled before threads report.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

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

// Null while nobody observes. The setter's release store pairs with the logger's acquire load, so
// what the setting thread wrote before is visible to the observer when it runs.
std::atomic<ScriptingExceptionLogObserver> g_LogObserver{nullptr};

// The vector is built on the first call, so a handler can be added during static initialisation,
// whatever the order of the source files.
std::vector<ScriptingUnhandledExceptionHandler>& UnhandledHandlers()
{
    static std::vector<ScriptingUnhandledExceptionHandler> s_Handlers;
    return s_Handlers;
}
}  // namespace scriptingexceptions_detail

using namespace scriptingexceptions_detail;

void RaiseScriptingException(managed::Image* image, const char* nameSpace, const char* name, const char* message)
{
    managed::Class* exceptionClass = ScriptingClassFromName(image, nameSpace, name);
    managed::Ref<managed::Exception> exception = managed::CreateException(exceptionClass, message);
    // With no exception of the wanted class, a plain one carries the same text, so control still
    // leaves by a throw and never returns to a caller that counts on [[noreturn]].
    if (exception.IsNull())
        exception = managed::New<managed::Exception>(managed::String::FromUtf8(message));
    managed::Throw(std::move(exception));
}

// A macro because va_start works only inside the variadic function itself and must name its last
// fixed parameter, here format. It brings its own final semicolon, so its uses have none.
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

void LogScriptingException(managed::Exception* exception, int instanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionStrings strings;
    ExtractScriptingExceptionStrings(exception, strings);
    // A null prefix counts as empty, since a std::string cannot be built from a null pointer. The
    // observer below gets this joined text too, not the bare message.
    std::string message = prefix != nullptr ? prefix : "";
    message += strings.message;
    PrintLogMessage(message.c_str(), strings.processedStackTrace.c_str(), strings.stackTrace.c_str(),
                    strings.errorNumber, strings.file.c_str(), strings.line, kLogModeScriptingException, instanceID, 0);
    // Loaded once, so the pointer tested is the pointer called, even if another thread clears the
    // observer in between.
    if (ScriptingExceptionLogObserver observer = g_LogObserver.load(std::memory_order_acquire))
        observer(exception, instanceID, message, strings.stackTrace);
}

void SetScriptingExceptionLogObserver(ScriptingExceptionLogObserver observer)
{
    g_LogObserver.store(observer, std::memory_order_release);
}

void AddScriptingUnhandledExceptionHandler(ScriptingUnhandledExceptionHandler handler)
{
    if (handler != nullptr)
        UnhandledHandlers().push_back(handler);
}

void RemoveScriptingUnhandledExceptionHandler(ScriptingUnhandledExceptionHandler handler)
{
    std::vector<ScriptingUnhandledExceptionHandler>& handlers = UnhandledHandlers();
    // Takes out every equal entry: a handler added twice is gone after one call, and one that was
    // not added changes nothing.
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

void ReportUnhandledScriptingException(managed::Exception* exception)
{
    if (exception == nullptr)
        return;
    // A copy: a handler may unsubscribe itself.
    std::vector<ScriptingUnhandledExceptionHandler> handlers = UnhandledHandlers();
    for (ScriptingUnhandledExceptionHandler handler : handlers)
    {
        // The try is inside the loop, so a handler that throws does not keep the later ones from
        // being called.
        try
        {
            handler(exception);
        }
        catch (...)
        {
        }
    }
    // The runtime's last-chance event, which script code subscribes to. The engine goes on.
    try
    {
        managed::AppDomain::get_CurrentDomain()->RaiseUnhandledException(managed::Ref<managed::Object>(exception), false);
    }
    catch (...)
    {
    }
}

/*
 * Carries log messages through an optional pre-hook and an optional callback to the console.
 * LogMessage runs the pre-hook, then PrintLogMessage derives a kind and a console level from the
 * mode bits, calls the callback and prints. Output passes through ConsolePrintfV, where a print
 * hook can hold it back. The hooks are atomics, so they can be switched while other threads log,
 * and the callback is read together with its thread rule under a version counter.
 */
#include "Runtime/Core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/ThreadID.h"

namespace logdetail
{
// Switched by script code while the loading thread, decoders and workers log.
std::atomic<LogMessageHook> g_LogMessageHook{nullptr};
std::atomic<LogCallback> g_LogCallback{nullptr};
std::atomic<bool> g_LogCallbackAllThreads{false};
std::atomic<ConsolePrintHook> g_ConsolePrintHook{nullptr};
// The callback and its thread rule change together: odd while SetLogCallback writes them, so that
// a reader never pairs one callback with another's rule (a main-thread-only callback called from
// a worker).
std::atomic<unsigned> g_LogCallbackVersion{0};

struct LogCallbackSetting
{
    LogCallback callback;
    bool allThreads;
};

// Reads without a lock: it copies both values and keeps them only if the version was even and did
// not change meanwhile. Otherwise it starts again, so a reader may spin briefly during a write.
LogCallbackSetting ReadLogCallback()
{
    for (;;)
    {
        const unsigned before = g_LogCallbackVersion.load(std::memory_order_acquire);
        if (before & 1u)
            continue;
        LogCallbackSetting setting{g_LogCallback.load(std::memory_order_relaxed),
                                   g_LogCallbackAllThreads.load(std::memory_order_relaxed)};
        // Keeps the two loads above from moving past the second version check, which would then
        // prove nothing about them.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (g_LogCallbackVersion.load(std::memory_order_relaxed) == before)
            return setting;
    }
}

void WriteLogCallback(LogCallback callback, bool allThreads)
{
    unsigned version = g_LogCallbackVersion.load(std::memory_order_relaxed);
    for (;;)
    {
        // Clearing the low bit makes the exchange expect an even version. While another writer
        // holds it odd, the exchange fails, reloads the version and tries again, so writers take
        // turns.
        version &= ~1u;
        if (g_LogCallbackVersion.compare_exchange_weak(version, version + 1, std::memory_order_acquire,
                                                       std::memory_order_relaxed))
            break;
    }
    // Orders the odd version before the two stores, so a reader that sees a new value also sees
    // that the version moved.
    std::atomic_thread_fence(std::memory_order_release);
    g_LogCallback.store(callback, std::memory_order_relaxed);
    g_LogCallbackAllThreads.store(allThreads, std::memory_order_relaxed);
    // The local version still holds the even value from before the exchange: 4 was published as 5
    // and now becomes 6.
    g_LogCallbackVersion.store(version + 2, std::memory_order_release);
}

// Set while this thread is inside the callback or the console: a message
// logged from there is dropped rather than recursing.
thread_local bool t_InsideLogger = false;

FILE* ConsoleStream()
{
    static FILE* stream = stdout;
    return stream;
}

void PrintOnLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsolePrintfV(level, format, args);
    va_end(args);
}
}

void SetLogMessageHook(LogMessageHook hook)
{
    logdetail::g_LogMessageHook.store(hook, std::memory_order_release);
}

void SetLogCallback(LogCallback callback, bool allThreads)
{
    logdetail::WriteLogCallback(callback, allThreads);
}

void SetConsolePrintHook(ConsolePrintHook hook)
{
    logdetail::g_ConsolePrintHook.store(hook, std::memory_order_release);
}

// The order of the tests decides when several bits are set. kLogModeScriptingException (0x20104)
// has exception, error and log bits and comes out as an exception.
LogKind LogKindFromMode(int mode)
{
    if (mode & kLogModeException)
        return kLogKindException;
    if (mode & kLogModeErrorMask)
        return kLogKindError;
    if (mode & kLogModeAssert)
        return kLogKindAssert;
    if (mode & kLogModeWarningMask)
        return kLogKindWarning;
    return kLogKindLog;
}

int ConsoleLevelFromMode(int mode)
{
    // Log bits are tested first here, unlike in LogKindFromMode, so 0x20104 prints at the log
    // level although its kind is exception.
    if (mode & kLogModeLogMask)
        return kConsoleLevelLog;
    if (mode & (0x80 | 0x200))
        return kConsoleLevelWarning;
    if (mode & kLogModeAssert)
        return kConsoleLevelAssert;
    return kConsoleLevelError;
}

void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                int identifier)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    LogMessageHook hook = logdetail::g_LogMessageHook.load(std::memory_order_acquire);
    if (hook == nullptr)
    {
        PrintLogMessage(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
        return;
    }

    std::string messageCopy(message);
    std::string fileCopy(file);
    std::string secondTrace;
    std::string trace;
    // The hook takes the file and the line by reference; its changes land in fileCopy and in this
    // function's own line parameter, and are passed on below.
    hook(messageCopy, secondTrace, trace, errorNumber, fileCopy, line, mode, instanceID);
    PrintLogMessage(message, secondTrace.c_str(), trace.c_str(), errorNumber, fileCopy.c_str(), line, mode,
                    instanceID, identifier);
}

void PrintLogMessage(const char* message, const char* secondTrace, const char* trace, int errorNumber,
                     const char* file, int line, int mode, int instanceID, int identifier)
{
    LogKind kind = LogKindFromMode(mode);
    int level = ConsoleLevelFromMode(mode);

    // The flag is per thread, so a message logged from inside the callback is dropped while other
    // threads go on logging.
    if (logdetail::t_InsideLogger)
        return;
    logdetail::t_InsideLogger = true;

    const logdetail::LogCallbackSetting setting = logdetail::ReadLogCallback();
    if (setting.callback != nullptr && (setting.allThreads || CurrentThreadIsMainThread()))
        setting.callback(std::string(message ? message : ""), std::string(secondTrace ? secondTrace : ""), kind);

    std::string text(message ? message : "");
    text += '\n';
    // The console shows trace, whereas the callback was given secondTrace.
    text += trace ? trace : "";

    // The text goes in as an argument, not as the format, so a percent sign in a message is
    // printed as it stands.
    if (errorNumber != 0)
        logdetail::PrintOnLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(),
                                (long)errorNumber, file ? file : "", (long)line);
    else
        logdetail::PrintOnLevel(level, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file ? file : "",
                                (long)line);

    logdetail::t_InsideLogger = false;
}

void ConsolePrintfV(int level, const char* format, va_list args)
{
    ConsolePrintHook hook = logdetail::g_ConsolePrintHook.load(std::memory_order_acquire);
    if (hook != nullptr)
    {
        va_list hookArgs;
        // The hook may consume its argument list, and vfprintf below still needs an unread one.
        va_copy(hookArgs, args);
        int keepPrinting = hook(level, format, hookArgs);
        va_end(hookArgs);
        if (keepPrinting == 0)
            return;
    }

    FILE* stream = logdetail::ConsoleStream();
    if (stream == nullptr)
        return;
    vfprintf(stream, format, args);
    // Pushes the text out of the stream's buffer at once, so it is not lost there if the process
    // dies soon after.
    fflush(stream);
}

#define DEFINE_CONSOLE_PRINTF(name, level)    \
    void name(const char* format, ...)        \
    {                                         \
        va_list args;                         \
        va_start(args, format);               \
        ConsolePrintfV(level, format, args);  \
        va_end(args);                         \
    }

DEFINE_CONSOLE_PRINTF(ConsolePrintf, kConsoleLevelPlain)
DEFINE_CONSOLE_PRINTF(ConsolePrintfLog, kConsoleLevelLog)
DEFINE_CONSOLE_PRINTF(ConsolePrintfWarning, kConsoleLevelWarning)
DEFINE_CONSOLE_PRINTF(ConsolePrintfAssert, kConsoleLevelAssert)
DEFINE_CONSOLE_PRINTF(ConsolePrintfError, kConsoleLevelError)

#undef DEFINE_CONSOLE_PRINTF

void PrintConsoleLines(const char* text, int width)
{
    if (text == nullptr)
        return;
    if (width < 0)
        width = 1023;
    // With a width of 0 the loop below would take no characters and never move on.
    if (width == 0)
        width = 1;

    auto isLineBreak = [](char c) { return c == '\n' || c == '\r'; };
    const char* p = text;
    while (isLineBreak(*p))
        ++p;

    std::string line;
    while (*p != 0)
    {
        const char* end = p;
        // With a width of 4, "abcdefghij" is printed as "abcd", "efgh" and "ij"; the rest of a
        // long line is carried on, not dropped.
        while (*end != 0 && !isLineBreak(*end) && end - p < width)
            ++end;
        line.assign(p, end);
        ConsolePrintf("%s\n", line.c_str());
        p = end;
        // Skips a whole run of breaks, so "\r\n" counts as one and blank lines vanish.
        while (isLineBreak(*p))
            ++p;
    }
}

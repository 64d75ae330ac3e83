#pragma once
// The engine's single entry for errors, warnings, assertions and log lines,
// and the console it prints on.

#include <cstdarg>
#include <string>

// Mode flags of a log message.
enum
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeException = 0x20000,
    // Read by the scripting layer's pre-hook.
    kLogModeNoFileLineInTrace = 0x4000,
    kLogModeNoStackTrace = 0x40000,

    kLogModeErrorMask = 0x1 | 0x10 | 0x40 | 0x100 | 0x800 | 0x2000 | 0x100000,
    kLogModeWarningMask = 0x80 | 0x200 | 0x1000,
    kLogModeLogMask = 0x4 | 0x400,

    // Mode of the logger of script-level exceptions.
    kLogModeScriptingException = 0x20104,
};

// The kind handed to the log callback.
enum LogKind
{
    kLogKindError = 0,
    kLogKindAssert = 1,
    kLogKindWarning = 2,
    kLogKindLog = 3,
    kLogKindException = 4,
};

// Console levels; ConsolePrintf prints on kConsoleLevelPlain.
enum
{
    kConsoleLevelError = 0,
    kConsoleLevelAssert = 1,
    kConsoleLevelWarning = 2,
    kConsoleLevelLog = 3,
    kConsoleLevelPlain = 5,
};

// Pre-hook (installed by the scripting layer): may fill both trace strings
// and rewrite the file name and the line.
typedef void (*LogMessageHook)(const std::string& message, std::string& secondTrace, std::string& trace,
                               int errorNumber, std::string& file, int& line, int mode, int instanceID);
typedef void (*LogCallback)(const std::string& message, const std::string& secondTrace, int logKind);
// Returns whether the text should still go to the output stream.
typedef int (*ConsolePrintHook)(int level, const char* format, va_list args);

void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                int identifier);
void PrintLogMessage(const char* message, const char* secondTrace, const char* trace, int errorNumber,
                     const char* file, int line, int mode, int instanceID, int identifier);

void SetLogMessageHook(LogMessageHook hook);
// With allThreads false the callback only sees messages logged on the main thread.
void SetLogCallback(LogCallback callback, bool allThreads);
void SetConsolePrintHook(ConsolePrintHook hook);

LogKind LogKindFromMode(int mode);
int ConsoleLevelFromMode(int mode);

void ConsolePrintfV(int level, const char* format, va_list args);
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a multi-line text line by line; lines longer than width are cut
// (width -1 means 1023). Empty lines are skipped.
void PrintConsoleLines(const char* text, int width);

// Call-site helpers: empty file name, the caller's line, an optional object.
inline void LogAtLine(int mode, const char* message, int line, int instanceID = 0)
{
    LogMessage(message, 0, "", line, mode, instanceID, 0);
}
inline void LogAtLine(int mode, const std::string& message, int line, int instanceID = 0)
{
    LogMessage(message.c_str(), 0, "", line, mode, instanceID, 0);
}

#define ErrorString(message) LogAtLine(kLogModeError, (message), __LINE__)
#define ErrorStringObject(message, instanceID) LogAtLine(kLogModeError, (message), __LINE__, (instanceID))
#define WarningString(message) LogAtLine(kLogModeWarning, (message), __LINE__)
#define WarningStringObject(message, instanceID) LogAtLine(kLogModeWarning, (message), __LINE__, (instanceID))
#define LogString(message) LogAtLine(kLogModeLog, (message), __LINE__)
#define LogStringObject(message, instanceID) LogAtLine(kLogModeLog, (message), __LINE__, (instanceID))

#pragma once
// Script-level stack traces in the engine log: the log pre-hook that adds the script stack
// trace to entries written on the main thread, the post-processing of a trace, and the texts of
// a script-level exception. All go through the engine's script-level "StackTraceUtility" class
// (the common methods of the script manager); without it traces stay empty and exceptions are
// described by the runtime's own message and frame records.
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

// What LogScriptingException prints of an exception.
struct ScriptingExceptionStrings
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int errorNumber = 0;
    std::string file;
    int line = 0;
};

// The log pre-hook (SetLogMessageHook): on the main thread, attached to the runtime, and unless
// the mode asks for no trace (0x40000), fills the raw trace with the script stack trace (followed
// by "\n[file line n]" unless the mode marks a script log call, 0x4000) and the processed one with
// its post-processed form.
void ScriptingStackTraceLogHook(const std::string& message, std::string& processedTrace, std::string& rawTrace,
                                int errorNumber, std::string& file, int& line, int mode, int instanceID);

// The trace as the stack-trace utility rewrites it; `output` is left alone when it cannot.
void PostprocessScriptingStackTrace(const std::string& trace, std::string& output);

// Fills the record from the exception (message, both traces, error 0, a file text saying that the
// source file is not available, line -1). Logs an error, and leaves the record as it was, when
// extracting throws another exception.
void ExtractScriptingExceptionStrings(managed::Exception* exception, ScriptingExceptionStrings& strings);

inline constexpr const char* kScriptingFileNotAvailable = "not available on this device";
inline constexpr const char* kScriptingProjectFolderPlaceholder = "/ProjectFolderNotAvailable/";

#pragma once
// Programming errors of the shell. Reported ones go to the assertion handler
// (a line on standard error by default; tests install their own) and the
// caller carries on; fatal ones print the failed condition and abort.

typedef void (*ShellAssertionHandler)(const char* method, const char* file, int line, const char* message);

// Null restores the default handler.
void SetShellAssertionHandler(ShellAssertionHandler handler);
void ReportShellAssertion(const char* method, const char* file, int line, const char* message);
[[noreturn]] void ShellAbortAssertion(const char* condition, const char* function, const char* file, int line);

#define SHELL_ABORT_UNLESS(condition, file, line)                                                                     \
    do                                                                                                               \
    {                                                                                                                \
        if (!(condition))                                                                                            \
            ShellAbortAssertion(#condition, __func__, file, line);                                                   \
    } while (0)

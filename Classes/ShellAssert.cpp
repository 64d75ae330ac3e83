/*
 * Routes reported errors through a replaceable handler pointer, while the aborting path writes to
 * standard error itself and ends the process, so an installed handler does not see fatal failures.
 */
#include "Classes/ShellAssert.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void PrintAssertion(const char* method, const char* file, int line, const char* message)
{
    std::fprintf(stderr, "*** Assertion failure in %s, %s:%d\n%s\n", method, file, line, message);
}

ShellAssertionHandler g_Handler = &PrintAssertion;
}  // namespace

// The pointer is kept from ever being null here, which is why ReportShellAssertion calls it
// without a test.
void SetShellAssertionHandler(ShellAssertionHandler handler) { g_Handler = handler != nullptr ? handler : &PrintAssertion; }

void ReportShellAssertion(const char* method, const char* file, int line, const char* message)
{
    g_Handler(method, file, line, message);
}

void ShellAbortAssertion(const char* condition, const char* function, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %d.\n", condition, function, file, line);
    std::abort();
}

/*
 * Formats the failed operation and its errno into one error log line.
 */
#include "Runtime/Core/SemaphoreErrors.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"

void ReportSemaphoreFailure(const char* verb, int error)
{
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", verb, error));
}

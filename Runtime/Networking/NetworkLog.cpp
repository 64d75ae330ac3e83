/*
 * Decides from mark and debug level whether an entry shows, then formats it and passes it to the
 * general log as an error or a plain entry. Hidden entries return before any formatting.
 */
#include "Runtime/Networking/NetworkLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Core/Log.h"

bool NetworkLogShows(int debugLevel, NetworkLogMark mark)
{
    switch (mark)
    {
    case kNetLogError:
    case kNetLogPlain:
        return true;
    case kNetLogGatedError:
        return debugLevel >= 0;
    case kNetLogInfo:
        return debugLevel >= 1;
    case kNetLogTrace:
        return debugLevel >= 2;
    }
    return false;
}

void NetworkLog(int debugLevel, NetworkLogMark mark, int instanceID, const char* format, ...)
{
    if (!NetworkLogShows(debugLevel, mark))
        return;
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    // Output is bounded by the buffer: a longer text is cut to 2047 characters and its terminator.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    const bool error = mark == kNetLogError || mark == kNetLogGatedError;
    LogAtLine(error ? kLogModeError : kLogModeLog, text, __LINE__, instanceID);
}

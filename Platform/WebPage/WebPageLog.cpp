/*
 * Formats a printf-style message into one line and hands it to the installed sink, or to standard
 * error while there is none.
 */
#include "Platform/WebPage/WebPageLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace webpage
{
namespace
{
std::atomic<WebPageLogSink> g_Sink{nullptr};
}

void SetWebPageLogSink(WebPageLogSink sink)
{
    g_Sink.store(sink);
}

void WebPageLog(const char* format, ...)
{
    // Longer lines are cut to 1023 characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (WebPageLogSink sink = g_Sink.load())
        sink(line);
    else
        std::fprintf(stderr, "%s\n", line);
}
}  // namespace webpage

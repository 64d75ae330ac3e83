/*
 * Formats a message, strips its trailing newlines and passes it to the installed sink or, without
 * one, to a standard stream.
 */
#include "Platform/Video/VideoLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace video
{
namespace
{
std::atomic<VideoLogSink> g_Sink{nullptr};
}

void SetVideoLogSink(VideoLogSink sink)
{
    g_Sink.store(sink);
}

void VideoLog(int level, const char* format, ...)
{
    // Longer messages are cut to 1023 characters and the terminator.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::string line(buffer);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    // Loaded once, so the pointer tested is the pointer called.
    if (VideoLogSink sink = g_Sink.load())
    {
        sink(level, line.c_str());
        return;
    }
    std::fprintf(level == kVideoLogError ? stderr : stdout, "%s\n", line.c_str());
}
}  // namespace video

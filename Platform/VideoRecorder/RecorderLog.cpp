/*
 * Sends each line, under one prefix, to the installed sink or else to standard error.
 */
#include "Platform/VideoRecorder/RecorderLog.h"

#include <atomic>
#include <cstdio>

namespace videorecorder
{
namespace
{
std::atomic<RecorderLogSink> s_Sink{nullptr};

void Log(bool fault, const std::string& line)
{
    const std::string text = "Gameplay recorder: " + line;
    // Loaded once, so a sink cleared by another thread between test and call is not called as
    // null.
    if (RecorderLogSink sink = s_Sink.load())
        sink(fault, text.c_str());
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
}  // namespace

void SetRecorderLogSink(RecorderLogSink sink) { s_Sink = sink; }

void LogRecorderLine(const std::string& line) { Log(false, line); }

void LogRecorderFault(const std::string& line) { Log(true, line); }
}  // namespace videorecorder

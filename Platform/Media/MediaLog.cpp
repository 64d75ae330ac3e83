/*
 * Sends faults and notes to their own sinks, or to stderr where none is set. A fault is told once
 * for each pair of file and kind, whatever its text, until ForgetMediaFaults clears the record;
 * notes are not filtered.
 */
#include "Platform/Media/MediaLog.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace media
{
namespace
{
struct FaultLog
{
    std::mutex mutex;
    MediaLogSink sink = nullptr;
    MediaLogSink noteSink = nullptr;
    std::set<std::pair<std::string, int>> told;
};

FaultLog& Log()
{
    // Never deleted, so that logging still works while other static objects are destroyed at exit.
    static auto* log = new FaultLog();
    return *log;
}

void Tell(MediaLogSink sink, const std::string& line)
{
    if (sink != nullptr)
        sink(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void SetMediaLogSink(MediaLogSink sink)
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().sink = sink;
}

void LogMediaFault(const std::string& file, MediaFault kind, const std::string& text)
{
    MediaLogSink sink;
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        if (!Log().told.insert({file, int(kind)}).second)
            return;
        // Copied under the lock but called after its release, so a sink may itself log without
        // deadlock.
        sink = Log().sink;
    }
    Tell(sink, file + ": " + text);
}

void SetMediaNoteSink(MediaLogSink sink)
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().noteSink = sink;
}

void LogMediaNote(const std::string& line)
{
    MediaLogSink sink;
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        sink = Log().noteSink;
    }
    Tell(sink, line);
}

void ForgetMediaFaults()
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().told.clear();
}
}  // namespace media

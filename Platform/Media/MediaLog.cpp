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
    std::set<std::pair<std::string, int>> told;
};

FaultLog& Log()
{
    static auto* log = new FaultLog();
    return *log;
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
        sink = Log().sink;
    }
    const std::string line = file + ": " + text;
    if (sink != nullptr)
        sink(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void ForgetMediaFaults()
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().told.clear();
}
}  // namespace media

/*
 * Keeps one process-wide table of timelines by URL with an optional fallback. Setting a URL again
 * replaces its entry, and lookups hand out copies, so later changes don't reach them.
 */
#include "Platform/Media/Timeline.h"

#include <map>

namespace media
{
namespace
{
struct Timelines
{
    std::map<std::string, Timeline> byURL;
    std::optional<Timeline> fallback;
};

Timelines& Scripted()
{
    // Never destroyed, so it outlives the other statics at exit.
    static auto* timelines = new Timelines();
    return *timelines;
}
}  // namespace

void SetTimeline(const std::string& url, const Timeline& timeline) { Scripted().byURL[url] = timeline; }

void SetDefaultTimeline(const std::optional<Timeline>& timeline) { Scripted().fallback = timeline; }

void ClearTimelines()
{
    Scripted().byURL.clear();
    Scripted().fallback.reset();
}

std::optional<Timeline> TimelineFor(const std::string& url)
{
    const auto found = Scripted().byURL.find(url);
    return found != Scripted().byURL.end() ? std::optional<Timeline>(found->second) : Scripted().fallback;
}
}  // namespace media

/*
 * Both passes first count what can go from the front, keeping a running total, and then delete it
 * in one call. The second pass goes on from the total the first one left.
 */
#include "Client/analytics/LogTrimming.h"

#include "Client/analytics/EventLogMessages.pb.h"

namespace svc {
namespace analytics {

void trimLogs(StoredLogs& logs, float ratio)
{
    int64_t total = static_cast<int64_t>(logs.ByteSizeLong());
    const float target = static_cast<float>(total) * ratio;
    int removedLogs = 0;
    while (removedLogs < logs.logs_size())
    {
        const int64_t size = static_cast<int64_t>(logs.logs(removedLogs).ByteSizeLong());
        // With logs of 30, 30 and 40 bytes and a ratio of 0.5, the first goes (70 left), but the
        // second stays, as 40 is below 50; its oldest events are tried next.
        if (static_cast<float>(total - size) <= target)
            break;
        total -= size;
        ++removedLogs;
    }
    if (removedLogs > 0)
        logs.mutable_logs()->DeleteSubrange(0, removedLogs);
    if (logs.logs_size() == 0)
        return;
    EventLog& first = *logs.mutable_logs(0);
    int removedEvents = 0;
    while (removedEvents < first.events_size())
    {
        const int64_t size = static_cast<int64_t>(first.events(removedEvents).ByteSizeLong());
        if (static_cast<float>(total - size) <= target)
            break;
        total -= size;
        ++removedEvents;
    }
    if (removedEvents > 0)
        first.mutable_events()->DeleteSubrange(0, removedEvents);
}

}
}

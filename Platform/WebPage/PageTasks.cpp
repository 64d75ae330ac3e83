/*
 * Routes deferred tasks and clock readings to whichever source is present at the moment of the
 * call. The replaceable poster, the clock and the fallback queue are program-wide state, reached
 * through the accessors below.
 */
#include "Platform/WebPage/PageTasks.h"

#include <vector>

#include "Platform/UIKit/Application.h"

namespace webpage
{
namespace
{
// A static inside the function is built on first use, so a call during another file's static
// set-up finds it ready.
PageTaskPoster& CurrentPoster()
{
    static PageTaskPoster poster;
    return poster;
}

PageClock& CurrentClock()
{
    static PageClock clock;
    return clock;
}

std::vector<PageTask>& QueuedTasks()
{
    static std::vector<PageTask> tasks;
    return tasks;
}
}  // namespace

void SetPageTaskPoster(PageTaskPoster poster) { CurrentPoster() = std::move(poster); }

void PostPageTask(PageTask task)
{
    if (CurrentPoster())
        CurrentPoster()(std::move(task));
    else if (uikit::Application::Shared() != nullptr)
        uikit::Application::Shared()->GetRunLoop().Post(std::move(task));
    else
        QueuedTasks().push_back(std::move(task));
}

void RunPendingPageTasks()
{
    // The queue is emptied before any task runs, since a task may post another and growing the
    // vector would break the loop over it.
    std::vector<PageTask> tasks;
    tasks.swap(QueuedTasks());
    for (const PageTask& task : tasks)
        task();
}
}  // namespace webpage

namespace webpage
{
void SetPageClock(PageClock clock) { CurrentClock() = std::move(clock); }

double PageClockNow()
{
    if (CurrentClock())
        return CurrentClock()();
    if (uikit::Application::Shared() != nullptr)
        return uikit::Application::Shared()->GetRunLoop().Now();
    return 0.0;
}
}  // namespace webpage

#pragma once
// Where the web views put what must happen a frame later on the main thread
// (a load's report, a page's timers): the poster when one is set (tests and
// fuzzing decide what a frame is), else the application's run loop, else a
// queue that RunPendingPageTasks empties. And the clock pages' timers follow.

#include <functional>

namespace webpage
{
typedef std::function<void()> PageTask;
typedef std::function<void(PageTask)> PageTaskPoster;

// Null puts the run loop back.
void SetPageTaskPoster(PageTaskPoster poster);
void PostPageTask(PageTask task);
// Runs the tasks queued while no poster and no application exist; what they queue waits for the next call.
void RunPendingPageTasks();

// The player's clock, in seconds, that pages' timers and dates follow: the one the program sets,
// else the application's run loop, else 0.
typedef std::function<double()> PageClock;
void SetPageClock(PageClock clock);
double PageClockNow();
}  // namespace webpage

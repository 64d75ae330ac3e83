#pragma once
// The scripts of one page, in a duktape heap of the page's own, made anew for
// every document (nothing of the page before survives): the DOM of
// PageScriptShim.h built from the page's markup, the view's bridge, its inline
// scripts run in order once it is parsed, then its load events. A script that
// throws is logged and the page stays; one that runs past its instruction
// budget (counted at duktape's execution checks) is stopped and logged. All
// scripts of the page share a time budget in each frame (ScriptBudget.h): a
// script past it is stopped (logged once), the page's timers wait for the next
// frame, and a page that goes past it frame after frame has its scripts
// stopped for good, its drawing kept. A call the page makes that this layer
// does not have is logged by its name; the heap, the elements and the timers
// a page makes have budgets; what it writes to its console and its errors are
// kept in rings of recent lines and logged at a bounded rate.
// Frame navigations, timers that are due and the changed document reach the
// host once the outermost script has returned, as a page's event loop would
// run them after the call; timers that fall due later run on later frames
// (PageTasks.h), on the player's clock. A page whose view is off the screen
// (PageScriptHost::IsShown: loaded ahead, hidden, closed but kept) runs its
// timers in one frame a second at most, as browsers hold back a tab in the
// background: that frame's budget a second, a small share of the budget it
// has on the screen; the native side's own calls still run at once, and the
// page runs in full again from the frame it is shown. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/WebPage/MarkupTree.h"
#include "Platform/WebPage/Script/LineRing.h"
#include "Platform/WebPage/Script/LogThrottle.h"
#include "Platform/WebPage/Script/ScriptBudget.h"

struct duk_hthread;

namespace webpage
{
class PageScriptHost;

struct PageScriptLimits
{
    // For one script or timer, counted at duktape's execution checks.
    long long instructions = 50000000;
    // Of the budget's clock, for all scripts of a page in one frame.
    double frameSeconds = 0.005;
    // What a run that starts with the frame's budget spent still gets.
    double sliceSeconds = 0.001;
    // Frames over the budget in a row before the page's scripts are stopped for good.
    int framesOverBudget = 3;
    size_t heapBytes = 64u << 20;
    // Elements a page may make, its own markup's included.
    int maxElements = 50000;
    // Timers a page may have waiting.
    int maxTimers = 1000;
    // Timers and frame navigations handled after one call before the rest wait for the next frame.
    int settleRounds = 64;
    // Of the player's clock: a page off the screen runs its timers in one frame of each such time at most.
    double hiddenTurnSeconds = 1.0;
    // Recent console lines, and recent errors, kept for each page.
    size_t keptLineBytes = 64u << 10;
    // Lines of a page written to the log in one frame.
    int loggedLinesPerFrame = 20;
};

class PageScript
{
public:
    explicit PageScript(PageScriptHost& host);
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    static void SetLimits(const PageScriptLimits& limits);
    static PageScriptLimits GetLimits();

    // A new page, in a fresh heap: its DOM, the view's bridge (a script the native side puts into
    // every page before the page's own), its inline scripts in order, its load events.
    void LoadDocument(const std::string& html, const std::string& bridge = std::string());
    // The result as text; empty for undefined, null and an error (logged).
    std::string Evaluate(const std::string& script);
    // Runs the timers due at the player's clock.
    void RunTimers();
    bool HasTimers();

    // The most recent of what the page's scripts did wrong, and of what they wrote to the console.
    const LineRing& GetErrors() const { return m_Errors; }
    const LineRing& GetConsole() const { return m_Console; }
    // The page went past its time frame after frame: it runs nothing more.
    bool ScriptsStopped() const { return m_StoppedForGood; }
    const ScriptBudget& GetBudget() const { return m_Budget; }
    // The bytes the page's heap holds now.
    size_t GetHeapBytes() const { return m_HeapBytes; }

    // Natives of the page (PageScript.cpp).
    struct Natives;
    // Duktape's execution check: true once the running script used up its budget.
    static int OverBudget(void* udata);

private:
    void CreateHeap();
    void DestroyHeap();
    void BuildDocument(const MarkupNode& root);
    // Timed runs share the frame's time; the page layer's own setup does not.
    std::string RunTopLevel(const std::string& script, const char* what, bool timed = true);
    void ReportError(const std::string& message, const char* what);
    void Settle();
    bool RunOneTimer();
    // On the screen always; off it, in the frame of its last turn or once hiddenTurnSeconds have passed.
    bool TimersMayRun() const;
    void BeginRun();
    void EndRun();
    // Logs the page's own line at the log's rate.
    void Log(const std::string& line);
    void StopForGood();
    void FlushDocument();
    // Asks for RunTimers on the next frame, once.
    void PostTick();

    friend struct Natives;

    PageScriptHost& m_Host;
    duk_hthread* m_Context = nullptr;
    size_t m_HeapBytes = 0;
    long long m_Checks = 0;
    bool m_OverBudget = false;
    bool m_OverTime = false;
    bool m_Timed = false;
    PageScriptLimits m_RunLimits;
    bool m_OverTimeLogged = false;
    bool m_StoppedForGood = false;
    ScriptBudget m_Budget;
    LogThrottle m_Log;
    int m_Depth = 0;
    bool m_Settling = false;
    bool m_Dirty = false;
    int m_Elements = 0;
    std::vector<std::string> m_Frames;
    LineRing m_Errors;
    LineRing m_Console;
    std::set<std::string> m_Missing;
    bool m_TickPosted = false;
    // The frame (of the player's clock) in which a timer last ran.
    bool m_HasTurn = false;
    double m_LastTurn = 0.0;
    // Cleared when this goes, so a tick posted for it is dropped.
    std::shared_ptr<PageScript*> m_Self;
};
}  // namespace webpage

#pragma once
// The scripts of one page, in a duktape heap of the page's own: the DOM of
// PageScriptShim.h built from the page's markup, its inline scripts run in
// order once it is parsed, then its load events. A script that throws is
// logged and the page stays; one that runs past the instruction budget
// (duktape's execution check: a count, not a clock, so runs are the same) is
// stopped and logged; a call the page makes that this layer does not have is
// logged by its name; the heap and the elements a page makes have budgets.
// Frame navigations, timers that are due and the changed document reach the
// host once the outermost script has returned, as a page's event loop would
// run them after the call; timers that fall due later run on later frames
// (PageTasks.h), on the player's clock. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/WebPage/MarkupTree.h"

struct duk_hthread;

namespace webpage
{
class PageScriptHost;

struct PageScriptLimits
{
    // Of duktape's execution checks, one every 256 Ki instructions, for one script or timer.
    int instructionChecks = 200;
    size_t heapBytes = 64u << 20;
    // Elements a page may make, its own markup's included.
    int maxElements = 50000;
    // Timers and frame navigations handled after one call before the rest wait for the next frame.
    int settleRounds = 64;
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

    // A new page: its DOM, its inline scripts in order, its load events. In a fresh heap unless
    // keepGlobals (a view whose native side puts its bridge in before the load).
    void LoadDocument(const std::string& html, bool keepGlobals = false);
    // The result as text; empty for undefined, null and an error (logged).
    std::string Evaluate(const std::string& script);
    // Runs the timers due at the player's clock.
    void RunTimers();
    bool HasTimers();

    // What the page's scripts did wrong, and what they wrote to the console, since it was made.
    const std::vector<std::string>& GetErrors() const { return m_Errors; }
    const std::vector<std::string>& GetConsole() const { return m_Console; }

    // Natives of the page (PageScript.cpp).
    struct Natives;
    // Duktape's execution check: true once the running script used up its budget.
    static int OverBudget(void* udata);

private:
    void CreateHeap();
    void DestroyHeap();
    void BuildDocument(const MarkupNode& root);
    std::string RunTopLevel(const std::string& script, const char* what);
    void ReportError(const std::string& message, const char* what);
    void Settle();
    bool RunOneTimer();
    void FlushDocument();
    // Asks for RunTimers on the next frame, once.
    void PostTick();

    friend struct Natives;

    PageScriptHost& m_Host;
    duk_hthread* m_Context = nullptr;
    size_t m_HeapBytes = 0;
    int m_Checks = 0;
    bool m_OverBudget = false;
    int m_Depth = 0;
    bool m_Settling = false;
    bool m_Dirty = false;
    int m_Elements = 0;
    std::vector<std::string> m_Frames;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Console;
    std::set<std::string> m_Missing;
    bool m_TickPosted = false;
    // Cleared when this goes, so a tick posted for it is dropped.
    std::shared_ptr<PageScript*> m_Self;
};
}  // namespace webpage

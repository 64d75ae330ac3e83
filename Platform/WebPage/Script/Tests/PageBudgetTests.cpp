// The release limits against pages that stall or grow: each script below once
// held the main thread for seconds or more, or grew memory without end. The
// frame's time is the budget's own clock, which here moves on a fixed step at
// every read (every execution check of the interpreter), so that a test counts
// checks instead of timing a loaded machine.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/Script/InstallPageScripts.h"
#include "Platform/WebPage/Script/PageViewScripts.h"
#include "Platform/WebView/WebView.h"

namespace
{
// Seconds the budget's clock moves at each read.
constexpr double kClockStep = 50e-6;

std::vector<std::string>& BudgetLog()
{
    static std::vector<std::string> lines;
    return lines;
}

size_t BudgetLinesWith(const std::string& words)
{
    size_t count = 0;
    for (const std::string& line : BudgetLog())
        count += line.find(words) != std::string::npos ? 1 : 0;
    return count;
}
}  // namespace

class PageBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BudgetLog().clear();
        webpage::SetPageLogHandler([](const std::string& line) { BudgetLog().push_back(line); });
        webpage::SetPageClock([this]() { return m_Frame * (1.0 / 60.0); });
        webpage::ScriptBudget::SetClock([this]() {
            ++m_Reads;
            return m_Budget += kClockStep;
        });
        webpage::PageView::SetPoster([this](std::function<void()> task) { m_Tasks.push_back(std::move(task)); });
        webpage::InstallPageScripts();
        m_View = std::make_unique<webpage::PageView>(uikit::Rect{0, 0, 120, 80});
        m_Window.SetHidden(false);
        m_Window.AddSubview(m_View.get());
    }

    void TearDown() override
    {
        m_View->RemoveFromSuperview();
        m_View.reset();
        webpage::PageView::SetScriptEvaluatorMaker(nullptr);
        webpage::PageView::SetPoster(nullptr);
        webpage::ScriptBudget::SetClock(nullptr);
        webpage::SetPageClock(nullptr);
        webpage::SetPageLogHandler(nullptr);
    }

    // One frame of the player; the reads of the budget's clock it took.
    long NextFrame()
    {
        const long before = m_Reads;
        ++m_Frame;
        std::vector<std::function<void()>> tasks;
        tasks.swap(m_Tasks);
        for (const auto& task : tasks)
            task();
        return m_Reads - before;
    }

    void Load(const std::string& html)
    {
        m_View->LoadHTMLString(html, "http://pages.test/page.html");
        NextFrame();
    }

    webpage::PageScript& Script() { return webpage::PageViewScripts::Of(*m_View)->GetScript(); }
    // What the frame's scripts took, by the budget's clock, at most: the budget and one step past it.
    static double Allowed() { return webpage::PageScriptLimits().frameSeconds + 2 * kClockStep; }
    // Reads of the clock a frame may take: one a check until the budget is spent, and a few around each run.
    static long AllowedReads() { return static_cast<long>(webpage::PageScriptLimits().frameSeconds / kClockStep) + 16; }

    int m_Frame = 0;
    double m_Budget = 0.0;
    long m_Reads = 0;
    std::vector<std::function<void()>> m_Tasks;
    // On the screen: its scripts have the whole budget of every frame.
    uikit::Window m_Window{uikit::Rect{0, 0, 320, 240}};
    std::unique_ptr<webpage::PageView> m_View;
};

TEST_F(PageBudgetTest, EachStallingScriptIsStoppedWithinItsFramesBudget)
{
    const char* const stalls[] = {
        "for (;;) new Array(1e6).join('x');",
        "/^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaab');",
        "for (;;) { try { /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaab'); } catch (e) {} }",
        "var s = 'x'; for (;;) s = s.repeat(2) + s;",
        "for (;;) 'x'.repeat(1e9);",
        "var i = 0; for (;;) i++;",
        "var a = []; a.length = 4e9; a.forEach(function () {});",
        "var a = []; a.length = 4e9; a.reverse();",
        "var a = []; a.length = 4e9; a.some(function () { return false; });",
    };
    for (const char* stall : stalls)
    {
        SCOPED_TRACE(stall);
        Load("<body><p>drawn</p></body>");
        BudgetLog().clear();
        const long before = m_Reads;
        m_View->EvaluateScript(stall);
        EXPECT_LE(m_Reads - before, AllowedReads());
        EXPECT_LE(Script().GetBudget().SpentInFrame(), Allowed());
        EXPECT_EQ(m_View->EvaluateScript("document.body.textContent"), "drawn") << "the page answers after it";
    }
}

// Native loops check the budget every 4096th property lookup, counted in each page's own heap: the
// checks a page's script meets do not move with the lookups another page made before it.
TEST_F(PageBudgetTest, APagesLookupChecksDoNotMoveWithAnotherPagesLookups)
{
    const auto fresh = [this](const char* script) {
        auto view = std::make_unique<webpage::PageView>(uikit::Rect{0, 0, 120, 80});
        view->LoadHTMLString(std::string("<body><script>") + script + "</script></body>", "http://pages.test/page.html");
        NextFrame();
        return view;
    };
    // The reads of the clock while a fresh page looks up 1024 indices, after another page's lookups.
    const auto checksAfter = [&](int otherLookups) {
        const auto other = fresh(("var b = []; b.length = " + std::to_string(otherLookups) + ";").c_str());
        EXPECT_EQ(other->EvaluateScript("b.indexOf(1)"), "-1");
        const auto page = fresh("var a = []; a.length = 1024;");
        const long before = m_Reads;
        EXPECT_EQ(page->EvaluateScript("a.indexOf(1)"), "-1");
        return m_Reads - before;
    };
    const long alone = checksAfter(0);
    // Had the pages one count between them, one of these would move a check into or out of the run.
    for (int otherLookups : {512, 1024, 1536, 2048, 2560, 3072, 3584})
        EXPECT_EQ(checksAfter(otherLookups), alone) << otherLookups;
}

TEST_F(PageBudgetTest, ATimerThatKeepsGoingPastTheBudgetHasThePagesScriptsStoppedForGood)
{
    // Re-armed at once, then four million empty turns: 2.6 s a frame before there was a time budget.
    Load("<body style='margin:0;background:#00ff00'><script>var turns = 0;"
         "function spin() { setTimeout(spin, 0); turns++; for (var i = 0; i < 4e6; i++) {} }"
         "setTimeout(spin, 0);</script></body>");
    m_View->GetPageSurface().GetRenderer().SetViewport(120, 80);
    const int limit = webpage::PageScriptLimits().framesOverBudget;
    for (int frame = 0; frame < limit; ++frame)
    {
        EXPECT_LE(NextFrame(), AllowedReads());
        EXPECT_LE(Script().GetBudget().SpentInFrame(), Allowed());
    }
    EXPECT_TRUE(Script().ScriptsStopped());
    EXPECT_EQ(BudgetLinesWith("ran past the page's time in a frame (5 ms) and was stopped"), 1u) << "logged once";
    EXPECT_EQ(BudgetLinesWith("are stopped for good; the page stays as it is drawn"), 1u);
    EXPECT_EQ(NextFrame(), 0) << "nothing runs any more";
    EXPECT_EQ(m_View->EvaluateScript("turns"), "");
    const auto picture = m_View->GetPageSurface().GetRenderer().Draw(0, 0, 1.0, uikit::Color::White());
    EXPECT_EQ(picture->bgra[1], 255) << "its drawing kept";
    EXPECT_EQ(picture->bgra[2], 0);
}

TEST_F(PageBudgetTest, TimersAreCappedAndAFrameWithManyWaitingCostsLittle)
{
    Load("<body><script>var fired = [];"
         "for (var i = 0; i < 100000; i++) setTimeout(function () {}, 1e9);"
         "setTimeout(function () { fired.push('late'); }, 20); setTimeout(function () { fired.push('soon'); }, 10);"
         "</script></body>");
    const int cap = webpage::PageScriptLimits().maxTimers;
    EXPECT_EQ(BudgetLinesWith("past its budget of " + std::to_string(cap) + " waiting timers"), 1u);
    EXPECT_EQ(m_View->EvaluateScript("fired.join()"), "");
    EXPECT_EQ(m_View->EvaluateScript("var ids = []; for (var i = 0; i < 10; i++) ids.push(setTimeout(function () {}, 1));"
                                     " ids.join()"),
              "0,0,0,0,0,0,0,0,0,0")
        << "refused past the cap";
    // A frame with every timer waiting runs nothing and checks the earliest only.
    EXPECT_LE(NextFrame(), 16);
    m_View->EvaluateScript("for (var i = 1; i < 900; i++) clearTimeout(i);");
    EXPECT_NE(m_View->EvaluateScript("setTimeout(function () {}, 1)"), "0") << "cleared timers make room";
}

TEST_F(PageBudgetTest, MemoryStaysFlatOverTenThousandFramesOfAPageThatLogs64KilobytesATurn)
{
    size_t loggedBytes = 0;
    static size_t* s_LoggedBytes = nullptr;
    s_LoggedBytes = &loggedBytes;
    webpage::SetPageLogHandler([](const std::string& line) { *s_LoggedBytes += line.size(); });
    Load("<body><script>var big = 'x'.repeat(65536), n = 0;"
         "setInterval(function () { console.log(big + n++); throw new Error(big + n); }, 0);</script></body>");
    const size_t budget = webpage::PageScriptLimits().keptLineBytes;
    size_t heapAtStart = 0;
    for (int frame = 1; frame <= 10000; ++frame)
    {
        NextFrame();
        ASSERT_LE(Script().GetConsole().Bytes(), budget);
        ASSERT_LE(Script().GetErrors().Bytes(), budget);
        if (frame == 100)
            heapAtStart = Script().GetHeapBytes();
    }
    EXPECT_EQ(m_View->EvaluateScript("n"), "10001") << "it ran every frame, and once as the page loaded";
    EXPECT_GT(Script().GetConsole().Dropped(), 9000u);
    EXPECT_LE(Script().GetHeapBytes(), heapAtStart + (64u << 10));
    // The log: two lines a frame at most, each cut, not 64 KB each.
    EXPECT_LE(loggedBytes, 10000u * 2 * 1200);
    webpage::SetPageLogHandler(nullptr);
}

// A page whose view is off the screen (loaded ahead, hidden, closed but kept) has its timers held
// back to one frame a second, within that frame's budget; shown, it runs every frame again. The
// same for the channel's kind of view and the ads' kind.
TEST_F(PageBudgetTest, APageOffTheScreenRunsItsTimersInOneFrameASecondAndInFullWhenShown)
{
    webview::WebView adView(uikit::Rect{0, 0, 120, 80});
    struct Kind
    {
        const char* name;
        uikit::View& view;
        std::function<void(const std::string&)> load;
        std::function<std::string(const std::string&)> run;
    };
    const Kind kinds[] = {
        {"page view", *m_View, [this](const std::string& html) { m_View->LoadHTMLString(html, "http://pages.test/p.html"); },
         [this](const std::string& script) { return m_View->EvaluateScript(script); }},
        {"web view", adView,
         [&adView](const std::string& html) {
             adView.LoadHTMLString(html, webview::URL::FromString("http://ads.test/ad.html"));
             adView.FinishLoad();
         },
         [&adView](const std::string& script) { return adView.EvaluateScript(script); }},
    };
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        kind.view.RemoveFromSuperview();
        // Some work in every turn, well within a frame's budget.
        kind.load("<body><script>var turns = [];"
                  "setInterval(function () { turns.push(Date.now()); for (var i = 0; i < 20000; i++) {} }, 16);"
                  "</script></body>");
        long hiddenReads = 0;
        for (int frame = 0; frame < 180; ++frame)
            hiddenReads += NextFrame();
        const std::string turns = kind.run("var gaps = []; for (var i = 1; i < turns.length; i++)"
                                           " gaps.push(turns[i] - turns[i - 1] >= 1000 && turns[i] - turns[i - 1] < 1040);"
                                           " turns.length + ' ' + gaps.join()");
        EXPECT_EQ(turns, "3 true,true") << "three seconds, one turn in each";

        m_Window.AddSubview(&kind.view);
        NextFrame();
        kind.run("turns = [];");
        long shownReads = 0;
        for (int frame = 0; frame < 60; ++frame)
        {
            const long reads = NextFrame();
            EXPECT_GT(reads, 0) << "a turn in every frame";
            shownReads += reads;
        }
        EXPECT_EQ(kind.run("turns.length"), "60");
        EXPECT_LT(hiddenReads * 10, shownReads) << "off the screen for three seconds, it took less than a tenth "
                                                   "of what one second on it takes";

        // Hidden where it is, it is held back again, from its last turn on.
        kind.view.SetHidden(true);
        kind.run("turns = [];");
        for (int frame = 0; frame < 90; ++frame)
            NextFrame();
        EXPECT_EQ(kind.run("turns.length"), "1");
        kind.view.SetHidden(false);
        kind.view.RemoveFromSuperview();
    }
}

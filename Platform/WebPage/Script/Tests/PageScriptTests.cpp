/*
 * Runs page scripts inside real views and checks what the page, the log and the view's delegate
 * see of them. The first fixture puts a PageView in a window and replaces the page clock, the task
 * poster and the log handler, so that a load waits in a queue until the test runs a frame and time
 * moves only when the test moves it. Scripts run during that frame, their navigations go to a
 * recording delegate, and later evaluations read the globals they left behind. The tests at the
 * end drive WebViews without the fixture and run the pending page tasks themselves. The hooks,
 * limits and page loading switch are global to the process, so each test must put them back before
 * the next one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/Script/InstallPageScripts.h"
#include "Platform/WebPage/Script/PageViewScripts.h"
#include "Platform/WebPage/Script/ScriptBudget.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

// Records each request before deciding on it, so refused ones are listed too. The "finished" entry
// goes into the same list, which lets a test compare the order of navigations and the end of a
// load.
struct Navigations : webpage::PageViewDelegate
{
    bool ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation) override
    {
        asked.push_back(navigation.url + " from " + navigation.documentURL);
        return navigation.url.rfind("js-call:", 0) != 0;
    }
    void DidFinishLoad(webpage::PageView&) override { asked.push_back("finished"); }
    std::vector<std::string> asked;
};

namespace {

// The list is a function's static, so the log handler needs no fixture to reach it. It outlives
// every test and must be cleared before each one, or lines of an earlier test would satisfy a
// later check.
std::vector<std::string>& Logged()
{
    static std::vector<std::string> lines;
    return lines;
}

// Matches any part of a line, so a test names only the words it cares about.
bool LoggedWith(const std::string& words)
{
    for (const std::string& line : Logged())
        if (line.find(words) != std::string::npos)
            return true;
    return false;
}

// The bridge's way to the native side: a hidden frame pointed at the message.
const char* const kCallNative =
    "function callNativeFunction(message) { var iframe = document.createElement('IFRAME');"
    " iframe.setAttribute('src', 'js-call:' + message); document.documentElement.appendChild(iframe);"
    " iframe.parentNode.removeChild(iframe); iframe = null; };";

}

class PageScriptTest : public ::testing::Test
{
protected:
    // The hooks go in before the view is made, so the view never works with another clock or
    // poster. The clock and poster lambdas capture this fixture, so they must not outlive it.
    void SetUp() override
    {
        Logged().clear();
        webpage::SetPageLogHandler([](const std::string& line) { Logged().push_back(line); });
        webpage::SetPageClock([this]() { return m_Clock; });
        // Tasks are only stored here. Nothing posted runs until NextFrame, which gives a test the
        // moment between asking for a load and its taking place.
        webpage::PageView::SetPoster([this](std::function<void()> task) { m_Frame.push_back(std::move(task)); });
        webpage::InstallPageScripts();
        m_View = std::make_unique<webpage::PageView>(uikit::Rect{0, 0, 200, 150});
        m_View->SetDelegate(&m_Navigations);
        // On the screen: its timers run in full.
        m_Window.SetHidden(false);
        m_Window.AddSubview(m_View.get());
    }

    // The window was given a bare pointer, so the view leaves it before it is destroyed. The hooks
    // are emptied after that, because two of them point into this fixture, and the limits return
    // to their defaults for the tests that tightened them.
    void TearDown() override
    {
        m_View->RemoveFromSuperview();
        m_View.reset();
        webpage::PageView::SetScriptEvaluatorMaker(nullptr);
        webpage::PageView::SetPoster(nullptr);
        webpage::SetPageClock(nullptr);
        webpage::SetPageLogHandler(nullptr);
        webpage::PageScript::SetLimits(webpage::PageScriptLimits());
    }

    // One frame of the player: what was posted for it runs.
    void NextFrame()
    {
        // Swapping the queue out first means a task posted by a running task waits for the next
        // frame. It also keeps the loop off a vector that would grow, and perhaps move, under it.
        std::vector<std::function<void()>> tasks;
        tasks.swap(m_Frame);
        for (const auto& task : tasks)
            task();
    }

    // The load is posted, so it needs a frame before the document and its scripts exist. The
    // address given is the one that navigations from this page later carry as their documentURL.
    void Load(const std::string& html)
    {
        m_View->LoadHTMLString(html, "http://pages.test/page.html");
        NextFrame();
        m_View->GetPageSurface().GetRenderer().SetViewport(200, 150);
    }

    std::string Run(const std::string& script) { return m_View->EvaluateScript(script); }
    // Takes the scripts that belong to the view without a null check, so it may be used only while
    // the view has them.
    webpage::PageScript& Script() { return webpage::PageViewScripts::Of(*m_View)->GetScript(); }

    // Seconds, moved by hand. Page scripts see the same clock in milliseconds, so a step of 1.0
    // here is 1000 for Date.now and for timers.
    double m_Clock = 10.0;
    std::vector<std::function<void()>> m_Frame;
    // Declared before the view, as the window is, so both are destroyed after it. The view is
    // handed a pointer to this delegate.
    Navigations m_Navigations;
    uikit::Window m_Window{uikit::Rect{0, 0, 320, 240}};
    std::unique_ptr<webpage::PageView> m_View;
};

// Each script adds a word to one array, so the joined text gives the order. The template's "never"
// must be absent, since that type is not a script, and the outside script leaves only a log line.
TEST_F(PageScriptTest, InlineScriptsRunInOrderOnceTheDocumentIsParsedAndBeforeTheLoadIsReported)
{
    Load("<html><head><script>var order = ['head ' + (document.getElementById('late') === null)];</script></head>"
         "<body><p id='late'>text</p><script>order.push('body ' + document.getElementById('late').textContent);"
         "window.addEventListener('load', function () { order.push('load'); });"
         "window.onload = function () { order.push('onload'); };</script>"
         "<script type='text/template'>order.push('never');</script>"
         "<script src='elsewhere.js'></script></body></html>");
    EXPECT_TRUE(m_View->RunsScripts());
    // The whole document is parsed first: the head's script already sees the body.
    EXPECT_EQ(Run("order.join(',')"), "head false,body text,load,onload");
    // The last entry is the end of the load, so no navigation was asked for after it.
    EXPECT_EQ(m_Navigations.asked.back(), "finished");
    EXPECT_TRUE(LoggedWith("the script elsewhere.js is not run"));
    EXPECT_TRUE(Script().GetErrors().empty());
}

TEST_F(PageScriptTest, TheBridgesFrameReachesTheDelegateFromThePageAfterTheCallReturns)
{
    Load("<body>page</body>");
    // Drops the "finished" of the load above, so that the whole list can be compared below.
    m_Navigations.asked.clear();
    Run(kCallNative);
    // The bridge's own asynchronous form: the call runs after the evaluation that asked for it.
    EXPECT_EQ(Run("function webViewAsyncExecute() {callNativeFunction('Tamber.Platform.Channel.ready%20now');};"
                  " setTimeout(webViewAsyncExecute, 0); 'returned'"),
              "returned");
    // No frame is run in between: a timer of zero has already fired when the evaluation comes back
    // to the test, yet too late to change its value, "returned".
    EXPECT_EQ(m_Navigations.asked,
              (std::vector<std::string>{"js-call:Tamber.Platform.Channel.ready%20now from http://pages.test/page.html"}));
    // The two children are the head and the body. The parser makes the head although the page's
    // text has none.
    EXPECT_EQ(Run("document.documentElement.childNodes.length"), "2") << "the frame was taken out again";
}

TEST_F(PageScriptTest, ScriptsThatChangeTheDocumentHaveItLaidOutAndDrawnAgain)
{
    Load("<body style='margin:0'><ul id='list' style='margin:0'></ul><p id='status'>Loading</p></body>");
    webpage::PageSurface& surface = m_View->GetPageSurface();
    const int heightBefore = surface.GetRenderer().GetContentHeight();
    Run("var list = document.getElementById('list');"
        "for (var i = 0; i < 3; i++) { var item = document.createElement('li'); item.textContent = 'Video ' + i;"
        " list.appendChild(item); }"
        "document.getElementById('status').innerHTML = '<b>Ready</b> <a href=\"js-call:x\">go</a>';"
        "list.setAttribute('class', 'filled'); list.style.backgroundColor = '#ff0000';");
    EXPECT_GT(surface.GetRenderer().GetContentHeight(), heightBefore) << "three list items more";
    EXPECT_EQ(Run("document.getElementById('status').innerHTML"), "<b>Ready</b> <a href=\"js-call:x\">go</a>");
    // Setting backgroundColor on the style object writes back into the attribute under its
    // hyphenated name, and the margin that was already there is kept.
    EXPECT_EQ(Run("list.getAttribute('style') + '|' + list.style.backgroundColor + '|' + list.children.length"),
              "margin: 0; background-color: #ff0000|#ff0000|3");
    const auto picture = surface.GetRenderer().Draw(0, 0, 1.0, uikit::Color::White());
    // Row 5, column 100 of a picture 200 wide, four bytes a pixel in the order blue, green, red,
    // alpha: (5 * 200 + 100) * 4 + 2 is the red byte, 4402. White paper has 255 there too, so the
    // green byte must also be 0 to prove the red.
    EXPECT_EQ(picture->bgra[(5 * 200 + 100) * 4 + 2], 255) << "the list drawn in its new red";
    EXPECT_EQ(picture->bgra[(5 * 200 + 100) * 4 + 1], 0);

    // textContent takes the children away; removeChild takes one.
    Run("document.getElementById('status').textContent = 'Done'; list.removeChild(list.firstChild);");
    // "Video 0" was the first child and is gone, and the bold text and the link gave way to
    // "Done".
    EXPECT_EQ(Run("document.body.textContent"), "Video 1Video 2Done");
}

TEST_F(PageScriptTest, AThrownErrorIsLoggedAndThePageStays)
{
    Load("<body><p id='p'>kept</p><script>throw new Error('broken on purpose');</script>"
         "<script>var after = 'ran';</script></body>");
    EXPECT_TRUE(LoggedWith("failed: Error: broken on purpose"));
    EXPECT_EQ(Run("after"), "ran") << "a failure stops only its own script";
    // A failed evaluation gives an empty text. It is also the second of the two errors counted
    // below, after the page's own throw.
    EXPECT_EQ(Run("undefinedFunction()"), "");
    EXPECT_EQ(Run("document.getElementById('p').textContent"), "kept");
    EXPECT_EQ(Script().GetErrors().size(), 2u);
}

TEST_F(PageScriptTest, AScriptThatNeverEndsIsStoppedAndCatchingDoesNotSaveIt)
{
    // With 2^20 instructions allowed and a time limit far out of reach, the stop comes at the same
    // point on a slow machine as on a fast one. The loop catches every error it can, so the stop
    // must be one that a catch cannot swallow.
    webpage::PageScriptLimits limits;
    limits.instructions = 1 << 20;
    // The instruction budget alone.
    limits.frameSeconds = 1e9;
    webpage::PageScript::SetLimits(limits);
    Load("<body><script>var spins = 0; while (true) { try { spins++; } catch (e) {} }</script></body>");
    EXPECT_TRUE(LoggedWith("ran past its budget and was stopped"));
    // The global keeps its count, so what a stopped script did before the stop remains.
    EXPECT_EQ(Run("spins > 1000"), "true");
    EXPECT_EQ(Run("1 + 1"), "2") << "the next script has a budget of its own";
    // Empties the log, so the line looked for next can only come from the timer. That timer spins
    // within the same call to Run, and the variable set by the script that started it is still
    // there afterwards.
    Logged().clear();
    Run("setTimeout(function () { for (;;) {} }, 0); var later = 'yes';");
    EXPECT_TRUE(LoggedWith("a timer of the page ran past its budget"));
    EXPECT_EQ(Run("later"), "yes");
}

TEST_F(PageScriptTest, CallsThisLayerLacksAreLoggedByName)
{
    // Each missing call sits in a script element of its own, because an error in one ends only
    // that script. Both uses of querySelector are therefore reached, and the count below shows
    // that the second adds no line.
    Load("<body><script>var x = new XMLHttpRequest();</script>"
         "<script>document.querySelector('#a');</script><script>document.querySelector('#b');</script></body>");
    EXPECT_TRUE(LoggedWith("needs XMLHttpRequest, which this page layer does not have"));
    EXPECT_TRUE(LoggedWith("needs querySelector, which this page layer does not have"));
    int querySelectorLines = 0;
    for (const std::string& line : Logged())
        querySelectorLines += line.find("querySelector") != std::string::npos ? 1 : 0;
    EXPECT_EQ(querySelectorLines, 1) << "once per name";
    Run("document.body.addEventListener('click', function () {});");
    EXPECT_TRUE(LoggedWith("listens for \"click\" events, which this page layer does not send"));
}

TEST_F(PageScriptTest, TimersDatesAndChanceFollowThePlayersClockAndAFixedSeed)
{
    Load("<body><script>var fired = []; setTimeout(function () { fired.push('half'); }, 500);"
         "var id = setTimeout(function () { fired.push('cleared'); }, 100); clearTimeout(id);"
         "setInterval(function () { fired.push('tick'); }, 1000); console.log('loaded at', Date.now());</script></body>");
    // The clock stands at 10 seconds, and 1704067200000 + 10 * 1000 gives this number. At 11
    // seconds, below, it ends in 211000.
    EXPECT_TRUE(LoggedWith("console: loaded at 1704067210000"));
    EXPECT_EQ(Run("fired.join()"), "");
    m_Clock = 10.4;
    NextFrame();
    EXPECT_EQ(Run("fired.join()"), "") << "not yet due";
    // The timers were set at 10.0, so they are due at 10.5 and 11.0. One frame at 11.0 finds both
    // due and runs them in order of their time, and the cleared one, due at 10.1, never shows.
    m_Clock = 11.0;
    NextFrame();
    EXPECT_EQ(Run("fired.join()"), "half,tick");
    EXPECT_EQ(Run("new Date().getTime() === Date.now() && Date.now() === 1704067211000"), "true");
    const std::string chances = Run("[Math.random(), Math.random()].join()");
    Load("<body></body>");
    EXPECT_EQ(Run("[Math.random(), Math.random()].join()"), chances) << "every page draws the same numbers";
    // The two numbers of a pair must differ, or a generator that returned a constant would pass
    // the check above.
    EXPECT_NE(chances.substr(0, chances.find(',')), chances.substr(chances.find(',') + 1));
}

TEST_F(PageScriptTest, AFunctionsTextIsItsSource)
{
    Load("<body><script>function named(a, b) { return a + b; }\n"
         "var inner = (function () { return function (x) { /* kept */ return x; }; })();"
         "var getter = Object.getOwnPropertyDescriptor({ get size() { return 1; } }, 'size').get;</script></body>");
    // The text is cut from the page's source as written: the comment inside stays, and the
    // parentheses around an expression are not part of it.
    EXPECT_EQ(Run("String(named)"), "function named(a, b) { return a + b; }");
    EXPECT_EQ(Run("inner.toString()"), "function (x) { /* kept */ return x; }");
    EXPECT_EQ(Run("String(getter)"), "get size() { return 1; }");
    // A function the page builds from texts has no source of its own here.
    EXPECT_EQ(Run("String(new Function('a', 'return a'))"), "function anonymous() { [ecmascript code] }");
    EXPECT_EQ(Run("String(Math.max)"), "function max() { [native code] }");
    // The function has no name, so "bound " is followed by nothing, which explains the space
    // before the parentheses.
    EXPECT_EQ(Run("String(function () {}.bind(null))"), "function bound () { [bound code] }");
}

TEST_F(PageScriptTest, APageThatMakesAMillionElementsIsStoppedAtItsBudget)
{
    // The element budget alone.
    webpage::PageScriptLimits limits;
    // The time limit is moved out of the way, so a slow machine cannot stop the loop before the
    // element count does.
    limits.frameSeconds = 1e9;
    webpage::PageScript::SetLimits(limits);
    Load("<body><div id='box'></div><script>var box = document.getElementById('box');"
         "for (var i = 0; i < 1000000; i++) box.appendChild(document.createElement('span'));</script>"
         "<script>var after = box.childNodes.length;</script></body>");
    EXPECT_TRUE(LoggedWith("the page made more than 50000 elements"));
    const int made = std::stoi(Run("after"));
    // A range rather than an exact number, since the children of the box need not be all the
    // elements counted. The variable is set by the next script element, which still runs after the
    // first was stopped.
    EXPECT_GT(made, 40000);
    EXPECT_LE(made, 50000);
    EXPECT_LE(m_View->GetPageSurface().GetRenderer().GetContentHeight(), 150) << "empty spans, cut for the layout";
    EXPECT_TRUE(LoggedWith("cut to its limits (elements)"));
}

namespace {

// Puts requests, ends and failures into one list, so a test can compare their order. A request
// that is not for the main frame is marked "(frame)".
struct WebViewEvents : webview::WebViewDelegate
{
    bool ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation) override
    {
        events.push_back("ask " + navigation.url + (navigation.targetsMainFrame ? "" : " (frame)"));
        return navigation.url.rfind("js-call:", 0) != 0;
    }
    void DidFinishLoad(webview::WebView& view) override { events.push_back("finished " + view.GetMainDocumentURL()); }
    void DidFailLoad(webview::WebView&, const webview::LoadError& error) override
    {
        events.push_back("failed " + std::to_string(error.code));
    }
    std::vector<std::string> events;
};

}

// Follows one view through a redirected load, a frame, a second document and a failed load. Page
// loading is switched on and the scripts attached before the view is made, since they are attached
// to new views.
TEST(WebViewPages, OnceWebViewsLoadTheirPagesTheyFetchDrawAndScriptThemEachInAFreshHeapWithTheBridge)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/ad", {testsupport::LoopbackReply::redirect("/creative")});
    server.route("GET", "/creative",
                 {testsupport::LoopbackReply::text(200, "<body style='margin:0;background:#ff0000'><script>"
                                                        "bridge('js-call:shown'); var own = 'mine';"
                                                        "window.onkeep = 1; setTimeout(function () { bridge('js-call:old-timer'); }, 1000);"
                                                        "</script></body>")});
    server.route("GET", "/next", {testsupport::LoopbackReply::text(200, "<body><script>bridge('js-call:' + typeof own + '-'"
                                                                     " + typeof onkeep);</script></body>")});
    webview::WebView::SetLoadsPages(true);
    webpage::WebViewScripts::AttachToNewWebViews();
    {
        // Declared before the view, so it is still there while the view is destroyed. The block
        // ends before the scripts are detached and loading is switched off.
        WebViewEvents events;
        webview::WebView view(uikit::Rect{0, 0, 60, 40});
        view.SetDelegate(&events);
        // The native side puts its bridge in before the load; every page it loads has it.
        view.SetBridgeScript("function bridge(src) { var f = document.createElement('IFRAME'); f.setAttribute('src', src);"
                             " document.documentElement.appendChild(f); f.parentNode.removeChild(f); }");
        view.LoadRequest(*webview::URL::FromString(server.url("/ad")));
        // Both addresses are asked about within LoadRequest itself: the one requested and the one
        // it redirects to. The page's scripts and the report of the end wait for the pending
        // tasks, and the frame's request comes before that report.
        EXPECT_EQ(events.events, (std::vector<std::string>{"ask " + server.url("/ad"), "ask " + server.url("/creative")}));
        webpage::RunPendingPageTasks();
        EXPECT_EQ(events.events, (std::vector<std::string>{"ask " + server.url("/ad"), "ask " + server.url("/creative"),
                                                           "ask js-call:shown (frame)", "finished " + server.url("/creative")}));
        EXPECT_EQ(view.EvaluateScript("own"), "mine");
        view.GetLayer().UpdateContents();
        ASSERT_NE(view.GetLayer().GetContents(), nullptr);
        EXPECT_EQ(view.GetLayer().GetContents()->bgra[2], 255) << "the creative drawn in its red";

        // A frame the page points elsewhere is asked about, never loaded.
        events.events.clear();
        view.EvaluateScript("bridge('http://third.test/frame.html');");
        // The delegate lets this address through, as it is no "js-call:", and still the view is
        // not loading afterwards.
        EXPECT_EQ(events.events, (std::vector<std::string>{"ask http://third.test/frame.html (frame)"}));
        EXPECT_FALSE(view.IsLoading());
        // The next document starts afresh: no global, handler or timer of the page before.
        events.events.clear();
        view.LoadRequest(*webview::URL::FromString(server.url("/next")));
        webpage::RunPendingPageTasks();
        webpage::SetPageClock([]() { return 5.0; });
        webpage::RunPendingPageTasks();
        webpage::SetPageClock(nullptr);
        // Both names are undefined in the new document, hence "undefined-undefined". No entry for
        // "js-call:old-timer" appears either, so the timer of the creative is gone with its page.
        EXPECT_EQ(events.events, (std::vector<std::string>{"ask " + server.url("/next"), "ask js-call:undefined-undefined (frame)",
                                                           "finished " + server.url("/next")}));
        view.LoadRequest(*webview::URL::FromString("http://127.0.0.1:1/gone"));
        webpage::RunPendingPageTasks();
        // Nothing is expected to listen on that port. The list was not cleared, so only its last
        // entry is compared.
        EXPECT_EQ(events.events.back(), "failed " + std::to_string(-1004));
    }
    webpage::WebViewScripts::Detach();
    webview::WebView::SetLoadsPages(false);
}

// The budget's clock moves on at every read, so the bridge below takes longer than a frame's budget.
TEST(WebViewPages, TheViewsBridgeRunsWholeHoweverLongItTakesAndThePagesScriptsStillHaveTheirBudget)
{
    double budgetClock = 0.0;
    // Time passes only when the budget looks at the clock, 50 microseconds a look, so 1000 looks
    // make 0.05 seconds whatever the machine's speed. The lambda refers to a local variable, so
    // the clock must be taken out before this test returns.
    webpage::ScriptBudget::SetClock([&budgetClock]() { return budgetClock += 50e-6; });
    webview::WebView::SetLoadsPages(true);
    webpage::WebViewScripts::AttachToNewWebViews();
    {
        webview::WebView view(uikit::Rect{0, 0, 60, 40});
        // The bridge and the page's later evaluation loop equally often. The bridge reaches its
        // full count, while the evaluation is stopped before 'done' and gives an empty text.
        view.SetBridgeScript("var bridged = 0; for (var i = 0; i < 100000; ++i) bridged++;");
        view.LoadHTMLString("<body><script>var paged = 'ran';</script></body>", std::nullopt);
        webpage::RunPendingPageTasks();
        EXPECT_EQ(view.EvaluateScript("bridged"), "100000");
        // The bridge's long run is not charged to the page: its own script still ran.
        EXPECT_EQ(view.EvaluateScript("paged"), "ran");
        // The page's own scripts are still held to it.
        EXPECT_EQ(view.EvaluateScript("var n = 0; for (var j = 0; j < 100000; ++j) n++; 'done'"), "");
    }
    webpage::WebViewScripts::Detach();
    webview::WebView::SetLoadsPages(false);
    webpage::ScriptBudget::SetClock(nullptr);
}

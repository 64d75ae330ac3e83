// The web view against a loopback server: pages load with their titles, redirects are followed one
// hop at a time with the delegate asked at each, links and forms navigate as the delegate allows,
// failures are reported with their description, and nothing unsafe is fetched or sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/Application.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/WebPageLog.h"
#include "Platform/WebPage/WebPageView.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/WaitFor.h"

namespace webpageviewtests
{
namespace
{
using testsupport::LoopbackReply;

// Global because the log sink is a plain function pointer and carries no object to collect into.
// The fixture empties it before each test.
std::vector<std::string> g_Lines;
void CollectLine(const char* line)
{
    g_Lines.push_back(line);
}

// Writes down what the view asks and reports, in order, as strings a test can compare whole. A
// question reads "5 <url>", where the number is the NavigationType value: the tests expect 5 for
// LoadRequest and its redirects, 0 for a tapped link and 1 for a form.
struct Recorder : webpage::WebPageViewDelegate
{
    bool ShouldStartLoad(webpage::WebPageView&, const webpage::PageRequest& request,
                         webpage::NavigationType type) override
    {
        // Recorded before the answer is worked out, so refused questions are listed too and the
        // size below already counts this one. With refuseFrom at 1 the first question passes (1 <=
        // 1) and the second is refused (2 > 1).
        asked.push_back(std::to_string(int(type)) + " " + request.url);
        return refuseFrom < 0 || int(asked.size()) <= refuseFrom;
    }
    void DidStartLoad(webpage::WebPageView&) override { events.push_back("start"); }
    void DidFinishLoad(webpage::WebPageView& view) override
    {
        // Asks for the title inside the callback, so the tests also prove that the new title is in
        // place by the time the finish is reported.
        events.push_back("finish " + view.EvaluateScript("document.title"));
    }
    void DidFailLoad(webpage::WebPageView&, const std::string& error) override { events.push_back("fail " + error); }

    std::vector<std::string> asked;
    std::vector<std::string> events;
    // Questions after this many are refused; -1 allows all.
    int refuseFrom = -1;
};

// The log sink and the body limit are set through free functions, not on the view, so they outlive
// a test. The destructor puts them back, whichever test changed them.
class WebPageViewTest : public testing::Test
{
protected:
    WebPageViewTest()
    {
        g_Lines.clear();
        webpage::SetWebPageLogSink(&CollectLine);
        m_View.SetDelegate(&m_Delegate);
    }
    ~WebPageViewTest() override
    {
        webpage::SetWebPageLogSink(nullptr);
        webpage::SetPageBodyLimit(0);
    }
    // Turns the run loop until the load ends (or 20 seconds pass).
    bool Settle()
    {
        // The test itself has to turn the run loop, once for each look at the view. The result is
        // false only when the wait runs out, which is why callers assert it before they read any
        // events.
        return testsupport::WaitFor([this] {
            m_Driver.GetApplication().GetRunLoop().RunOnce();
            return !m_View.IsLoading();
        });
    }
    void Load(const std::string& url)
    {
        webpage::PageRequest request;
        request.url = url;
        m_View.LoadRequest(request);
    }

    // Members are destroyed in reverse order, so the view, declared last, goes first, while the
    // delegate it was given, the server and the driver still exist. Keep it last.
    testsupport::UIDriver m_Driver;
    testsupport::LoopbackServer m_Server;
    Recorder m_Delegate;
    webpage::WebPageView m_View;
};

TEST_F(WebPageViewTest, APageLoadsWithItsTitleAndAnErrorPageToo)
{
    m_Server.route("GET", "/page", {LoopbackReply::text(200, "<html><title>Hello &amp; welcome</title></html>")});
    m_Server.route("GET", "/missing", {LoopbackReply::text(404, "<title>Not here</title>")});
    Load(m_Server.url("/page"));
    // The load is still running when LoadRequest returns; the finish comes only once the run loop
    // turns.
    EXPECT_TRUE(m_View.IsLoading());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.asked, (std::vector<std::string>{"5 " + m_Server.url("/page")}));
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "finish Hello & welcome"}));
    EXPECT_EQ(m_View.GetPageURL(), m_Server.url("/page"));
    // Spaces around the expression and a closing semicolon make no difference, while the next
    // check shows that another expression gives an empty string.
    EXPECT_EQ(m_View.EvaluateScript(" document.title; "), "Hello & welcome");
    EXPECT_EQ(m_View.EvaluateScript("1 + 1"), "");

    Load(m_Server.url("/missing"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.events.back(), "finish Not here") << "an HTTP error page is a page";
    // Sound titles log nothing, for the 404 page as well.
    EXPECT_TRUE(g_Lines.empty());
}

TEST_F(WebPageViewTest, RedirectsAreFollowedOneHopAtATimeAskingTheDelegateEachTime)
{
    // The first hop gives a relative address and the second an absolute one with status 301, so
    // both forms are covered.
    m_Server.route("GET", "/first", {LoopbackReply::redirect("/second")});
    m_Server.route("GET", "/second", {LoopbackReply::redirect(m_Server.url("/third"), 301)});
    m_Server.route("GET", "/third", {LoopbackReply::text(200, "<title>Arrived</title>")});
    Load(m_Server.url("/first"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.asked, (std::vector<std::string>{"5 " + m_Server.url("/first"), "5 " + m_Server.url("/second"),
                                                           "5 " + m_Server.url("/third")}));
    // Three requests make one load: a single start and a single finish, with the title of the last
    // page.
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "finish Arrived"}));
    EXPECT_EQ(m_View.GetPageURL(), m_Server.url("/third"));

    // A refused redirect ends the load quietly; the page stays.
    m_Delegate.asked.clear();
    m_Delegate.events.clear();
    // The limit is compared with the length of asked, so that list must be cleared first. Here
    // /first is allowed as question 1 and the redirect to /second is refused as question 2.
    m_Delegate.refuseFrom = 1;
    Load(m_Server.url("/first"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.asked.size(), 2u);
    // Neither a finish nor a failure follows the refusal.
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(m_View.GetPageURL(), m_Server.url("/third"));
    // The one request comes from the first load; the refused hop was asked about but never
    // fetched.
    EXPECT_EQ(m_Server.requestCount("/second"), 1u);
}

TEST_F(WebPageViewTest, LinksAndFormsNavigateAsTheDelegateAllows)
{
    m_Server.route("GET", "/start", {LoopbackReply::text(200, "<title>Start</title>")});
    m_Server.route("GET", "/next", {LoopbackReply::text(200, "<title>Next</title>")});
    m_Server.route("GET", "/search", {LoopbackReply::text(200, "<title>Found</title>")});
    m_Server.route("POST", "/send", {LoopbackReply::text(200, "<title>Sent</title>")});
    Load(m_Server.url("/start"));
    ASSERT_TRUE(Settle());
    m_Delegate.asked.clear();
    // A relative link is resolved against the current page, so "next" on /start leads to /next.
    ASSERT_TRUE(m_View.TapLink("next"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.asked, (std::vector<std::string>{"0 " + m_Server.url("/next")}));
    EXPECT_EQ(m_View.GetPageTitle(), "Next");

    // The fragment of the action must not reach the query, and the space and the '&' in the values
    // must come out escaped, as '+' and "%26".
    ASSERT_TRUE(m_View.SubmitForm("/search#top", "GET", {{"q", "two words"}, {"kind", "a&b"}}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_View.GetPageTitle(), "Found");
    ASSERT_GE(m_Server.requests().size(), 3u);
    EXPECT_EQ(m_Server.requests().back().query, "q=two+words&kind=a%26b");
    // The page is now /search with a query, and "send" still resolves to /send. For a POST the
    // fields travel in the body instead of the URL.
    ASSERT_TRUE(m_View.SubmitForm("send", "POST", {{"name", "Zed"}}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_View.GetPageTitle(), "Sent");
    EXPECT_EQ(m_Server.requests().back().body, "name=Zed");
    EXPECT_EQ(m_Server.requests().back().header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(m_Delegate.asked.back(), "1 " + m_Server.url("/send"));

    // Set to the number of questions asked so far, so the very next one is the first to be
    // refused.
    m_Delegate.refuseFrom = int(m_Delegate.asked.size());
    EXPECT_FALSE(m_View.TapLink("/start"));
    EXPECT_FALSE(m_View.IsLoading());
    EXPECT_EQ(m_View.GetPageTitle(), "Sent") << "a refused link keeps the page";
    EXPECT_FALSE(m_View.TapLink(""));
}

TEST_F(WebPageViewTest, FailuresAreReportedWithTheirDescription)
{
    // Kept alive for the whole test so that the port stays reserved with nothing listening, and
    // the connection must fail.
    testsupport::ClosedLoopbackPort closed;
    ASSERT_TRUE(closed.held());
    Load("http://127.0.0.1:" + std::to_string(closed.port()) + "/page");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_Delegate.events.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(m_Delegate.events[1].rfind("fail ", 0), 0u);
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_NE(m_Delegate.events[1].find("onnect"), std::string::npos) << m_Delegate.events[1];

    m_Delegate.events.clear();
    Load("ftp://127.0.0.1/file");
    // There is no Settle here: an unsupported scheme fails before LoadRequest returns, and the
    // start is still reported first.
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "fail unsupported URL"}));

    m_Delegate.events.clear();
    // The limit stays in force for the rest of this test, until the destructor resets it. The body
    // of 1000 bytes is well over it.
    webpage::SetPageBodyLimit(100);
    m_Server.route("GET", "/big", {LoopbackReply::text(200, std::string(1000, 'x'))});
    Load(m_Server.url("/big"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.events.back(), "fail The page is larger than the limit of 100 bytes.");

    m_Delegate.events.clear();
    // A file URL may be loaded directly, as a later test does, but a server must not be able to
    // redirect the view to one.
    m_Server.route("GET", "/to-file", {LoopbackReply::redirect("file:///etc/passwd")});
    Load(m_Server.url("/to-file"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.events.back(), "fail A redirect to a URL other than http or https was refused.");

    m_Delegate.events.clear();
    m_Server.route("GET", "/loop", {LoopbackReply::redirect("/loop")});
    Load(m_Server.url("/loop"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.events.back(), "fail The page redirected more than 20 times.");
    // The first request and the 20 redirects that are followed make 21; the redirect in the last
    // reply is the one refused.
    EXPECT_EQ(m_Server.requestCount("/loop"), 21u);
}

TEST_F(WebPageViewTest, ANewLoadCancelsTheRunningOneAndCredentialsAreNeverSent)
{
    m_Server.route("GET", "/slow", {LoopbackReply::text(200, "<title>Slow</title>").stalled()});
    m_Server.route("GET", "/quick", {LoopbackReply::text(200, "<title>Quick</title>")});
    Load(m_Server.url("/slow"));
    // Waits until the server has the request, so that the first load is truly under way when the
    // second one replaces it.
    ASSERT_TRUE(m_Server.waitForRequests(1, 20000));
    std::string quick = m_Server.url("/quick");
    quick.replace(quick.find("127.0.0.1"), 9, "user:secret@127.0.0.1");
    Load(quick);
    ASSERT_TRUE(Settle());
    // The old load's failure is reported before the new load's start, so a delegate never sees two
    // loads open at once.
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "fail cancelled", "start", "finish Quick"}));
    const testsupport::RecordedRequest sent = m_Server.requests().back();
    EXPECT_EQ(sent.path, "/quick");
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    EXPECT_FALSE(sent.hasHeader("Cookie"));
}

TEST_F(WebPageViewTest, FileURLsAndHTMLTextAreLoadedAndUnsoundTitlesLogOneLine)
{
    testsupport::TempDirectory folder;
    // The byte 0xFF can occur nowhere in UTF-8, so the title is sure to need a replacement.
    ASSERT_TRUE(testsupport::WriteFileText(folder.File("page.html"), "<title>From \xFF disk</title>"));
    Load("file://" + folder.File("page.html"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Delegate.events.back(), "finish From \xEF\xBF\xBD disk");
    // An unsound title does not fail the load: the page finishes with the repaired title, and one
    // log line names the problem.
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_NE(g_Lines[0].find("not UTF-8"), std::string::npos) << g_Lines[0];

    m_View.LoadHTMLString("<title>Inline</title>", "");
    // Even text already in memory finishes later, from the run loop, and not inside the call.
    EXPECT_TRUE(m_View.IsLoading());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_View.GetPageURL(), "about:blank");
    EXPECT_EQ(m_Delegate.events.back(), "finish Inline");
}
}  // namespace
}  // namespace webpageviewtests

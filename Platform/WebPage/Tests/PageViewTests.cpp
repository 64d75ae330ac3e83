/*
 * Follows page loads from the request to the delegate's report, and checks the URL helpers and the
 * fetcher's size budget beside them. Pages come from a loopback server, a temporary directory or a
 * string. The view asks its delegate while the load is being started but holds back the outcome
 * until RunPendingReports, so a test that skips that call sees a view still loading and no finish
 * or failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/URLText.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/TempDirectory.h"

namespace {

// Keeps the delegate's calls as strings in the order they came, so comparing one list checks what
// was reported and in which order.
struct Recorder : webpage::PageViewDelegate
{
    bool ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation) override
    {
        // Before a first page is loaded the document's address is empty, and the string then ends
        // in "from ".
        events.push_back("ask " + navigation.url + " " + std::to_string(navigation.type) + " from " +
                         navigation.documentURL);
        // An address with "refused" in it is turned down, so a test chooses the answer by the URL
        // it uses.
        return navigation.url.find("refused") == std::string::npos;
    }
    void DidFinishLoad(webpage::PageView& view) override { events.push_back("finished " + view.GetDocumentURL()); }
    void DidFailLoad(webpage::PageView&, const webpage::LoadError& error) override
    {
        events.push_back("failed " + error.domain + " " + std::to_string(error.code));
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}

TEST(WebPageURLText, SchemesOriginsAndResolution)
{
    // Schemes come back in lower case, and a colon after a slash belongs to the path, so "/path:x"
    // has none.
    EXPECT_EQ(webpage::SchemeOf("HTTP://a/b"), "http");
    EXPECT_EQ(webpage::SchemeOf("js-call:x"), "js-call");
    EXPECT_EQ(webpage::SchemeOf("/path:x"), "");
    EXPECT_EQ(webpage::OriginOf("http://User:pw@Example.test:81/a?b"), "http://example.test:81");
    EXPECT_EQ(webpage::OriginOf("file:///bundle/page.html"), "file://");
    EXPECT_EQ(webpage::OriginOf("about:blank"), "");
    // A plain name replaces the last part of the base's path and its query; "/top" keeps host and
    // port, "//other/x" keeps only the scheme, and a full address ignores the base.
    EXPECT_EQ(webpage::ResolveURL("http://h:1/dir/page.html?q", "next.html"), "http://h:1/dir/next.html");
    EXPECT_EQ(webpage::ResolveURL("http://h:1/dir/page.html", "/top"), "http://h:1/top");
    EXPECT_EQ(webpage::ResolveURL("https://h/dir/", "//other/x"), "https://other/x");
    EXPECT_EQ(webpage::ResolveURL("http://h/", "https://x/y"), "https://x/y");
}

TEST(WebPagePageView, LoadsFromTheLoopbackServerAndReportsAFrameLater)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/page", {testsupport::LoopbackReply::text(200, "<html><title>Tom &amp; Jo</title></html>")});
    server.route("GET", "/moved", {testsupport::LoopbackReply::redirect("/page")});
    Recorder recorder;
    webpage::PageView view;
    view.SetDelegate(&recorder);

    view.LoadRequest(server.url("/moved"));
    EXPECT_TRUE(view.IsLoading());
    // The redirect is asked about as a navigation of its own, and both questions come before the
    // reports are run.
    EXPECT_EQ(recorder.events, (Events{"ask " + server.url("/moved") + " 5 from ", "ask " + server.url("/page") + " 5 from "}));
    webpage::PageView::RunPendingReports();
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(recorder.events.back(), "finished " + server.url("/page"));
    EXPECT_EQ(view.EvaluateScript("document.title"), "Tom & Jo");
    // A script the view has no answer for gives an empty string but is still listed among the
    // evaluated ones.
    EXPECT_EQ(view.EvaluateScript("1+1"), "");
    EXPECT_EQ(view.GetEvaluatedScripts(), (std::vector<std::string>{"document.title", "1+1"}));

    // The page's own link asks with its kind and the page it came from.
    recorder.events.clear();
    EXPECT_FALSE(view.Navigate("http://127.0.0.1:1/refused", webpage::kNavigationTypeLinkClicked));
    EXPECT_EQ(recorder.events, (Events{"ask http://127.0.0.1:1/refused 0 from " + server.url("/page")}));
    // Running the reports shows that a refused navigation leaves neither a finish nor a failure
    // waiting: the question stays the only event.
    webpage::PageView::RunPendingReports();
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST(WebPagePageView, FailuresAndCancellation)
{
    testsupport::TempDirectory temp;
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("local.html"), "<title>Local</title>"));
    Recorder recorder;
    webpage::PageView view;
    view.SetDelegate(&recorder);

    // No reports are run between these three, so the first two are replaced while they wait and
    // end as cancelled (-999). Only the last reports its own error, -1004.
    view.LoadRequest("file://" + temp.File("missing.html"));
    view.LoadRequest("gopher://old.test/");
    view.LoadRequest("http://127.0.0.1:1/");
    webpage::PageView::RunPendingReports();
    view.LoadRequest("file://" + temp.File("local.html"));
    // Stopping before the report is delivered turns a load of an existing file into one more -999.
    view.StopLoading();
    webpage::PageView::RunPendingReports();
    // With an empty base address the document is reported as about:blank.
    view.LoadHTMLString("<title>Inline</title>", "");
    webpage::PageView::RunPendingReports();
    const Events failures(recorder.events.begin(), recorder.events.end());
    Events reports;
    for (const std::string& event : failures)
        if (event.rfind("ask", 0) != 0)
            reports.push_back(event);
    // A load still waiting fails as cancelled when the next one starts.
    EXPECT_EQ(reports, (Events{"failed NSURLErrorDomain -999", "failed NSURLErrorDomain -999",
                               "failed NSURLErrorDomain -1004", "failed NSURLErrorDomain -999", "finished about:blank"}));
    EXPECT_EQ(view.GetDocumentTitle(), "Inline");
}

TEST(WebPagePageView, BodiesBeyondTheBudgetFail)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/big", {testsupport::LoopbackReply::text(200, std::string(4096, 'x'))});
    // The limits hold for every fetch, not just this one, so the old ones are put back right after
    // it and before the result is checked.
    const webpage::FetchLimits saved = webpage::GetFetchLimits();
    webpage::FetchLimits small = saved;
    small.maxBodyBytes = 1000;
    webpage::SetFetchLimits(small);
    const webpage::FetchResult result = webpage::FetchPage(server.url("/big"), webpage::FetchOrigin::Program());
    webpage::SetFetchLimits(saved);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, webpage::kErrorDataLengthExceedsMaximum);
    // The same address succeeds under the old limits, so the budget alone made the first fetch
    // fail.
    EXPECT_TRUE(webpage::FetchPage(server.url("/big"), webpage::FetchOrigin::Program()).ok);
}

TEST(WebPagePageView, NoCredentialsAreSentAndNoRedirectLeadsIntoLocalFiles)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/page", {testsupport::LoopbackReply::text(200, "<title>Safe</title>")});
    server.route("GET", "/to-file", {testsupport::LoopbackReply::redirect("file:///etc/hostname")});
    Recorder recorder;
    webpage::PageView view;
    view.SetDelegate(&recorder);

    const std::string withCredentials = "http://someone:secret@" + server.url("/page").substr(7);
    view.LoadRequest(withCredentials);
    webpage::PageView::RunPendingReports();
    // The document keeps the address as it was given; the credentials are missing only from the
    // request the server received.
    EXPECT_EQ(recorder.events.back(), "finished " + withCredentials);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].headerCount("Authorization"), 0u);
    // Port, path, query and fragment survive the removal, and text that is no URL comes back
    // unchanged.
    EXPECT_EQ(webpage::RemoveURLCredentials("https://a:b@h:8/p?q#f"), "https://h:8/p?q#f");
    EXPECT_EQ(webpage::RemoveURLCredentials("not a url"), "not a url");

    recorder.events.clear();
    view.LoadRequest(server.url("/to-file"));
    webpage::PageView::RunPendingReports();
    EXPECT_EQ(recorder.events.back(), "failed NSURLErrorDomain " + std::to_string(webpage::kErrorUnsupportedURL));
    EXPECT_EQ(view.GetDocumentTitle(), "Safe") << "the page before stays";
}

// The headless web view: URLs from texts, the delegate's say over every
// navigation, loads and their reports, history, stopping, and scripts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/WebView/ScrollView.h"
#include "Platform/WebView/URL.h"
#include "Platform/WebView/WebView.h"

namespace
{
using webview::Navigation;
using webview::WebView;

// Stands in for the program's delegate: it answers each question with allow, keeps the navigations
// it was asked about, and writes the reports in the order they came, so a test can compare the
// whole sequence at once.
class Recorder : public webview::WebViewDelegate
{
public:
    bool ShouldStartLoad(WebView&, const Navigation& navigation) override
    {
        asked.push_back(navigation);
        return allow;
    }
    void DidStartLoad(WebView&) override { events.push_back("start"); }
    void DidFinishLoad(WebView&) override { events.push_back("finish"); }
    void DidFailLoad(WebView&, const webview::LoadError& error) override
    {
        events.push_back("fail " + error.domain + " " + std::to_string(error.code));
    }
    bool allow = true;
    std::vector<Navigation> asked;
    std::vector<std::string> events;
};

TEST(WebViewURL, TextsThatAreNoURLGiveNone)
{
    struct Case
    {
        std::string text;
        bool valid;
        std::string scheme;
    };
    for (const Case& c : std::vector<Case>{{"http://a.test/x?y=1#z", true, "http"},
                                           {"HTTPS://a.test", true, "https"},
                                           {"page.html", true, ""},
                                           {"js-call:close?x=a%20b", true, "js-call"},
                                           {"", false, ""},
                                           {"http://a b", false, ""},
                                           {"http://a.test/%zz", false, ""},
                                           {"http://a.test/%4", false, ""},
                                           {"http://a.test/\xc3\xa9", false, ""},
                                           {"1http://x", true, ""}})
    {
        const std::optional<webview::URL> url = webview::URL::FromString(c.text);
        EXPECT_EQ(url.has_value(), c.valid) << c.text;
        if (url)
        {
            // The text is kept as given; only the scheme is put in lower case.
            EXPECT_EQ(url->GetAbsoluteString(), c.text);
            EXPECT_EQ(url->GetScheme(), c.scheme) << c.text;
        }
    }
    // The path's own '%' has to become "%25", or it would read as the start of an escape.
    const webview::URL file = webview::URL::FileURL("/data/a b%.html");
    EXPECT_EQ(file.GetAbsoluteString(), "file:///data/a%20b%25.html");
    EXPECT_TRUE(file.IsFileURL());
    // In "%4%C3" the first '%' is followed by '4' and '%', so it is copied alone and the next
    // escape is still decoded.
    EXPECT_EQ(webview::PercentDecode("a%20b%zz%4%C3%A9"), "a b%zz%4\xc3\xa9");
}

TEST(WebViewPage, TheDelegateDecidesEveryNavigationAndHearsEveryLoad)
{
    WebView view;
    Recorder delegate;
    view.SetDelegate(&delegate);
    EXPECT_TRUE(view.IsOpaque());
    ASSERT_EQ(view.GetSubviews().size(), 1u);
    EXPECT_EQ(view.GetSubviews()[0], &view.GetScrollView());

    // Pages are not loaded for real here, so the load stays pending until the test calls
    // FinishLoad or StopLoading.
    view.LoadHTMLString("<p>hi</p>", std::nullopt);
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.asked[0].url, "about:blank");
    EXPECT_EQ(delegate.asked[0].type, webview::kNavigationTypeOther);
    // The main document changes when the load starts, not when it finishes.
    EXPECT_EQ(view.GetMainDocumentURL(), "about:blank");
    ASSERT_EQ(view.GetLoads().size(), 1u);
    EXPECT_TRUE(view.GetLoads()[0].isHTML);
    EXPECT_EQ(view.GetLoads()[0].html, "<p>hi</p>");
    EXPECT_TRUE(view.IsLoading());
    view.FinishLoad();
    EXPECT_FALSE(view.IsLoading());

    // A subframe's navigation keeps the main document.
    Navigation framed{"http://third.test/ad", webview::kNavigationTypeOther, webview::Frame{false, "http://x"}, false};
    EXPECT_TRUE(view.EmitNavigation(framed));
    EXPECT_EQ(view.GetMainDocumentURL(), "about:blank");
    EXPECT_EQ(delegate.asked.back().sourceFrame.isMainFrame, false);
    view.StopLoading();
    // Stopping the pending frame load reports a failure with the cancelled code, -999.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"start", "finish", "start", "fail URLErrorDomain -999"}));

    // A refused navigation leaves no trace: no recorded load, no new main document and nothing
    // pending.
    delegate.allow = false;
    view.LoadRequest(*webview::URL::FromString("http://a.test/"));
    EXPECT_EQ(view.GetLoads().size(), 1u);
    EXPECT_EQ(view.GetMainDocumentURL(), "about:blank");
    EXPECT_FALSE(view.IsLoading());
}

// Walks a history of three pages. Each page enters it on FinishLoad, while going back or forward
// moves the index without adding an entry.
TEST(WebViewPage, FinishedPagesMakeTheHistory)
{
    WebView view;
    Recorder delegate;
    view.SetDelegate(&delegate);
    for (const char* page : {"http://a.test/1", "http://a.test/2", "http://a.test/3"})
    {
        view.LoadRequest(*webview::URL::FromString(page));
        view.FinishLoad();
    }
    EXPECT_TRUE(view.CanGoBack());
    EXPECT_FALSE(view.CanGoForward());
    // The index goes from 2 to 1, so page 2 is asked for, with the back-forward type.
    view.GoBack();
    EXPECT_EQ(delegate.asked.back().type, webview::kNavigationTypeBackForward);
    EXPECT_EQ(view.GetMainDocumentURL(), "http://a.test/2");
    view.FinishLoad();
    view.GoBack();
    view.FinishLoad();
    EXPECT_FALSE(view.CanGoBack());
    EXPECT_TRUE(view.CanGoForward());
    view.GoForward();
    EXPECT_EQ(view.GetMainDocumentURL(), "http://a.test/2");
    view.FinishLoad();
    // A new page drops the pages ahead.
    view.LoadRequest(*webview::URL::FromString("http://a.test/4"));
    // The history was 1, 2, 3 with the index at page 2; finishing page 4 cuts off page 3 and
    // leaves 1, 2, 4.
    view.FinishLoad();
    EXPECT_FALSE(view.CanGoForward());
    view.Reload();
    EXPECT_EQ(delegate.asked.back().type, webview::kNavigationTypeReload);
    EXPECT_EQ(delegate.asked.back().url, "http://a.test/4");
}

// Its answer shows that a script went through the engine and not through the built-in replies.
class EchoEngine : public webview::ScriptEngine
{
public:
    std::string Evaluate(WebView&, const std::string& script) override { return "ran " + script; }
};

// The first view lives in its own block, so that its destructor has taken it off the list before
// the list is checked. The checks on the list also need every view of the earlier tests to be
// gone.
TEST(WebViewPage, ScriptsAreRecordedAndRunByAnAttachedEngine)
{
    {
        WebView plain;
        EXPECT_EQ(plain.EvaluateScript("navigator.userAgent"), WebView::GetUserAgent());
        EXPECT_EQ(plain.EvaluateScript("1+1"), "");
        EXPECT_EQ(plain.GetEvaluatedScripts(), (std::vector<std::string>{"navigator.userAgent", "1+1"}));
        EXPECT_EQ(WebView::GetAllWebViews(), (std::vector<WebView*>{&plain}));
    }
    EXPECT_TRUE(WebView::GetAllWebViews().empty());
    WebView::SetScriptEngineMaker([](WebView&) { return std::make_shared<EchoEngine>(); });
    WebView scripted;
    // The maker is asked once, in the constructor, so clearing it now leaves this view's engine in
    // place and keeps later tests without one.
    WebView::SetScriptEngineMaker(nullptr);
    EXPECT_EQ(scripted.EvaluateScript("x"), "ran x");
}
}  // namespace

// Runs arbitrary bytes through the web view's title reader, and arbitrary texts and numbers through
// the five web-view entry points over pages a scripted page source makes from the same bytes. The first
// byte picks which. What must hold: a title is UTF-8, at most kMaxTitleBytes long, with single
// spaces inside and none at its ends; the entry points refuse what is unsound without a crash, and
// a view, once made, has a finite frame of no negative size.
//
// Entry-point input after the first byte: the screen's scale (one byte, 1 to 3), four 32-bit floats
// (top, left, width, height), then texts separated by 0 bytes: the receiver name, then one text per
// step, whose first byte picks the step (create, show, hide, destroy, load the rest as a URL, tap
// the rest as a link).

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Plugins/WebView.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/TitleReader.h"
#include "Runtime/Core/Log.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void FuzzTitle(const std::string& bytes)
{
    const webpage::PageTitle title = webpage::ReadPageTitle(bytes);
    Check(IsUtf8(title.text));
    Check(title.text.size() <= webpage::kMaxTitleBytes);
    Check(title.text.empty() || (title.text.front() != ' ' && title.text.back() != ' '));
    Check(title.text.find("  ") == std::string::npos);
    for (char c : {'\t', '\n', '\r', '\f'})
        Check(title.text.find(c) == std::string::npos);
}

// Pages made from the URL: a redirect for URLs with "go=", a failure for "fail", else a page whose
// title is the URL itself. Nothing is fetched.
webpage::FetchResult ScriptedPage(const std::string& url)
{
    webpage::FetchResult result;
    result.ok = url.find("fail") == std::string::npos;
    result.errorText = result.ok ? "" : "scripted failure";
    const size_t go = url.find("go=");
    if (result.ok && go != std::string::npos)
    {
        result.status = 302;
        result.redirect = url.substr(go + 3);
        return result;
    }
    result.status = 200;
    result.body = "<title>" + url + "</title>";
    return result;
}

void CheckView()
{
    WebViewImpl* impl = WebViewImpl::Instance();
    webpage::PageView* view = impl != nullptr ? impl->GetWebView() : nullptr;
    if (view == nullptr)
        return;
    const uikit::Rect frame = view->GetFrame();
    Check(std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) && std::isfinite(frame.height));
    Check(frame.width >= 0.0 && frame.height >= 0.0);
}

void FuzzEntryPoints(const uint8_t* data, size_t size)
{
    if (size < 17)
        return;
    uikit::Screen::Main().SetScale(1.0 + data[0] % 3);
    float rect[4];
    std::memcpy(rect, data + 1, sizeof(rect));
    std::vector<std::string> texts(1);
    for (size_t i = 17; i < size; ++i)
    {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += char(data[i]);
    }
    const char* receiver = texts[0] == "null" ? nullptr : texts[0].c_str();
    WebViewCreate(receiver, rect[0], rect[1], rect[2], rect[3]);
    CheckView();
    for (size_t i = 1; i < texts.size(); ++i)
    {
        const std::string& step = texts[i];
        const std::string rest = step.empty() ? std::string() : step.substr(1);
        switch (step.empty() ? 0 : static_cast<unsigned char>(step[0]) % 6)
        {
        case 0: WebViewCreate(rest.c_str(), rect[1], rect[0], rect[3], rect[2]); break;
        case 1: WebViewShow(); break;
        case 2: WebViewHide(); break;
        case 3: WebViewDestroy(); break;
        case 4: WebViewLoadURL(rest == "null" ? nullptr : rest.c_str()); break;
        default:
            if (WebViewImpl* impl = WebViewImpl::Instance())
                if (webpage::PageView* view = impl->GetWebView())
                    view->TapLink(rest);
            break;
        }
        webpage::PageView::RunPendingReports();
        CheckView();
    }
    WebViewImpl::DestroyInstanceForTesting();
    webpage::PageView::RunPendingReports();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    webpage::SetPageSource(&ScriptedPage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        FuzzTitle(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    else
        FuzzEntryPoints(data + 1, size - 1);
    return 0;
}

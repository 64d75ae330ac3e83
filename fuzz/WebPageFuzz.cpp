// Runs arbitrary bytes through the page renderer and the page-script layer. The first byte picks
// which. Renderer: the rest is a page, laid out at a width the second byte picks, drawn at a scroll
// offset the third picks, and tapped at a few points. Scripts: the rest up to the first 0 byte is a
// page shown in a page view whose scripts run, what follows is a script run in it, then its timers.
// What must hold: no crash, a picture of the viewport's size, a content size within the limits,
// and a tap that gives at most one of a link and a form.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/WebPage/MarkupLimits.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/Script/InstallPageScripts.h"
#include "Platform/WebPage/Script/PageScript.h"
#include "Platform/WebPage/Script/ScriptBudget.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Nothing is fetched: style sheets and images of the page are its own bytes again, or missing.
std::string g_Page;
double g_Clock = 0.0;

webpage::FetchResult Served(const std::string& url)
{
    webpage::FetchResult result;
    result.ok = true;
    result.status = url.find(".css") != std::string::npos ? 200 : 404;
    if (result.status == 200)
        result.body = g_Page;
    return result;
}

void FuzzRenderer(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int width = 1 + data[0] * 4;
    const int scroll = data[1] * 8;
    g_Page.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    webpage::PageRenderer renderer;
    renderer.SetDocument(g_Page, "http://page.test/index.html");
    renderer.SetViewport(width, 120);
    const auto picture = renderer.Draw(0, scroll, 1.0, uikit::Color::White());
    Check(picture->width == width && picture->height == 120);
    Check(picture->bgra.size() == static_cast<size_t>(width) * 120 * 4);
    Check(renderer.GetContentWidth() >= 0 && renderer.GetContentHeight() >= 0);
    for (int point = 0; point < 3; ++point)
    {
        const webpage::PageTap tap = renderer.Tap(point * width / 3, point * 40, 0, scroll);
        Check(tap.href.empty() || !tap.submitsForm);
    }
}

void FuzzScripts(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    g_Page = input.substr(0, split);
    const std::string script = split == std::string::npos ? std::string() : input.substr(split + 1);
    {
        webpage::PageView view(uikit::Rect{0, 0, 160, 120});
        view.LoadHTMLString(g_Page, "http://page.test/index.html");
        webpage::RunPendingPageTasks();
        view.EvaluateScript(script);
        g_Clock += 60.0;
        webpage::RunPendingPageTasks();
        view.GetPageSurface().GetRenderer().SetViewport(160, 120);
        Check(view.GetPageSurface().GetRenderer().Draw(0, 0, 1.0, uikit::Color::White())->width == 160);
    }
    webpage::RunPendingPageTasks();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    webpage::SetPageLogHandler([](const std::string&) {});
    webpage::SetPageSource(&Served);
    webpage::SetPageClock([]() { return g_Clock; });
    // The scripts' time is counted in the budget's own reads of its clock, so a run repeats.
    webpage::ScriptBudget::SetClock([]() {
        static double counted = 0.0;
        return counted += 1e-4;
    });
    webpage::MarkupLimits markup;
    markup.maxElements = 2000;
    webpage::PageRenderer::SetMarkupLimits(markup);
    webpage::PageScriptLimits scripts;
    scripts.instructions = 1 << 19;
    scripts.maxElements = 5000;
    scripts.heapBytes = 16u << 20;
    webpage::PageScript::SetLimits(scripts);
    webpage::InstallPageScripts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        FuzzRenderer(data + 1, size - 1);
    else
        FuzzScripts(data + 1, size - 1);
    return 0;
}

#pragma once
// The scripts of a page view's pages: each document the view shows gets a
// page script of its own (PageScript.h), run before its load is reported;
// the view's JavaScript calls run there; an IFRAME the page points somewhere
// is offered to the view's delegate, a document the scripts changed is laid
// out again, and the page's timers run on later frames. Main thread.

#include <memory>
#include <string>

#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/Script/PageScript.h"
#include "Platform/WebPage/Script/PageScriptHost.h"

namespace webpage
{
class PageViewScripts : public ScriptEvaluator, private PageScriptHost
{
public:
    // The view owns the evaluator, so the view outlives it.
    explicit PageViewScripts(PageView& view);
    ~PageViewScripts() override;

    std::string Evaluate(PageView& view, const std::string& script) override;
    void DocumentLoaded(PageView& view) override;
    PageScript& GetScript() { return m_Script; }

    // The scripts of a view that has them; null otherwise.
    static PageViewScripts* Of(PageView& view);

private:
    void FrameNavigation(const std::string& url) override;
    void DocumentChanged(const std::string& markup) override;
    void Navigate(const std::string& url) override;
    std::string DocumentURL() const override;
    std::string UserAgent() const override;
    bool IsShown() const override;

    PageView& m_View;
    PageScript m_Script;
};
}  // namespace webpage

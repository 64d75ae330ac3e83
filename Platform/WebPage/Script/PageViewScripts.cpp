/*
 * Connects one page view to its page script in both directions: the view's load and evaluate calls
 * go into the script, and the script's host calls come back to the view. Addresses to navigate to
 * are first resolved against the document's URL. A static list of raw pointers leads from a view
 * to its scripts, so an entry must leave it together with its object.
 */
#include "Platform/WebPage/Script/PageViewScripts.h"

#include <algorithm>
#include <vector>

#include "Platform/WebPage/Script/ShownOnScreen.h"
#include "Platform/WebPage/URLText.h"
#include "Platform/WebView/WebView.h"

namespace webpage
{
namespace
{
std::vector<std::pair<PageView*, PageViewScripts*>>& LivingPageScripts()
{
    static std::vector<std::pair<PageView*, PageViewScripts*>> living;
    return living;
}
}  // namespace

PageViewScripts::PageViewScripts(PageView& view) : m_View(view), m_Script(*this)
{
    LivingPageScripts().emplace_back(&view, this);
}

PageViewScripts::~PageViewScripts()
{
    auto& living = LivingPageScripts();
    // Matched by the scripts, not by the view, so that only this object's entry goes.
    living.erase(std::remove_if(living.begin(), living.end(), [this](const auto& l) { return l.second == this; }),
                 living.end());
}

PageViewScripts* PageViewScripts::Of(PageView& view)
{
    for (const auto& [page, scripts] : LivingPageScripts())
        if (page == &view)
            return scripts;
    return nullptr;
}

std::string PageViewScripts::Evaluate(PageView&, const std::string& script) { return m_Script.Evaluate(script); }

// No bridge is passed, so LoadDocument gets its empty default.
void PageViewScripts::DocumentLoaded(PageView& view) { m_Script.LoadDocument(view.GetDocumentHTML()); }

void PageViewScripts::FrameNavigation(const std::string& url)
{
    m_View.NavigateFrame(ResolveURL(m_View.GetDocumentURL(), url));
}

void PageViewScripts::DocumentChanged(const std::string& markup) { m_View.SetPageMarkup(markup); }

void PageViewScripts::Navigate(const std::string& url)
{
    m_View.Navigate(ResolveURL(m_View.GetDocumentURL(), url), kNavigationTypeOther);
}

std::string PageViewScripts::DocumentURL() const { return m_View.GetDocumentURL(); }
std::string PageViewScripts::UserAgent() const { return webview::WebView::GetUserAgent(); }
bool PageViewScripts::IsShown() const { return ShownOnScreen(m_View); }

}  // namespace webpage

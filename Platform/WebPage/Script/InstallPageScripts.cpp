/*
 * Registers a maker that gives a page view its own PageViewScripts, then has WebViewScripts attach
 * itself to new web views.
 */
#include "Platform/WebPage/Script/InstallPageScripts.h"

#include "Platform/WebPage/Script/PageViewScripts.h"
#include "Platform/WebPage/Script/WebViewScripts.h"

namespace webpage
{
void InstallPageScripts()
{
    PageView::SetScriptEvaluatorMaker([](PageView& view) { return std::make_shared<PageViewScripts>(view); });
    WebViewScripts::AttachToNewWebViews();
}
}  // namespace webpage

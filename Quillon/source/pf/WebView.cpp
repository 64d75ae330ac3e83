/*
 * Joins WebView to a TBWebViewController through WebViewImpl, which owns the controller and puts
 * its view under the root view. Calls on WebView go straight on to that controller. The script
 * generator at the end stands apart: it only builds text and leaves running it to the caller.
 */
#include "Quillon/source/pf/WebView.h"

#include <memory>

#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Quillon/source/lang/Format.h"
#include "Quillon/source/pf/RootView.h"
#include "Quillon/source/pf/TBWebViewController.h"

namespace pf {

class WebViewImpl : public lang::Object
{
public:
    WebViewImpl(int x, int y, int width, int height, bool transparent, WebView* owner)
    {
        const float scale = static_cast<float>(uikit::Screen::Main().GetScale());
        // Pixels become points: at scale 2, a width of 640 becomes 320. The float scale keeps
        // fractions in the division.
        const uikit::Rect points{x / scale, y / scale, width / scale, height / scale};
        m_controller.reset(new TBWebViewController(points, transparent, owner));
        // Without a root view the controller still exists and takes calls, but its view is not
        // attached here.
        if (uikit::View* root = rootView())
            root->AddSubview(m_controller->GetView());
    }

    ~WebViewImpl() override
    {
        m_controller->GetView()->RemoveFromSuperview();
        m_controller->setWebViewObserver(nullptr);
    }

    TBWebViewController& controller() { return *m_controller; }

private:
    std::unique_ptr<TBWebViewController> m_controller;
};

WebView::WebView(int x, int y, int width, int height, bool transparentBackground)
    : m_impl(new WebViewImpl(x, y, width, height, transparentBackground, this))
{
}

WebView::~WebView() = default;

void WebView::loadUrl(const std::string& url)
{
    m_impl->controller().loadUrl(url);
}

void WebView::show()
{
    m_impl->controller().show();
}

void WebView::hide()
{
    m_impl->controller().hide();
}

void WebView::setListener(WebViewListener* listener)
{
    // Set before registration, so that the first callback already finds its view.
    if (listener != nullptr)
        listener->webView = this;
    m_impl->controller().setWebViewObserver(listener);
}

void WebView::executeJavaScript(const std::string& script)
{
    m_impl->controller().asyncExecuteJavaScript(script);
}

void WebView::activate() {}

bool WebView::runsPageScripts() const { return m_impl->controller().webView().RunsScripts(); }

std::string generateJSToNativeInterface(const std::string& namespaceName, const std::vector<std::string>& functions,
                                        int version)
{
    std::string script;
    size_t end = 0;
    while (true)
    {
        // Parents have to exist before their children: "a.b.c" gives the prefixes a, a.b and
        // a.b.c, the last one when find returns npos and substr takes the whole name. The typeof
        // test keeps objects the page already has, with their members.
        end = namespaceName.find('.', end);
        const std::string prefix = namespaceName.substr(0, end);
        script += lang::Format("if (typeof({0}) == 'undefined') ", prefix).format();
        script += "{ " + prefix + " = {}; };\n";
        if (end == std::string::npos)
            break;
        ++end;
    }
    script += lang::Format("{0}.version = {1};", namespaceName, static_cast<double>(version)).format() + "\n";
    for (const std::string& function : functions)
    {
        // For "a.b" and "show" the line defines a.b.show, which calls
        // callWebViewFunction('a.b.show') and passes on no arguments. Names go in unescaped, so
        // they must be valid script identifiers.
        script += lang::Format("{0}.{1} = function()", namespaceName, function).format();
        script += " { ";
        script += lang::Format("callWebViewFunction('{0}.{1}');", namespaceName, function).format();
        script += "};\n";
    }
    return script;
}

}

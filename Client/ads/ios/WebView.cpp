#include "Client/ads/ios/WebView.h"

#include <memory>

#include "Client/ads/ios/AdsWebViewDelegate.h"
#include "Client/ads/ios/VTRWebViewController.h"

namespace svc {
namespace ads {

class WebView::Impl : public lang::Object
{
public:
    explicit Impl(WebView* iface)
        : bridge(std::make_unique<AdsWebViewDelegate>(iface)),
          controller(std::make_unique<VTRWebViewController>(bridge.get()))
    {
    }
    ~Impl() override
    {
        controller->setDelegate(nullptr);
        controller.reset();
        bridge.reset();
    }

    std::unique_ptr<AdsWebViewDelegate> bridge;
    std::unique_ptr<VTRWebViewController> controller;
};

WebView::WebView() : m_impl(new Impl(this)) {}

WebView::~WebView() = default;

void WebView::setListener(Listener* listener)
{
    if (listener != nullptr)
        m_impl->bridge->setListener(listener);
}

void WebView::setPosition(int x, int y, int width, int height)
{
    m_impl->controller->setX(x, y, width, height);
}

void WebView::setScale(float scale)
{
    m_impl->controller->setScale(scale);
}

void WebView::setUIProperties(const std::string& json)
{
    m_impl->controller->setUIProperties(json);
}

void WebView::setRichMediaStandard(const std::string& standard)
{
    m_impl->controller->setRichMediaStandard(standard);
}

void WebView::loadUrl(const std::string& url)
{
    m_impl->controller->load(url);
}

void WebView::loadHtml(const std::string& html)
{
    m_impl->controller->loadHTML(html, std::string());
}

void WebView::show()
{
    m_impl->controller->present();
}

void WebView::hide(bool animated)
{
    m_impl->controller->dismissAnimated(animated);
}

VTRWebViewController& WebView::controller()
{
    return *m_impl->controller;
}

}
}

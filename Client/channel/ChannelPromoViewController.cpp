/*
 * Creates the overlay's view from the container element and stands between the view and the
 * delegate. Elements are laid out for the screen on their way down to the view, and reports pass
 * up unchanged, except that a close first takes the view off the screen. The view holds this
 * controller as a plain pointer, so the destructor has to break that link.
 */
#include "Client/channel/ChannelPromoViewController.h"

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelPlatform.h"
#include "Client/channel/ChannelPromoUIView.h"
#include "Platform/UIKit/Screen.h"
#include "Quillon/source/lang/Log.h"

namespace channel {

ChannelPromoViewController::ChannelPromoViewController(const PromoViewParams& container)
    : m_params(convertPromoViewParams(container))
{
    // Reads m_params, which the initializer list has already converted.
    m_view.reset(new ChannelPromoUIView(m_params, this));
    SetView(m_view.get());
}

ChannelPromoViewController::~ChannelPromoViewController()
{
    lang::log::write(names::LogTag, lang::log::Info, "%s", "ChannelPromoViewController - dealloc");
    // The base class outlives m_view, so it gives up its pointer to the view before the view is
    // destroyed.
    SetView(nullptr);
    m_view->setDelegate(nullptr);
    m_view->RemoveFromSuperview();
}

PromoElementLayout ChannelPromoViewController::convertPromoViewParams(const PromoViewParams& element)
{
    // Pixel size and scale are read anew at each call. A screen of 1136 by 640 pixels at scale 2
    // is 568 by 320 points.
    return layoutPromoElement(element, getScreenWidthInPixels(), getScreenHeightInPixels(),
                              static_cast<float>(uikit::Screen::Main().GetScale()));
}

void ChannelPromoViewController::addPromoElement(const PromoViewParams& element)
{
    m_view->addPromoSubview(convertPromoViewParams(element));
}

void ChannelPromoViewController::promoViewDidShown(const std::string& name)
{
    if (m_delegate)
        m_delegate->promoViewDidShown(name);
}

void ChannelPromoViewController::promoViewClicked(const std::string& name)
{
    if (m_delegate)
        m_delegate->promoViewClicked(name);
}

void ChannelPromoViewController::promoViewDidClose()
{
    // The view is removed before the delegate hears of it, so the delegate finds the overlay
    // already off the screen. The view object itself lives on until the controller is destroyed.
    m_view->RemoveFromSuperview();
    if (m_delegate)
        m_delegate->promoViewDidClose();
}

void ChannelPromoViewController::sentPromoLogEvent(const std::string& name, const std::string& action)
{
    if (m_delegate)
        m_delegate->sentPromoLogEvent(name, action);
}

}

/*
 * Joins the overlay's controller to the callbacks given by its owner. ChannelPromoViewImpl is the
 * controller's delegate: it hands the shown, clicked and closed reports to those callbacks and
 * sends the log event to the analytics logger with the video's identifiers added. Elements travel
 * the other way, from addPromoElement through the controller to the view. The implementation owns
 * the controller and the controller owns the view, while the pointers going back up are plain ones
 * that have to be cleared before their targets go.
 */
#include "Client/channel/ChannelPromoView.h"

#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelPromoDelegates.h"
#include "Client/channel/ChannelPromoUIView.h"
#include "Client/channel/ChannelPromoViewController.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/UIKit/View.h"
#include "Quillon/source/lang/Ptr.h"

namespace channel {

class ChannelPromoViewImpl : public ChannelPromoViewControllerDelegate
{
public:
    ChannelPromoViewImpl(const PromoViewParams& container, const ChannelPromoView::Callback& created,
                         const ChannelPromoView::NameCallback& shown, const ChannelPromoView::NameCallback& clicked,
                         const ChannelPromoView::Callback& closed, const std::string& video,
                         const std::string& name, const std::string& group)
        : controller(new ChannelPromoViewController(container)),
          onCreated(created),
          onShown(shown),
          onClicked(clicked),
          onClosed(closed),
          logger(new ChannelAnalyticsLogger()),
          videoId(video),
          videoName(name),
          groupId(group)
    {
        // The delegate is set before the view goes on screen, so the reports have a receiver from
        // the start. Without a top view controller, or without a view in it, the overlay is made
        // but not attached.
        controller->setDelegate(this);
        if (uikit::ViewController* top = svc::SocialServiceUtils::topViewController())
            if (top->GetView() != nullptr)
                top->GetView()->AddSubview(controller->getPromoView());
    }

    ~ChannelPromoViewImpl() override
    {
        // With the logger released, a log event that still arrives is ignored. The view then
        // leaves the screen, and the delegate is cleared last, because the controller is destroyed
        // only after this body and must not call back into a half-destroyed object.
        logger = nullptr;
        controller->getPromoView()->RemoveFromSuperview();
        controller->setDelegate(nullptr);
    }

    void promoViewDidShown(const std::string& name) override
    {
        if (onShown)
            onShown(name);
    }
    void promoViewClicked(const std::string& name) override
    {
        if (onClicked)
            onClicked(name);
    }
    void promoViewDidClose() override
    {
        // The callback is the last step here, and also in the controller's method that calls this
        // one.
        if (onClosed)
            onClosed();
    }
    void sentPromoLogEvent(const std::string& name, const std::string& action) override
    {
        // The element's name and action come from the view; the video's name and identifiers are
        // the ones given at construction and stay the same for the whole overlay.
        if (logger)
            logger->logPlayingVideoPromo(name, action, videoId, videoName, groupId);
    }

    std::unique_ptr<ChannelPromoViewController> controller;
    ChannelPromoView::Callback onCreated;
    ChannelPromoView::NameCallback onShown;
    ChannelPromoView::NameCallback onClicked;
    ChannelPromoView::Callback onClosed;
    lang::Ptr<ChannelAnalyticsLogger> logger;
    std::string videoId;
    std::string videoName;
    std::string groupId;
};

ChannelPromoView::ChannelPromoView(const PromoViewParams& container, const Callback& onCreated,
                                   const NameCallback& onShown, const NameCallback& onClicked,
                                   const Callback& onClosed, const std::string& videoId, const std::string& videoName,
                                   const std::string& groupId)
    : m_impl(new ChannelPromoViewImpl(container, onCreated, onShown, onClicked, onClosed, videoId, videoName, groupId))
{
}

// Defined here and not in the header, because the unique_ptr needs the complete
// ChannelPromoViewImpl to delete it.
ChannelPromoView::~ChannelPromoView() = default;

void ChannelPromoView::addPromoElement(const PromoViewParams& element)
{
    if (m_impl && m_impl->controller)
        m_impl->controller->addPromoElement(element);
}

ChannelPromoViewController* ChannelPromoView::getController() const
{
    return m_impl ? m_impl->controller.get() : nullptr;
}

}

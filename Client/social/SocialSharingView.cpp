/*
 * Puts the sharing controller's view on top of the current controller and passes the controller's
 * delegate calls on to two callbacks. The outer class only forwards to the implementation object,
 * whose lifetime is that of the dialog.
 */
#include "Client/social/SocialSharingView.h"

#include "Client/social/SharingView.h"
#include "Client/social/SharingViewController.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/SocialSharingViewImpl.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {

SocialSharingView::SocialSharingView(int x, int y, int width, int height, const Social::SharingRequest& request)
    : m_impl(new SocialSharingViewImpl(x, y, width, height, request))
{
}

// Defined here because the unique_ptr needs the complete implementation type to delete it, and the
// header only declares that type.
SocialSharingView::~SocialSharingView() = default;

void SocialSharingView::setCallbacks(StartedCallback started, FinishedCallback finished)
{
    m_impl->setCallbacks(std::move(started), std::move(finished));
}

SocialSharingViewImpl::SocialSharingViewImpl(int x, int y, int width, int height, const Social::SharingRequest& request)
{
    uikit::ViewController* top = SocialServiceUtils::topViewController();
    const float scale = static_cast<float>(uikit::Screen::Main().GetScale());
    // Pixels become points: at a scale of 2, a width of 640 becomes 320.
    const uikit::Rect points{x / scale, y / scale, width / scale, height / scale};
    m_controller = std::make_unique<SharingViewController>(points, request);
    m_controller->setDelegate(this);
    // Without a controller to present on, the dialog is made but not attached to any view.
    if (top != nullptr && top->GetView() != nullptr)
        top->GetView()->AddSubview(&m_controller->sharingView());
    m_controller->animateViewWillAppear();
}

SocialSharingViewImpl::~SocialSharingViewImpl()
{
    // The view leaves the screen and the delegate is cleared while the controller still exists;
    // members are destroyed only after this body.
    m_controller->sharingView().RemoveFromSuperview();
    m_controller->setDelegate(nullptr);
}

void SocialSharingViewImpl::setCallbacks(SocialSharingView::StartedCallback started,
                                         SocialSharingView::FinishedCallback finished)
{
    m_started = std::move(started);
    m_finished = std::move(finished);
}

void SocialSharingViewImpl::sharingViewDidClose()
{
    if (!m_finished)
        return;
    const SocialServiceManager& manager = SocialServiceManager::sharedInstance();
    std::vector<Social::SharingResponse> responses(manager.getNumOfServices());
    const std::vector<std::string> names = manager.getServiceNames();
    // Both lists come from the manager; the double bound guards against a difference in their
    // lengths.
    for (size_t i = 0; i < responses.size() && i < names.size(); ++i)
    {
        responses[i].result = Social::Response::CANCELLED;
        responses[i].service = Social::getServiceByName(names[i]);
    }
    m_finished(responses);
}

void SocialSharingViewImpl::sharingViewStartSharing()
{
    if (m_started)
        m_started();
}

void SocialSharingViewImpl::sharingViewDidShare(const std::vector<Social::SharingResponse>& responses)
{
    if (m_finished)
        m_finished(responses);
}

}

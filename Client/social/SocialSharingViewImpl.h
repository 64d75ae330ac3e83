#pragma once
// The sharing view bridge's working part: it owns the dialog's controller and
// turns the controller's delegate calls into the bridge's two callbacks.

#include <memory>
#include <vector>

#include "Client/social/SharingViewControllerDelegate.h"
#include "Client/social/SocialSharingView.h"

namespace svc {

class SharingViewController;

class SocialSharingViewImpl : public SharingViewControllerDelegate
{
public:
    SocialSharingViewImpl(int x, int y, int width, int height, const Social::SharingRequest& request);
    ~SocialSharingViewImpl() override;

    void setCallbacks(SocialSharingView::StartedCallback started, SocialSharingView::FinishedCallback finished);
    SharingViewController& controller() { return *m_controller; }

    void sharingViewDidClose() override;
    void sharingViewStartSharing() override;
    void sharingViewDidShare(const std::vector<Social::SharingResponse>& responses) override;

private:
    std::unique_ptr<SharingViewController> m_controller;
    SocialSharingView::StartedCallback m_started;
    SocialSharingView::FinishedCallback m_finished;
};

}

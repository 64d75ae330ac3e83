#pragma once
// Connects the sharing dialog to the library side for one sharing request:
// slides the dialog in and out (0.3 s each on the run loop's clock), shows
// the network activity indicator while a post is under way, turns the
// networks' answers into svc::Social::SharingResponse values and shows the
// result banner: green on success (a duplicate post counts as one), red with
// the names of the networks that failed. Answers that come before the
// dialog's slide-out has ended wait for it, so that the delegate hears of the
// start first. While the dialog is up the back key closes it as its close
// button does. Main thread.

#include <memory>
#include <vector>

#include "Client/social/SharingViewDelegate.h"
#include "Client/social/Social.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"

namespace svc {

class SharingView;
class SharingViewControllerDelegate;

class SharingViewController : public SharingViewDelegate
{
public:
    static constexpr double SlideSeconds = 0.3;
    static constexpr double ConfirmationSeconds = 1.5;
    static constexpr double ErrorSeconds = 4.0;

    // The frame in points.
    SharingViewController(uikit::Rect frame, const Social::SharingRequest& request);
    ~SharingViewController() override;

    void setDelegate(SharingViewControllerDelegate* delegate) { m_delegate = delegate; }
    SharingViewControllerDelegate* delegate() const { return m_delegate; }
    SharingView& sharingView() { return *m_sharingView; }
    const Social::SharingRequest& sharingRequest() const { return m_sharingRequest; }

    void animateViewWillAppear();
    void dismissSharingView(std::function<void()> completion);

    void sharingViewDidClose(SharingView& view) override;
    void sharingViewStartSharing(SharingView& view) override;
    void sharingViewDidShare(SharingView& view, const std::vector<SocialServiceResponsePtr>& responses) override;

    void showConfirmationView();
    // "A", "A and B", "A, B and C"; nothing for no names.
    void showErrorView(const std::vector<std::string>& names);

    static uikit::Color confirmationColor();
    static uikit::Color errorColor();
    static std::string joinedNames(const std::vector<std::string>& names);

private:
    void report(const std::vector<SocialServiceResponsePtr>& responses);

    uikit::Rect m_frame;
    Social::SharingRequest m_sharingRequest;
    std::shared_ptr<SharingView> m_sharingView;
    SharingViewControllerDelegate* m_delegate = nullptr;
    bool m_slidingOut = false;
    std::vector<std::vector<SocialServiceResponsePtr>> m_waitingAnswers;
    uikit::BackKeyResponder m_backKey;
    // Gone with the controller, so that an animation ending later reaches nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}

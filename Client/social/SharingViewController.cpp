/*
 * Drives one sharing dialog from its slide-in to the result banner. The view calls back here as
 * its delegate, and both closing and starting to share go through dismissSharingView, whose
 * completion takes the view off the screen and then tells the library side. Answers go straight to
 * report, or wait in m_waitingAnswers while m_slidingOut is set. report ends the network
 * indicator, chooses the banner and hands the converted values to the delegate.
 */
#include "Client/social/SharingViewController.h"

#include "Client/social/BaseSocialService.h"
#include "Client/social/SharingBannerView.h"
#include "Client/social/SharingTexts.h"
#include "Client/social/SharingView.h"
#include "Client/social/SharingViewControllerDelegate.h"
#include "Client/social/SocialLog.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Application.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

void setNetworkActivityIndicator(bool visible)
{
    if (uikit::Application* application = uikit::Application::Shared())
        application->SetNetworkActivityIndicatorVisible(visible);
}

}

// The back key sends the cancel button a tap instead of closing the dialog itself, so both ways
// out run the same handlers.
SharingViewController::SharingViewController(uikit::Rect frame, const Social::SharingRequest& request)
    : m_frame(frame), m_sharingRequest(request),
      m_sharingView(std::make_shared<SharingView>(frame, SocialServiceUtils::convertSharingRequest(request))),
      m_backKey([this]() { m_sharingView->cancelButton().SendActions(uikit::kControlEventTouchUpInside); })
{
    m_sharingView->setDelegate(this);
}

SharingViewController::~SharingViewController()
{
    *m_alive = false;
    lang::log::write(kSocialLogTag, lang::log::Debug, "SharingViewController - dealloc");
    // The view is held by shared_ptr and may outlive the controller, so it must not keep a pointer
    // to it.
    m_sharingView->setDelegate(nullptr);
}

void SharingViewController::animateViewWillAppear()
{
    uikit::View& content = m_sharingView->sharingContentView();
    uikit::View& dim = m_sharingView->dimView();
    // The resting frame and colour are the animation's targets, so they are read before the start
    // values overwrite them. In a view 320 high, content resting at y = 40 starts at y = 320 and
    // slides up to 40.
    const uikit::Rect frame = content.GetFrame();
    const uikit::Color color = dim.GetBackgroundColor();
    content.SetFrame(uikit::Rect{frame.x, m_sharingView->GetFrame().height, frame.width, frame.height});
    dim.SetBackgroundColor(uikit::Color::Clear());
    // A dialog over the dimmed game: nothing under it is touched until it goes.
    m_sharingView->SetModal(true);
    m_backKey.SetActive(true);
    // The views are captured by reference, but frame and color by value, because those locals are
    // gone when later steps run.
    uikit::Animate("SharingViewSlideIn", SlideSeconds, [&content, &dim, frame, color]() {
        content.SetFrame(frame);
        dim.SetBackgroundColor(color);
    });
}

void SharingViewController::dismissSharingView(std::function<void()> completion)
{
    uikit::View& content = m_sharingView->sharingContentView();
    uikit::View& dim = m_sharingView->dimView();
    const uikit::Rect frame = content.GetFrame();
    const double below = m_sharingView->GetFrame().height;
    // The completion asks whether the flag still exists, not what it holds. Callers can therefore
    // capture this in their completion: once the controller is destroyed, it is not called.
    const std::weak_ptr<bool> alive = m_alive;
    m_sharingView->SetModal(false);
    // Switched off as the slide starts, so that a back press during it does not tap cancel again.
    m_backKey.SetActive(false);
    uikit::Animate(
        "SharingViewSlideOut", SlideSeconds,
        [&content, &dim, frame, below]() {
            content.SetFrame(uikit::Rect{frame.x, below, frame.width, frame.height});
            dim.SetBackgroundColor(uikit::Color::Clear());
        },
        [alive, completion](bool) {
            if (!alive.expired() && completion)
                completion();
        });
}

void SharingViewController::sharingViewDidClose(SharingView&)
{
    dismissSharingView([this]() {
        m_sharingView->RemoveFromSuperview();
        if (m_delegate != nullptr)
            m_delegate->sharingViewDidClose();
    });
}

void SharingViewController::sharingViewStartSharing(SharingView&)
{
    setNetworkActivityIndicator(true);
    // Set before the slide begins, so that any answer arriving during it is held back by
    // sharingViewDidShare.
    m_slidingOut = true;
    dismissSharingView([this]() {
        m_sharingView->RemoveFromSuperview();
        m_slidingOut = false;
        // The delegate must leave the controller alive during this call, since the held answers
        // are still to be reported.
        if (m_delegate != nullptr)
            m_delegate->sharingViewStartSharing();
        std::vector<std::vector<SocialServiceResponsePtr>> waiting;
        // Swapped into a local, so the loop walks a list that nothing called from report can
        // change, and the member is left empty.
        waiting.swap(m_waitingAnswers);
        for (const auto& responses : waiting)
            report(responses);
    });
}

void SharingViewController::sharingViewDidShare(SharingView&, const std::vector<SocialServiceResponsePtr>& responses)
{
    if (m_slidingOut)
    {
        m_waitingAnswers.push_back(responses);
        return;
    }
    report(responses);
}

void SharingViewController::report(const std::vector<SocialServiceResponsePtr>& responses)
{
    setNetworkActivityIndicator(false);
    // Sized up front, so values[i] belongs to responses[i]. A null answer keeps its place with the
    // default values, CANCELLED and NONE.
    std::vector<Social::SharingResponse> values(responses.size());
    std::vector<std::string> failed;
    for (size_t i = 0; i < responses.size(); ++i)
    {
        const SocialServiceResponsePtr& response = responses[i];
        if (response == nullptr)
            continue;
        // This test only gathers names for the banner. The conversion below runs for failed
        // answers too, so the delegate still gets their details.
        if (response->error && response->error->code != kSocialErrorDuplicatePost)
            if (const BaseSocialService* service =
                    SocialServiceManager::sharedInstance().socialServiceForName(response->serviceName))
                failed.push_back(service->displayName());
        SocialServiceUtils::convertSocialServiceResponse(response.get(), &values[i]);
        SocialServiceUtils::convertSocialSharingResult(
            dynamic_cast<const SocialSharingResult*>(response->result.get()), &values[i]);
    }
    if (failed.empty())
        showConfirmationView();
    else
        showErrorView(failed);
    if (m_delegate != nullptr)
        m_delegate->sharingViewDidShare(values);
}

// The player shared with a preview that had no picture (it failed or had not come): the banner says
// so beside the success, and stays as long as an error's would, to be read.
void SharingViewController::showConfirmationView()
{
    // The controller still holds the view after its removal from the screen, so the picture can be
    // read here. A request without an image URL gets the plain text for 1.5 s; one whose picture
    // is absent gets the other text for 4 s.
    const bool withoutPicture = !m_sharingRequest.imageURL.empty() && m_sharingView->imageView().GetImage() == nullptr;
    SharingBannerView::showWithWidth(m_frame.width, withoutPicture ? sharingtexts::sharedWithoutPicture() : sharingtexts::shared(),
                                     confirmationColor(), withoutPicture ? ErrorSeconds : ConfirmationSeconds);
}

void SharingViewController::showErrorView(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    SharingBannerView::showWithWidth(m_frame.width, sharingtexts::failed(joinedNames(names)), errorColor(), ErrorSeconds);
}

uikit::Color SharingViewController::confirmationColor()
{
    // Components run from 0 to 1, hence the division: 54 / 255 is about 0.21.
    return uikit::Color{54.0 / 255.0, 105.0 / 255.0, 29.0 / 255.0, 1.0};
}

uikit::Color SharingViewController::errorColor()
{
    return uikit::Color{188.0 / 255.0, 0.0, 0.0, 1.0};
}

std::string SharingViewController::joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The first name goes in bare, so a single name gets no joining word. With A, B, C and D,
        // i = 1 and 2 add ", B" and ", C", and i = 3 adds " and D", giving "A, B, C and D".
        if (i == 0)
            text = names[i];
        else if (i + 1 < names.size())
            text += ", " + names[i];
        else
            text += " and " + names[i];
    }
    return text;
}

}

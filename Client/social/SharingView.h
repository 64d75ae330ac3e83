#pragma once
// The sharing dialog: a dimmed backdrop, the decorated dialog image with its
// title, the preview picture, the editable post text, the network row, the
// check button that posts (present while a network is logged in) and the
// close button. Taps become calls on the delegate, and a share becomes one
// request to the chosen networks through the social service manager. Laid
// out once, when it is built, from its bounds and the sizes of its images.
// Touches on the dialog's pictures or its container end text editing.
//
// Sharing through other applications needs the platform's activity sheet,
// which this system does not have: its button is never shown. Main thread.

#include <memory>
#include <string>

#include "Client/social/SocialImageView.h"
#include "Client/social/SocialServiceSelectionView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextView.h"
#include "Platform/UIKit/View.h"

namespace uikit {
class PopoverController;
}

namespace svc {

class SharingViewDelegate;
class SocialSharingRequest;

class SharingView : public uikit::View, public std::enable_shared_from_this<SharingView>
{
public:
    SharingView(uikit::Rect frame, const std::shared_ptr<SocialSharingRequest>& request);
    ~SharingView() override;

    // Not owned; null drops what comes later.
    void setDelegate(SharingViewDelegate* delegate) { m_delegate = delegate; }
    SharingViewDelegate* delegate() const { return m_delegate; }

    std::unique_ptr<uikit::Button> createControlButtonFromImage(const std::string& image, const std::string& pressed);
    std::unique_ptr<uikit::Button> createButtonFromImage(const std::string& image, const std::string& pressed,
                                                         const std::string& title);
    void onControlPressed(uikit::Control* sender);
    void socialServiceLoggedInDidChange();
    uikit::View* HitTest(uikit::Point point) override;
    void popoverControllerDidDismissPopover(uikit::PopoverController& popover);

    // The platform's activity sheet (sharing through other applications) exists.
    static bool activitySheetAvailable() { return false; }

    const std::shared_ptr<SocialSharingRequest>& sharingRequest() const { return m_sharingRequest; }
    uikit::View& dimView() { return m_dimView; }
    uikit::Control& backgroundView() { return m_backgroundView; }
    uikit::View& sharingContentView() { return m_sharingContentView; }
    uikit::ImageView& dialogView() { return m_dialog; }
    uikit::Label& titleLabel() { return m_titleLabel; }
    uikit::Label& shareToLabel() { return m_shareToLabel; }
    uikit::ImageView& pencil() { return m_pencil; }
    SocialImageView& imageView() { return m_imageView; }
    uikit::TextView& textView() { return m_textView; }
    SocialServiceSelectionView& serviceSelectionView() { return *m_serviceSelectionView; }
    uikit::Button* shareToOtherButton() { return m_shareToOtherButton.get(); }
    uikit::Button& shareButton() { return *m_shareButton; }
    uikit::Button& cancelButton() { return *m_cancelButton; }
    uikit::PopoverController* popOver() const { return m_popOver.get(); }

private:
    void createSharingContentView();
    void startSharing();

    std::shared_ptr<SocialSharingRequest> m_sharingRequest;
    SharingViewDelegate* m_delegate = nullptr;
    uikit::View m_dimView;
    uikit::Control m_backgroundView;
    uikit::View m_sharingContentView;
    uikit::ImageView m_dialog;
    uikit::Label m_titleLabel;
    SocialImageView m_imageView;
    uikit::TextView m_textView;
    uikit::ImageView m_pencil;
    uikit::Label m_shareToLabel;
    std::unique_ptr<SocialServiceSelectionView> m_serviceSelectionView;
    std::unique_ptr<uikit::Button> m_shareToOtherButton;
    std::unique_ptr<uikit::Button> m_shareButton;
    std::unique_ptr<uikit::Button> m_cancelButton;
    std::unique_ptr<uikit::PopoverController> m_popOver;
    // Gone with the view, for answers that come after it (views not held by a shared pointer).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}

/*
 * Builds the sharing dialog and turns its taps into delegate calls and one sharing request. The
 * constructor lays out everything, with the content view inside a background control that catches
 * touches beside the buttons. Buttons and background all report to onControlPressed, which tells
 * them apart by address and starts the share, reports the close or ends text editing. Login
 * notifications add or remove the check button, while the service row decides which networks
 * receive the request. Answers return through the handler given to the social service manager and
 * go to whichever delegate is set at that time.
 */
#include "Client/social/SharingView.h"

#include "Client/social/SharingTexts.h"

#include "Client/social/SharingViewDelegate.h"
#include "Client/social/SharingViewLayout.h"
#include "Client/social/SocialLog.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/PopoverController.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

uikit::ImagePtr socialImage(const std::string& name)
{
    return uikit::Image::Named(SocialServiceUtils::getImagePath(name));
}

uikit::Font font(double size)
{
    return uikit::Font{SharingViewLayout::fontName(), size};
}

// For the log: two names "a" and "b" give "(a, b)", an empty list gives "()".
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "(" + text + ")";
}

}

// A null request is replaced by an empty one, so the layout and startSharing can use
// m_sharingRequest without checking it.
SharingView::SharingView(uikit::Rect frame, const std::shared_ptr<SocialSharingRequest>& request)
    : View(frame), m_sharingRequest(request != nullptr ? request : std::make_shared<SocialSharingRequest>())
{
    const uikit::Rect bounds = GetBounds();
    m_dimView.SetFrame(bounds);
    m_dimView.SetBackgroundColor(uikit::Color::Black().WithAlpha(0.7));
    AddSubview(&m_dimView);
    m_backgroundView.SetFrame(bounds);
    m_backgroundView.SetBackgroundColor(uikit::Color::Clear());
    m_backgroundView.AddTarget(uikit::kControlEventTouchUpInside, [this]() { onControlPressed(&m_backgroundView); });
    AddSubview(&m_backgroundView);
    createSharingContentView();
    m_backgroundView.AddSubview(&m_sharingContentView);
    // After the row's buttons, which must have turned before the check button is looked at.
    for (const char* name : {kSocialServiceDidLogoutNotification, kSocialServiceLoggedInNotification})
        uikit::NotificationCenter::Default().AddObserver(this, name,
                                                         [this](const uikit::Notification&) { socialServiceLoggedInDidChange(); });
}

SharingView::~SharingView()
{
    lang::log::write(kSocialLogTag, lang::log::Debug, "SharingView - dealloc");
    // The observers capture this and touch the row and the check button, so they are removed here,
    // before those members are destroyed.
    uikit::NotificationCenter::Default().RemoveObserver(this);
}

// Runs once from the constructor, and its order matters: the dialog takes its size from its image,
// and nearly every later frame is derived from that size or from the frame before it.
void SharingView::createSharingContentView()
{
    const uikit::Rect content = m_backgroundView.GetBounds();
    m_sharingContentView.SetFrame(content);
    m_sharingContentView.SetBackgroundColor(uikit::Color::Clear());

    m_dialog.SetImage(socialImage("dialog_bg"));
    m_dialog.SizeToFit();
    m_dialog.SetCenter(uikit::Point{content.width / 2.0, content.height / 2.0});
    m_dialog.SetUserInteractionEnabled(true);
    m_sharingContentView.AddSubview(&m_dialog);
    // Read after SizeToFit and SetCenter. Views placed inside the dialog use its width and height,
    // while the check and close buttons are its siblings and also need its x and y.
    const uikit::Rect dialog = m_dialog.GetFrame();
    const double width = dialog.width;
    const double height = dialog.height;

    // Centred at 80% of the dialog's width: 600 wide gives a 480 wide title starting at x = 60.
    m_titleLabel.SetFrame(uikit::Rect{(width - 0.8 * width) / 2.0, SharingViewLayout::titleInsetTop(), 0.8 * width,
                                      SharingViewLayout::titleHeight()});
    m_titleLabel.SetText(sharingtexts::title(m_sharingRequest->title));
    m_titleLabel.SetFont(font(SharingViewLayout::titleHeight()));
    m_titleLabel.SetTextColor(uikit::Color::White());
    m_titleLabel.SetTextAlignment(uikit::kTextAlignmentCenter);
    m_titleLabel.SetBackgroundColor(uikit::Color::Clear());
    m_dialog.AddSubview(&m_titleLabel);

    const uikit::Rect preview = SharingViewLayout::imageViewFrame();
    m_imageView.SetFrame(preview);
    if (!m_sharingRequest->imageURL.empty())
        m_imageView.setImageURL(m_sharingRequest->imageURL);
    m_dialog.AddSubview(&m_imageView);

    const double fieldX = preview.x + preview.width + SharingViewLayout::rightPanelInsetLeft();
    // The field runs from the preview's right side to a right margin equal to the preview's left
    // one. With a dialog 600 wide, a preview at x = 20 that is 200 wide and an inset of 10, the
    // field starts at 230 and is 600 - 230 - 20 = 350 wide.
    const uikit::Rect field{fieldX, preview.y + SharingViewLayout::textViewInsetTop(), width - fieldX - preview.x,
                            SharingViewLayout::textViewHeight()};
    m_textView.SetFrame(field);
    m_textView.SetBackgroundColor(SocialServiceUtils::disabledGray());
    m_textView.GetLayer().SetBorderColor(SocialServiceUtils::borderGray());
    m_textView.GetLayer().SetBorderWidth(2.0);
    m_textView.GetLayer().SetCornerRadius(5.0);
    m_textView.SetTextColor(SocialServiceUtils::textGray());
    m_textView.SetFont(font(SharingViewLayout::textViewFontSize()));
    m_textView.SetText(m_sharingRequest->text);
    // The whole proposed text starts out selected.
    m_textView.SetSelectedRange(uikit::TextRange{0, m_sharingRequest->text.size()});
    m_dialog.AddSubview(&m_textView);

    m_pencil.SetImage(socialImage("pencil"));
    m_pencil.SizeToFit();
    const uikit::Rect pencil = m_pencil.GetFrame();
    // Sits in the field's lower right corner, pencilInset away from both edges. It is added after
    // the text view and so lies on top of it.
    m_pencil.SetFrame(uikit::Rect{field.x + field.width - pencil.width - SharingViewLayout::pencilInset(),
                                  field.y + field.height - pencil.height - SharingViewLayout::pencilInset(),
                                  pencil.width, pencil.height});
    m_dialog.AddSubview(&m_pencil);

    const uikit::Rect label{field.x, field.y + field.height + SharingViewLayout::rightPanelInsetBottom(), field.width,
                            SharingViewLayout::shareToLabelHeight()};
    m_shareToLabel.SetFrame(label);
    m_shareToLabel.SetText(sharingtexts::shareTo());
    m_shareToLabel.SetFont(font(SharingViewLayout::shareToLabelHeight()));
    m_shareToLabel.SetTextColor(uikit::Color::White());
    m_shareToLabel.SetTextAlignment(uikit::kTextAlignmentLeft);
    m_shareToLabel.SetBackgroundColor(uikit::Color::Clear());
    m_dialog.AddSubview(&m_shareToLabel);

    // Unlike the field above it, the row has no right margin and reaches the dialog's edge: in the
    // same example it is 600 - 230 = 370 wide.
    const uikit::Rect row{field.x, label.y + label.height + SharingViewLayout::serviceButtonInsetTop(), width - field.x,
                          SharingViewLayout::serviceButtonHeight()};
    m_serviceSelectionView = std::make_unique<SocialServiceSelectionView>(row);
    m_dialog.AddSubview(m_serviceSelectionView.get());

    if (SocialServiceManager::sharedInstance().isOtherEnabled() && activitySheetAvailable())
    {
        m_shareToOtherButton = createButtonFromImage("share_other", "share_other_onpress", sharingtexts::shareToOther());
        uikit::Rect other = m_shareToOtherButton->GetFrame();
        other.x = row.x;
        other.y = row.y + row.height + SharingViewLayout::shareToOtherInsetTop();
        m_shareToOtherButton->SetFrame(other);
        m_dialog.AddSubview(m_shareToOtherButton.get());
    }

    // Created even when no network is logged in, because the close button is placed from its size
    // and socialServiceLoggedInDidChange may add it later.
    m_shareButton = createControlButtonFromImage("check_normal_state", "check_press_state");
    const uikit::Rect share = m_shareButton->GetFrame();
    // The centre lies a quarter of the button's size inside the dialog's lower right corner, so a
    // quarter of its width and height sticks out. A button 40 wide has its centre 10 inside the
    // edge and reaches 10 past it.
    m_shareButton->SetCenter(
        uikit::Point{dialog.x + width - share.width / 4.0, dialog.y + height - share.height / 4.0});
    if (m_serviceSelectionView->isAnyServiceSelected())
        m_sharingContentView.AddSubview(m_shareButton.get());

    m_cancelButton = createControlButtonFromImage("close_normal_state", "close_press_state");
    // Mirrors the check button at the left corner, using that button's width and centre height, so
    // the two line up.
    m_cancelButton->SetCenter(uikit::Point{dialog.x + share.width / 4.0, m_shareButton->GetCenter().y});
    m_sharingContentView.AddSubview(m_cancelButton.get());
}

// The image becomes the button's background and sets its size. An empty pressed name leaves the
// highlighted state without a picture of its own.
std::unique_ptr<uikit::Button> SharingView::createControlButtonFromImage(const std::string& image,
                                                                         const std::string& pressed)
{
    auto button = std::make_unique<uikit::Button>();
    button->SetBackgroundImage(socialImage(image), uikit::kControlStateNormal);
    if (!pressed.empty())
        button->SetBackgroundImage(socialImage(pressed), uikit::kControlStateHighlighted);
    // The handler is kept by the button it points to, so a plain pointer is enough; an owning one
    // would make the button keep itself alive.
    uikit::Button* sender = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, sender]() { onControlPressed(sender); });
    button->SizeToFit();
    return button;
}

// Differs from createControlButtonFromImage in using a foreground image, which leaves room for a
// title beside it. The font is set before SizeToFit so that the measured size fits the title.
std::unique_ptr<uikit::Button> SharingView::createButtonFromImage(const std::string& image, const std::string& pressed,
                                                                  const std::string& title)
{
    auto button = std::make_unique<uikit::Button>();
    button->SetImage(socialImage(image), uikit::kControlStateNormal);
    if (!pressed.empty())
        button->SetImage(socialImage(pressed), uikit::kControlStateHighlighted);
    button->SetTitle(title, uikit::kControlStateNormal);
    button->GetTitleLabel().SetFont(font(SharingViewLayout::shareToOtherFontSize()));
    uikit::Button* sender = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, sender]() { onControlPressed(sender); });
    button->SizeToFit();
    return button;
}

// Compares addresses, so a button made by the create methods has an effect here only once it is
// stored in the matching member.
void SharingView::onControlPressed(uikit::Control* sender)
{
    if (sender == m_shareButton.get())
        startSharing();
    else if (sender == m_cancelButton.get())
    {
        if (m_delegate != nullptr)
            m_delegate->sharingViewDidClose(*this);
    }
    else if (sender == &m_backgroundView)
        m_textView.ResignFirstResponder();
    // The share-to-other button needs the activity sheet, which is absent here.
}

void SharingView::startSharing()
{
    const std::vector<std::string> services = m_serviceSelectionView->selectedServices();
    // With no network selected nothing is sent and the delegate is not told of a start.
    if (services.empty())
        return;
    lang::log::write(kSocialLogTag, lang::log::Info, "Posting to services: %s", joined(services).c_str());
    // Called before the edited text is stored, so during this call the request still holds its
    // earlier text.
    if (m_delegate != nullptr)
        m_delegate->sharingViewStartSharing(*this);
    // Writes into the request object shared with whoever created the dialog, so they see the
    // edited text too.
    m_sharingRequest->text = m_textView.GetText();
    // The handler holds the dialog until every network has answered; with no
    // delegate left by then, the answers are dropped.
    const std::shared_ptr<SharingView> self = weak_from_this().lock();
    // When no shared pointer holds the view, self is null and cannot keep it alive; this weak
    // pointer then expires with the view and stops the handler from touching it.
    const std::weak_ptr<bool> alive = m_alive;
    SharingView* view = this;
    SocialServiceManager::sharedInstance().startRequest(
        m_sharingRequest, services, [self, alive, view](const std::vector<SocialServiceResponsePtr>& responses) {
            // The delegate is read when the answers arrive, so one replaced after the start gets
            // them in place of the first. The expiry test must come first, since reading the
            // delegate needs a living view.
            if (!alive.expired() && view->m_delegate != nullptr)
                view->m_delegate->sharingViewDidShare(*view, responses);
        });
}

void SharingView::socialServiceLoggedInDidChange()
{
    if (m_serviceSelectionView->isAnyServiceSelected())
    {
        // The notification also comes when a second network logs in, with the button already in
        // place; the test avoids adding it again.
        if (m_shareButton->GetSuperview() == nullptr)
            m_sharingContentView.AddSubview(m_shareButton.get());
    }
    else
        m_shareButton->RemoveFromSuperview();
}

// Pictures and the bare container have no tap action of their own, so touches on them are handed
// to the background control, whose handler makes the text view give up the keyboard.
uikit::View* SharingView::HitTest(uikit::Point point)
{
    uikit::View* hit = View::HitTest(point);
    // A miss gives a null hit, which fails both tests and is returned as null, so touches outside
    // the view are not claimed.
    if (dynamic_cast<uikit::ImageView*>(hit) != nullptr || hit == &m_sharingContentView)
        return &m_backgroundView;
    return hit;
}

void SharingView::popoverControllerDidDismissPopover(uikit::PopoverController& popover)
{
    if (&popover == m_popOver.get())
        m_popOver.reset();
}

}

/*
 * Builds the login pages that show a message, a single input or an animation. Their constructors
 * follow one path: the base class gets the layout's name, outlets are looked up, texts, fonts and
 * images are applied through helpers, and the frame is centred. Apart from the e-mail error icon,
 * buttons get no action here, so their presses have to be connected from outside. Direct calls
 * through an outlet are guarded against null, and new ones need the same guard.
 */
#include "Client/identity/views/InfoPages.h"

#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/TextField.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

void logPage(const char* text)
{
    lang::log::write("LoginViews", lang::log::Debug, "%s", text);
}

}

SForgotPasswordView::SForgotPasswordView() : LoginPage("SForgotPasswordView")
{
    backButton = outlet<uikit::Button>("backButton");
    sendRequestButton = outlet<uikit::Button>("sendRequestButton");
    emailTextField = outlet<uikit::TextField>("emailTextField");
    emailErrorButton = outlet<uikit::Button>("emailErrorButton");
    emailTextFieldLeft = outlet<uikit::TextField>("emailTextFieldLeft");
    emailTextFieldRight = outlet<uikit::TextField>("emailTextFieldRight");
    mainLabel = outlet<uikit::Label>("mainLabel");
    enterEmailAddressLabel = outlet<uikit::Label>("enterEmailAddressLabel");
    emailRightPadding = outlet<uikit::Button>("emailRightPadding");

    setText(mainLabel, localizedString("tamber_id_request_new_password", "REQUEST NEW PASSWORD"));
    setText(enterEmailAddressLabel,
            localizedString("tamber_id_forgot_password_message", "Enter the email address associated with your account."));
    setPlaceholder(emailTextField, localizedString("tamber_id_email", "Email"));
    setTitle(sendRequestButton, localizedString("tamber_id_send_request", "SEND REQUEST"));
    // The recognizer is attached to the page itself, so a tap beside the field can close the
    // keyboard and the popup. Its handler captures this, and m_tap keeps it with the page. The
    // receive check is set before attaching, so no touch arrives unfiltered.
    m_tap = std::make_unique<uikit::TapGestureRecognizer>(
        [this](uikit::TapGestureRecognizer& r) { onTapForgotPassword(r); });
    m_tap->SetReceiveCheck(&LoginPage::notOnTextField);
    m_tap->AttachTo(this);
    if (emailTextField != nullptr)
    {
        // Return gives up the focus and nothing more; the key does not send the request.
        emailTextField->SetShouldReturnHandler([](uikit::TextField& field) {
            field.ResignFirstResponder();
            return true;
        });
        emailTextField->SetReturnKeyType(9);
        emailTextField->SetRightView(emailRightPadding);
        emailTextField->SetRightViewMode(uikit::kTextFieldViewModeAlways);
        emailTextField->SetAdjustsFontSizeToFitWidth(true);
    }
    setFontFamily(emailTextField, "OpenSans");
    setFontFamily(enterEmailAddressLabel, "OpenSans");
    setFontFamily(mainLabel, "OpenSans-CondensedBold");
    setTitleFontFamily(sendRequestButton, "OpenSans-CondensedBold");
    shrinkToFit(mainLabel);
    shrinkToFit(enterEmailAddressLabel);
    // Hidden before it joins the page, so an empty popup never shows. The popup is a member: the
    // page owns it, and the view tree is handed its address.
    m_emailErrorPopup.SetHidden(true);
    AddSubview(&m_emailErrorPopup);
    if (emailErrorButton != nullptr)
        emailErrorButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() {
            logPage("emailErrorButton");
            toggleEmailErrorLabel();
        });
    SUtils::centerFrameInView(*this);
}

void SForgotPasswordView::setEmailErrorText(const std::string& text)
{
    // Text and anchor change here, visibility does not. The anchor is taken from the icon's frame
    // at this call, so call again after the icon has moved.
    m_emailErrorPopup.setText(text);
    if (emailErrorButton != nullptr)
        m_emailErrorPopup.anchorToRect(emailErrorButton->GetFrame());
}

void SForgotPasswordView::onTapForgotPassword(uikit::TapGestureRecognizer& recognizer)
{
    // Bounds and tap location are both in the icon's own coordinates; comparing with its frame
    // would mix in the parent's. A hidden icon is never hit.
    const bool onIcon = emailErrorButton != nullptr && !emailErrorButton->IsHidden() &&
                        emailErrorButton->GetBounds().Contains(recognizer.LocationInView(emailErrorButton));
    if (emailTextField != nullptr)
        emailTextField->ResignFirstResponder();
    logPage("onTapForgotPassword");
    // Must be read before the next line hides the popup. A tap on the icon then toggles: a shown
    // popup has wasShown true and stays hidden, a hidden one gets SetHidden(false) and appears. A
    // tap elsewhere just closes it.
    const bool wasShown = !m_emailErrorPopup.IsHidden();
    m_emailErrorPopup.SetHidden(true);
    if (onIcon)
        m_emailErrorPopup.SetHidden(wasShown);
}

SRegistrationFailureView::SRegistrationFailureView() : LoginPage("SRegistrationFailureView")
{
    mainLabel = outlet<uikit::Label>("mainLabel");
    cannotRegisterLabel = outlet<uikit::Label>("cannotRegisterLabel");
    okButton = outlet<uikit::Button>("okButton");
    setText(mainLabel, localizedString("tamber_id_message_cannot_create_account_title", "SORRY!"));
    setText(cannotRegisterLabel,
            localizedString("tamber_id_message_cannot_create_account", "We could not create your account."));
    setFontFamily(cannotRegisterLabel, "OpenSans");
    setFontFamily(mainLabel, "OpenSans-CondensedBold");
    shrinkToFit(mainLabel);
    shrinkToFit(cannotRegisterLabel);
    // Sets the pressed look alone; what OK does is not bound in this constructor.
    setHighlightedImage(okButton, "button_ok_down");
    SUtils::centerFrameInView(*this);
}

SThanksForRegisteringView::SThanksForRegisteringView() : LoginPage("SThanksForRegisteringView")
{
    // This label gets a font below but no text, unlike the other labels. The address differs per
    // registration and has to be filled in from outside before the page is shown.
    registrationEmail = outlet<uikit::Label>("registrationEmail");
    emailSentLabel = outlet<uikit::Label>("emailSentLabel");
    pleaseActivateLabel = outlet<uikit::Label>("pleaseActivateLabel");
    ThanksForRegisteringLabel = outlet<uikit::Label>("ThanksForRegisteringLabel");
    okButton = outlet<uikit::Button>("okButton");
    setText(ThanksForRegisteringLabel, localizedString("tamber_id_sign_up_success_title", "THANKS FOR REGISTERING!"));
    setText(emailSentLabel, localizedString("tamber_id_verification_mail_sent", "A verification email has been sent to:"));
    setText(pleaseActivateLabel,
            localizedString("tamber_id_sign_up_success_message",
                            "Please activate your account by clicking the verification link in the email from Tamber "
                            "within 48 hours."));
    for (uikit::Label* label : {registrationEmail, emailSentLabel, pleaseActivateLabel})
        setFontFamily(label, "OpenSans");
    setFontFamily(ThanksForRegisteringLabel, "OpenSans-CondensedBold");
    setHighlightedImage(okButton, "button_ok_down");
    SUtils::centerFrameInView(*this);
}

SAccountNotVerifiedView::SAccountNotVerifiedView() : LoginPage("SAccountNotVerifiedView")
{
    // As on the registration-done page, the address label is left without text here, while the
    // fixed sentences around it are set at once.
    verificationEmail = outlet<uikit::Label>("verificationEmail");
    okButton = outlet<uikit::Button>("okButton");
    PleaseActivateLabel = outlet<uikit::Label>("PleaseActivateLabel");
    mainLabel = outlet<uikit::Label>("mainLabel");
    verificationEmailSent = outlet<uikit::Label>("verificationEmailSent");
    setText(mainLabel, localizedString("tamber_id_account_not_confirmed_title", "YOU HAVE NOT VERIFIED YOUR ACCOUNT YET!"));
    setText(verificationEmailSent,
            localizedString("tamber_id_verification_mail_resent", "A verification email has been re-sent to:"));
    setText(PleaseActivateLabel,
            localizedString("tamber_id_account_not_confirmed_message",
                            "Please activate your account by clicking the verification link in the email from Tamber."));
    setFontFamily(mainLabel, "OpenSans-CondensedBold");
    for (uikit::Label* label : {verificationEmail, PleaseActivateLabel, verificationEmailSent})
        setFontFamily(label, "OpenSans");
    setHighlightedImage(okButton, "button_ok_down");
    SUtils::centerFrameInView(*this);
}

SPasswordResetConfirmationView::SPasswordResetConfirmationView() : LoginPage("SPasswordResetConfirmationView")
{
    okButton = outlet<uikit::Button>("okButton");
    mainLabel = outlet<uikit::Label>("mainLabel");
    infoLabel = outlet<uikit::Label>("infoLabel");
    setText(mainLabel, localizedString("tamber_id_reset_password_sent_title", "EMAIL HAS BEEN SENT!"));
    setText(infoLabel,
            localizedString("tamber_id_reset_password_message", "Please check your email for password reset information."));
    setFontFamily(mainLabel, "OpenSans-CondensedBold");
    setFontFamily(infoLabel, "OpenSans");
    // Translations can be longer than the English wording, so both labels may shrink their text
    // instead of cutting it off.
    shrinkToFit(mainLabel);
    shrinkToFit(infoLabel);
    setHighlightedImage(okButton, "button_ok_down");
    SUtils::centerFrameInView(*this);
}

SInfoView::SInfoView() : LoginPage("SInfoView")
{
    // Neither the image nor the label's text is set here, so one class can carry different help
    // content. Shrinking is enabled up front because the length of that text is not known yet.
    nextButton = outlet<uikit::Button>("nextButton");
    imageView = outlet<uikit::ImageView>("imageView");
    label = outlet<uikit::Label>("label");
    setFontFamily(label, "OpenSans");
    shrinkToFit(label);
    SUtils::centerFrameInView(*this);
}

SNetworkFailureView::SNetworkFailureView() : LoginPage("SNetworkFailureView")
{
    backButton = outlet<uikit::Button>("backButton");
    messageLabel = outlet<uikit::Label>("messageLabel");
    // The message itself is left to the page's user; a new caller has to set it or the layout's
    // own text stays.
    setFontFamily(messageLabel, "OpenSans");
    SUtils::centerFrameInView(*this);
}

SProgressView::SProgressView() : LoginPage("SProgressView")
{
    progressImageView = outlet<uikit::ImageView>("progressImageView");
    // The label is needed for its font alone, so the outlet is not kept in a member.
    setFontFamily(outlet<uikit::Label>("connectingLabel"), "OpenSans");
    SUtils::centerFrameInView(*this);
    // Leaves the constructor when the layout has no image view. Only animation setup may follow
    // this line; anything the page needs in either case, such as the centring above, belongs
    // before it.
    if (progressImageView == nullptr)
        return;
    std::vector<uikit::ImagePtr> dots;
    // Loads "dot-1" to "dot-6" in playing order. An image that cannot be found is skipped, so the
    // list holds no null entries but may be shorter than six.
    for (int i = 1; i <= 6; ++i)
        if (uikit::ImagePtr dot = SUtils::identityImage("dot-" + std::to_string(i)))
            dots.push_back(dot);
    progressImageView->SetAnimationImages(dots);
    // The time covers one pass through the list: six dots get 0.1 seconds each, while three would
    // get 0.2. Change it together with the number of images to keep the pace.
    progressImageView->SetAnimationDuration(0.6);
    progressImageView->StartAnimating();
}

}

#include "Client/identity/views/SSignInView.h"

#include <cmath>

#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"

namespace svc {

SSignInView::SSignInView() : CredentialsPage("SSignInView")
{
    questionButton = outlet<uikit::Button>("questionButton");
    signInButton = outlet<uikit::Button>("signInButton");
    dontHaveAccountLabel = outlet<uikit::Label>("dontHaveAccountLabel");
    registerLabel = outlet<uikit::Label>("registerLabel");
    forgotPasswordLabel = outlet<uikit::Label>("forgotPasswordLabel");
    emailTextFieldleftbox = outlet<uikit::TextField>("emailTextFieldleftbox");
    emailTextFieldrightbox = outlet<uikit::TextField>("emailTextFieldrightbox");
    passwordTextFieldleftbox = outlet<uikit::TextField>("passwordTextFieldleftbox");
    passwordTextFieldrightbox = outlet<uikit::TextField>("passwordTextFieldrightbox");

    setPlaceholder(emailTextField, localizedString("tamber_id_email", "Email"));
    setPlaceholder(passwordTextField, localizedString("tamber_id_password", "Password"));
    setText(forgotPasswordLabel, localizedString("tamber_id_forgot_password", "Forgot your password?"));
    setTitle(signInButton, localizedString("tamber_id_sign_in", "SIGN IN"));
    setText(dontHaveAccountLabel, localizedString("tamber_id_not_have_account_yet", "Don't have an account yet?"));
    setText(registerLabel, localizedString("tamber_id_sign_up_now", " Register now!"));

    m_tap = std::make_unique<uikit::TapGestureRecognizer>([this](uikit::TapGestureRecognizer& r) { onTap(r); });
    m_tap->SetReceiveCheck(&LoginPage::notOnTextField);
    m_tap->AttachTo(this);
    m_emailErrorPopup.SetHidden(true);
    m_passwordErrorPopup.SetHidden(true);
    AddSubview(&m_emailErrorPopup);
    AddSubview(&m_passwordErrorPopup);
    chainReturnKey(emailTextField, passwordTextField);
    if (emailTextField != nullptr)
    {
        emailTextField->SetRightView(emailRightPadding);
        emailTextField->SetRightViewMode(uikit::kTextFieldViewModeAlways);
    }
    if (passwordTextField != nullptr)
    {
        passwordTextField->SetRightView(passwordRightPadding);
        passwordTextField->SetRightViewMode(uikit::kTextFieldViewModeAlways);
    }
    setFontFamily(emailTextField, "OpenSans");
    setFontFamily(passwordTextField, "OpenSans");
    setFontFamily(registerLabel, "OpenSans");
    setFontFamily(dontHaveAccountLabel, "OpenSans");
    setFontFamily(forgotPasswordLabel, "OpenSans");
    if (forgotPasswordLabel != nullptr)
    {
        uikit::Rect frame = forgotPasswordLabel->GetFrame();
        frame.width = std::ceil(uikit::TextSize(forgotPasswordLabel->GetText(), forgotPasswordLabel->GetFont()).width);
        forgotPasswordLabel->SetFrame(frame);
    }
    if (passwordErrorButton != nullptr)
        passwordErrorButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { togglePasswordErrorPopup(); });
    setTitleFontFamily(signInButton, "OpenSans-CondensedBold");
    SUtils::centerFrameInView(*this);
}

void SSignInView::onTap(uikit::TapGestureRecognizer& recognizer)
{
    // Where the tap landed is read before the keyboard closes and the page moves back down.
    const bool onEmailIcon = tapInsideVisible(recognizer, emailErrorButton);
    const bool onPasswordIcon = tapInsideVisible(recognizer, passwordErrorButton);
    if (emailTextField != nullptr)
        emailTextField->ResignFirstResponder();
    if (passwordTextField != nullptr)
        passwordTextField->ResignFirstResponder();
    // A tap on an icon turns its popup over (a second tap closes it again);
    // any tap closes the other popup.
    const bool emailWasShown = !m_emailErrorPopup.IsHidden();
    const bool passwordWasShown = !m_passwordErrorPopup.IsHidden();
    m_emailErrorPopup.SetHidden(true);
    m_passwordErrorPopup.SetHidden(true);
    if (onEmailIcon)
        m_emailErrorPopup.SetHidden(emailWasShown);
    if (onPasswordIcon)
        m_passwordErrorPopup.SetHidden(passwordWasShown);
}

}

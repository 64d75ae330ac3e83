#include "Client/identity/views/SSignInView.h"

#include <cmath>

#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"

namespace svc {

bool tapInsideVisible(uikit::TapGestureRecognizer& recognizer, uikit::View* button)
{
    if (button == nullptr || button->IsHidden())
        return false;
    return button->GetBounds().Contains(recognizer.LocationInView(button));
}

void chainReturnKey(uikit::TextField* email, uikit::TextField* password)
{
    if (email != nullptr)
        email->SetShouldReturnHandler([password](uikit::TextField& field) {
            field.ResignFirstResponder();
            if (password != nullptr)
                password->BecomeFirstResponder();
            return true;
        });
    if (password != nullptr)
        password->SetShouldReturnHandler([](uikit::TextField& field) {
            field.ResignFirstResponder();
            return true;
        });
}

SSignInView::SSignInView() : LoginPage("SSignInView")
{
    emailTextField = outlet<uikit::TextField>("emailTextField");
    passwordTextField = outlet<uikit::TextField>("passwordTextField");
    closeButton = outlet<uikit::Button>("closeButton");
    questionButton = outlet<uikit::Button>("questionButton");
    signInButton = outlet<uikit::Button>("signInButton");
    dontHaveAccountLabel = outlet<uikit::Label>("dontHaveAccountLabel");
    registerLabel = outlet<uikit::Label>("registerLabel");
    forgotPasswordLabel = outlet<uikit::Label>("forgotPasswordLabel");
    emailTextFieldleftbox = outlet<uikit::TextField>("emailTextFieldleftbox");
    emailTextFieldrightbox = outlet<uikit::TextField>("emailTextFieldrightbox");
    passwordTextFieldleftbox = outlet<uikit::TextField>("passwordTextFieldleftbox");
    passwordTextFieldrightbox = outlet<uikit::TextField>("passwordTextFieldrightbox");
    emailErrorButton = outlet<uikit::Button>("emailErrorButton");
    emailRightPadding = outlet<uikit::Button>("emailRightPadding");
    passwordRightPadding = outlet<uikit::Button>("passwordRightPadding");
    passwordErrorButton = outlet<uikit::Button>("passwordErrorButton");

    setPlaceholder(emailTextField, localizedString("tamber_id_email", "Email"));
    setPlaceholder(passwordTextField, localizedString("tamber_id_password", "Password"));
    setText(forgotPasswordLabel, localizedString("tamber_id_forgot_password", "Forgot your password?"));
    setTitle(signInButton, localizedString("tamber_id_sign_in", "SIGN IN"));
    setText(dontHaveAccountLabel, localizedString("tamber_id_not_have_account_yet", "Don't have an account yet?"));
    setText(registerLabel, localizedString("tamber_id_sign_up_now", " Register now!"));

    m_tap = std::make_unique<uikit::TapGestureRecognizer>([this](uikit::TapGestureRecognizer& r) { onTap(r); });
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

void SSignInView::setEmailErrorText(const std::string& text)
{
    m_emailErrorPopup.setText(text);
    if (emailErrorButton != nullptr)
        m_emailErrorPopup.anchorToRect(emailErrorButton->GetFrame());
}

void SSignInView::setPasswordErrorText(const std::string& text)
{
    m_passwordErrorPopup.setText(text);
    if (passwordErrorButton != nullptr)
        m_passwordErrorPopup.anchorToRect(passwordErrorButton->GetFrame());
}

void SSignInView::setEmailErrorVisible(bool visible) { m_emailErrorPopup.SetHidden(!visible); }

void SSignInView::setPasswordErrorVisible(bool visible) { m_passwordErrorPopup.SetHidden(!visible); }

void SSignInView::toggleEmailErrorPopup() { m_emailErrorPopup.SetHidden(!m_emailErrorPopup.IsHidden()); }

void SSignInView::togglePasswordErrorPopup() { m_passwordErrorPopup.SetHidden(!m_passwordErrorPopup.IsHidden()); }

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

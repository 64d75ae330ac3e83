/*
 * Holds the behaviour shared by pages with e-mail and password fields. The constructor looks up
 * the outlets, the setters fill, place and show two error popups, and two free functions handle
 * tap tests and keyboard focus. Outlets may be null, so code that uses one checks it first.
 */
#include "Client/identity/views/CredentialsPage.h"

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"

namespace svc {

CredentialsPage::CredentialsPage(const std::string& className) : LoginPage(className)
{
    emailTextField = outlet<uikit::TextField>("emailTextField");
    passwordTextField = outlet<uikit::TextField>("passwordTextField");
    closeButton = outlet<uikit::Button>("closeButton");
    emailErrorButton = outlet<uikit::Button>("emailErrorButton");
    passwordErrorButton = outlet<uikit::Button>("passwordErrorButton");
    emailRightPadding = outlet<uikit::Button>("emailRightPadding");
    passwordRightPadding = outlet<uikit::Button>("passwordRightPadding");
}

void CredentialsPage::setEmailErrorText(const std::string& text)
{
    m_emailErrorPopup.setText(text);
    // The anchor comes from the icon's frame at this call, so set the text again if the icon
    // moves. Without an icon the text still changes.
    if (emailErrorButton != nullptr)
        m_emailErrorPopup.anchorToRect(emailErrorButton->GetFrame());
}

void CredentialsPage::setPasswordErrorText(const std::string& text)
{
    m_passwordErrorPopup.setText(text);
    if (passwordErrorButton != nullptr)
        m_passwordErrorPopup.anchorToRect(passwordErrorButton->GetFrame());
}

void CredentialsPage::setEmailErrorVisible(bool visible) { m_emailErrorPopup.SetHidden(!visible); }

void CredentialsPage::setPasswordErrorVisible(bool visible) { m_passwordErrorPopup.SetHidden(!visible); }

// The popup's own hidden flag is the sole state, so toggling stays right after
// setEmailErrorVisible.
void CredentialsPage::toggleEmailErrorPopup() { m_emailErrorPopup.SetHidden(!m_emailErrorPopup.IsHidden()); }

void CredentialsPage::togglePasswordErrorPopup() { m_passwordErrorPopup.SetHidden(!m_passwordErrorPopup.IsHidden()); }

bool tapInsideVisible(uikit::TapGestureRecognizer& recognizer, uikit::View* button)
{
    // A hidden button still has bounds, so without this check a tap on its empty place would count
    // as a hit.
    if (button == nullptr || button->IsHidden())
        return false;
    return button->GetBounds().Contains(recognizer.LocationInView(button));
}

void chainReturnKey(uikit::TextField* email, uikit::TextField* password)
{
    // The handler keeps the raw password pointer, so that field must live as long as the e-mail
    // field can call it. With no password field, return just drops the focus.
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

}

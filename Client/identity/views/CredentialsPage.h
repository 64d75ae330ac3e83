#pragma once
// What the pages that ask for an e-mail address and a password share: the two fields with their
// right-hand padding, an error icon and popup for each, and the close button.

#include <memory>
#include <string>

#include "Client/identity/views/LoginPage.h"
#include "Client/identity/views/SErrorPopup.h"
#include "Platform/UIKit/TapGestureRecognizer.h"

namespace svc {

class CredentialsPage : public LoginPage
{
public:
    void setEmailErrorText(const std::string& text);
    void setPasswordErrorText(const std::string& text);
    void setEmailErrorVisible(bool visible);
    virtual void setPasswordErrorVisible(bool visible);
    void toggleEmailErrorPopup();
    void togglePasswordErrorPopup();

    SErrorPopup& emailErrorPopup() { return m_emailErrorPopup; }
    SErrorPopup& passwordErrorPopup() { return m_passwordErrorPopup; }

    uikit::TextField* emailTextField = nullptr;
    uikit::TextField* passwordTextField = nullptr;
    uikit::Button* closeButton = nullptr;
    uikit::Button* emailErrorButton = nullptr;
    uikit::Button* passwordErrorButton = nullptr;
    uikit::Button* emailRightPadding = nullptr;
    uikit::Button* passwordRightPadding = nullptr;

protected:
    // Loads the page's layout and finds the shared outlets in it.
    explicit CredentialsPage(const std::string& className);

    SErrorPopup m_emailErrorPopup;
    SErrorPopup m_passwordErrorPopup;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
};

// Whether a tap lies inside a visible button, in the button's coordinates.
bool tapInsideVisible(uikit::TapGestureRecognizer& recognizer, uikit::View* button);
// The return key: from the e-mail field to the password field, or away.
void chainReturnKey(uikit::TextField* email, uikit::TextField* password);

}

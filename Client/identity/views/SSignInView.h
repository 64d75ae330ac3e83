#pragma once
// The sign-in page: e-mail and password fields with an error icon and popup
// each, the sign-in, close and question buttons, and the forgot-password and
// register links. A tap on the page closes the keyboard and both popups, and
// opens the popup of a visible error icon it lands on.

#include <memory>

#include "Client/identity/views/LoginPage.h"
#include "Client/identity/views/SErrorPopup.h"
#include "Platform/UIKit/TapGestureRecognizer.h"

namespace svc {

class SSignInView : public LoginPage
{
public:
    SSignInView();

    void setEmailErrorText(const std::string& text);
    void setPasswordErrorText(const std::string& text);
    void setEmailErrorVisible(bool visible);
    void setPasswordErrorVisible(bool visible);
    void toggleEmailErrorPopup();
    void togglePasswordErrorPopup();

    SErrorPopup& emailErrorPopup() { return m_emailErrorPopup; }
    SErrorPopup& passwordErrorPopup() { return m_passwordErrorPopup; }

    uikit::TextField* emailTextField = nullptr;
    uikit::TextField* passwordTextField = nullptr;
    uikit::Button* closeButton = nullptr;
    uikit::Button* questionButton = nullptr;
    uikit::Button* signInButton = nullptr;
    uikit::Label* dontHaveAccountLabel = nullptr;
    uikit::Label* registerLabel = nullptr;
    uikit::Label* forgotPasswordLabel = nullptr;
    uikit::TextField* emailTextFieldleftbox = nullptr;
    uikit::TextField* emailTextFieldrightbox = nullptr;
    uikit::TextField* passwordTextFieldleftbox = nullptr;
    uikit::TextField* passwordTextFieldrightbox = nullptr;
    uikit::Button* emailErrorButton = nullptr;
    uikit::Button* emailRightPadding = nullptr;
    uikit::Button* passwordRightPadding = nullptr;
    uikit::Button* passwordErrorButton = nullptr;

private:
    void onTap(uikit::TapGestureRecognizer& recognizer);

    SErrorPopup m_emailErrorPopup;
    SErrorPopup m_passwordErrorPopup;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
};

// Whether a tap lies inside a visible button, in the button's coordinates.
bool tapInsideVisible(uikit::TapGestureRecognizer& recognizer, uikit::View* button);
// The return key: from the e-mail field to the password field, or away.
void chainReturnKey(uikit::TextField* email, uikit::TextField* password);

}

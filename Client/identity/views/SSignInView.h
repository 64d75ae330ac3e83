#pragma once
// The sign-in page: e-mail and password fields with an error icon and popup
// each, the sign-in, close and question buttons, and the forgot-password and
// register links. A tap on the page closes the keyboard and both popups, and
// opens the popup of a visible error icon it lands on.

#include "Client/identity/views/CredentialsPage.h"

namespace svc {

class SSignInView : public CredentialsPage
{
public:
    SSignInView();

    uikit::Button* questionButton = nullptr;
    uikit::Button* signInButton = nullptr;
    uikit::Label* dontHaveAccountLabel = nullptr;
    uikit::Label* registerLabel = nullptr;
    uikit::Label* forgotPasswordLabel = nullptr;
    uikit::TextField* emailTextFieldleftbox = nullptr;
    uikit::TextField* emailTextFieldrightbox = nullptr;
    uikit::TextField* passwordTextFieldleftbox = nullptr;
    uikit::TextField* passwordTextFieldrightbox = nullptr;

private:
    void onTap(uikit::TapGestureRecognizer& recognizer);
};

}

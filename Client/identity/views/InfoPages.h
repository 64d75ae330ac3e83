#pragma once
// The login flow's simpler pages, each built from its layout file with its
// texts and fonts, and centred: the forgot-password page (an e-mail field
// with an error icon and popup), the registration result pages, the account
// and reset confirmations, the help page, the network failure page and the
// progress page (six dots cycling every 0.6 seconds).

#include <memory>

#include "Client/identity/views/LoginPage.h"
#include "Client/identity/views/SErrorPopup.h"
#include "Platform/UIKit/TapGestureRecognizer.h"

namespace uikit {
class ImageView;
}

namespace svc {

class SForgotPasswordView : public LoginPage
{
public:
    SForgotPasswordView();

    void setEmailErrorText(const std::string& text);
    void setEmailErrorVisible(bool visible) { m_emailErrorPopup.SetHidden(!visible); }
    void toggleEmailErrorLabel() { m_emailErrorPopup.SetHidden(!m_emailErrorPopup.IsHidden()); }
    SErrorPopup& emailErrorPopup() { return m_emailErrorPopup; }

    uikit::Button* backButton = nullptr;
    uikit::Button* sendRequestButton = nullptr;
    uikit::TextField* emailTextField = nullptr;
    uikit::Button* emailErrorButton = nullptr;
    uikit::TextField* emailTextFieldLeft = nullptr;
    uikit::TextField* emailTextFieldRight = nullptr;
    uikit::Label* mainLabel = nullptr;
    uikit::Label* enterEmailAddressLabel = nullptr;
    uikit::Button* emailRightPadding = nullptr;

private:
    void onTapForgotPassword(uikit::TapGestureRecognizer& recognizer);

    SErrorPopup m_emailErrorPopup;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
};

class SRegistrationFailureView : public LoginPage
{
public:
    SRegistrationFailureView();
    uikit::Label* mainLabel = nullptr;
    uikit::Label* cannotRegisterLabel = nullptr;
    uikit::Button* okButton = nullptr;
};

class SThanksForRegisteringView : public LoginPage
{
public:
    SThanksForRegisteringView();
    uikit::Label* registrationEmail = nullptr;
    uikit::Label* emailSentLabel = nullptr;
    uikit::Label* pleaseActivateLabel = nullptr;
    uikit::Label* ThanksForRegisteringLabel = nullptr;
    uikit::Button* okButton = nullptr;
};

class SAccountNotVerifiedView : public LoginPage
{
public:
    SAccountNotVerifiedView();
    uikit::Label* verificationEmail = nullptr;
    uikit::Button* okButton = nullptr;
    uikit::Label* PleaseActivateLabel = nullptr;
    uikit::Label* mainLabel = nullptr;
    uikit::Label* verificationEmailSent = nullptr;
};

class SPasswordResetConfirmationView : public LoginPage
{
public:
    SPasswordResetConfirmationView();
    uikit::Button* okButton = nullptr;
    uikit::Label* mainLabel = nullptr;
    uikit::Label* infoLabel = nullptr;
};

class SInfoView : public LoginPage
{
public:
    SInfoView();
    uikit::Button* nextButton = nullptr;
    uikit::ImageView* imageView = nullptr;
    uikit::Label* label = nullptr;
};

class SNetworkFailureView : public LoginPage
{
public:
    SNetworkFailureView();
    uikit::Button* backButton = nullptr;
    // What the page says, in the player's language.
    uikit::Label* messageLabel = nullptr;
};

class SProgressView : public LoginPage
{
public:
    SProgressView();
    uikit::ImageView* progressImageView = nullptr;
};

}

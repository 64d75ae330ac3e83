#pragma once
// The second registration page: e-mail and password fields with error icons
// and popups, a tooltip icon with the password rule, the gender buttons and
// the register, back and close buttons. The tooltip and the password error
// popup never show together.

#include <memory>

#include "Client/identity/views/LoginPage.h"
#include "Client/identity/views/SErrorPopup.h"
#include "Platform/UIKit/TapGestureRecognizer.h"

namespace svc {

class SRegisterView2 : public LoginPage
{
public:
    SRegisterView2();

    void setEmailErrorText(const std::string& text);
    void setPasswordErrorText(const std::string& text);
    void setEmailErrorVisible(bool visible);
    // Hides the tooltip first.
    void setPasswordErrorVisible(bool visible);
    void toggleEmailErrorPopup();
    void togglePasswordErrorPopup();

    SErrorPopup& emailErrorPopup() { return m_emailErrorPopup; }
    SErrorPopup& passwordErrorPopup() { return m_passwordErrorPopup; }
    SErrorPopup& tooltipPopup() { return m_tooltipPopup; }

    uikit::TextField* emailTextField = nullptr;
    uikit::TextField* passwordTextField = nullptr;
    uikit::Button* backButton = nullptr;
    uikit::Button* closeButton = nullptr;
    uikit::Button* registerButton = nullptr;
    uikit::Button* gender_male_button = nullptr;
    uikit::Button* gender_female_button = nullptr;
    uikit::Button* emailErrorButton = nullptr;
    uikit::Button* passwordErrorButton = nullptr;
    uikit::Button* passwordTooltipButton = nullptr;
    uikit::Label* RegisterViewlabel = nullptr;
    uikit::Label* screenNumberlabel = nullptr;
    uikit::Label* genderLabel = nullptr;
    uikit::Label* maleGenderLabel = nullptr;
    uikit::Label* femaleGenderLabel = nullptr;
    uikit::Button* emailRightPadding = nullptr;
    uikit::Button* passwordRightPadding = nullptr;
    uikit::TextField* emailTextFieldLeft = nullptr;
    uikit::TextField* emailTextFieldRight = nullptr;
    uikit::TextField* passwordTextFieldLeft = nullptr;
    uikit::TextField* passwordTextFieldRight = nullptr;

private:
    void handleTapGestureRecognizer(uikit::TapGestureRecognizer& recognizer);

    SErrorPopup m_emailErrorPopup;
    SErrorPopup m_passwordErrorPopup;
    SErrorPopup m_tooltipPopup;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
};

}

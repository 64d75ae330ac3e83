#pragma once
// The second registration page: e-mail and password fields with error icons
// and popups, a tooltip icon with the password rule, the gender buttons and
// the register, back and close buttons. The tooltip and the password error
// popup never show together.

#include "Client/identity/views/CredentialsPage.h"

namespace svc {

class SRegisterView2 : public CredentialsPage
{
public:
    SRegisterView2();

    // Hides the tooltip first.
    void setPasswordErrorVisible(bool visible) override;

    SErrorPopup& tooltipPopup() { return m_tooltipPopup; }

    uikit::Button* backButton = nullptr;
    uikit::Button* registerButton = nullptr;
    uikit::Button* gender_male_button = nullptr;
    uikit::Button* gender_female_button = nullptr;
    uikit::Button* passwordTooltipButton = nullptr;
    uikit::Label* RegisterViewlabel = nullptr;
    uikit::Label* screenNumberlabel = nullptr;
    uikit::Label* genderLabel = nullptr;
    uikit::Label* maleGenderLabel = nullptr;
    uikit::Label* femaleGenderLabel = nullptr;
    uikit::TextField* emailTextFieldLeft = nullptr;
    uikit::TextField* emailTextFieldRight = nullptr;
    uikit::TextField* passwordTextFieldLeft = nullptr;
    uikit::TextField* passwordTextFieldRight = nullptr;

private:
    void handleTapGestureRecognizer(uikit::TapGestureRecognizer& recognizer);

    SErrorPopup m_tooltipPopup;
};

}

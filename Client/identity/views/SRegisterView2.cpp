#include "Client/identity/views/SRegisterView2.h"

#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

void setBoxSpacing(uikit::View* child, int32_t spacing)
{
    if (child == nullptr)
        return;
    if (auto* box = dynamic_cast<SHVBox*>(child->GetSuperview()))
        box->setSpacing(spacing);
}

}

SRegisterView2::SRegisterView2() : CredentialsPage("SRegisterView2")
{
    backButton = outlet<uikit::Button>("backButton");
    registerButton = outlet<uikit::Button>("registerButton");
    gender_male_button = outlet<uikit::Button>("gender_male_button");
    gender_female_button = outlet<uikit::Button>("gender_female_button");
    passwordTooltipButton = outlet<uikit::Button>("passwordTooltipButton");
    RegisterViewlabel = outlet<uikit::Label>("RegisterViewlabel");
    screenNumberlabel = outlet<uikit::Label>("screenNumberlabel");
    genderLabel = outlet<uikit::Label>("genderLabel");
    maleGenderLabel = outlet<uikit::Label>("maleGenderLabel");
    femaleGenderLabel = outlet<uikit::Label>("femaleGenderLabel");
    emailTextFieldLeft = outlet<uikit::TextField>("emailTextFieldLeft");
    emailTextFieldRight = outlet<uikit::TextField>("emailTextFieldRight");
    passwordTextFieldLeft = outlet<uikit::TextField>("passwordTextFieldLeft");
    passwordTextFieldRight = outlet<uikit::TextField>("passwordTextFieldRight");

    setTitle(registerButton, localizedString("tamber_id_sign_up", "REGISTER"));
    setPlaceholder(emailTextField, localizedString("tamber_id_email", "Email"));
    setPlaceholder(passwordTextField, localizedString("tamber_id_password", "Password"));
    setText(genderLabel, localizedString("tamber_id_gender", "Gender"));
    setText(maleGenderLabel, localizedString("tamber_id_male", "Male"));
    setText(femaleGenderLabel, localizedString("tamber_id_female", "Female"));
    setText(RegisterViewlabel, localizedString("tamber_id_sign_up_title", "REGISTER"));

    m_tap = std::make_unique<uikit::TapGestureRecognizer>(
        [this](uikit::TapGestureRecognizer& r) { handleTapGestureRecognizer(r); });
    m_tap->SetReceiveCheck(&LoginPage::notOnTextField);
    m_tap->AttachTo(this);
    chainReturnKey(emailTextField, passwordTextField);
    setFontFamily(emailTextField, "OpenSans");
    setFontFamily(passwordTextField, "OpenSans");
    for (uikit::Label* label : {screenNumberlabel, genderLabel, maleGenderLabel, femaleGenderLabel})
        setFontFamily(label, "OpenSans");
    setFontFamily(RegisterViewlabel, "OpenSans-CondensedBold");
    for (auto [field, padding] : {std::pair{emailTextField, emailRightPadding}, std::pair{passwordTextField, passwordRightPadding}})
    {
        if (field == nullptr)
            continue;
        field->SetRightView(padding);
        field->SetRightViewMode(uikit::kTextFieldViewModeAlways);
        field->SetAdjustsFontSizeToFitWidth(true);
    }
    setBoxSpacing(RegisterViewlabel, 4);
    setBoxSpacing(femaleGenderLabel, 8);
    if (emailErrorButton != nullptr)
        emailErrorButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { toggleEmailErrorPopup(); });
    if (passwordErrorButton != nullptr)
        passwordErrorButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { togglePasswordErrorPopup(); });
    if (passwordTooltipButton != nullptr)
        passwordTooltipButton->AddTarget(uikit::kControlEventTouchUpInside,
                                         [this]() { m_tooltipPopup.SetHidden(!m_tooltipPopup.IsHidden()); });
    for (SErrorPopup* popup : {&m_emailErrorPopup, &m_passwordErrorPopup, &m_tooltipPopup})
    {
        popup->SetHidden(true);
        AddSubview(popup);
    }
    m_emailErrorPopup.setText(localizedString("tamber_id_validate_email_required", "Please enter your email address"));
    m_tooltipPopup.setText(
        localizedString("tamber_id_password_help_text", "Password must contain at least 8 characters"));
    m_passwordErrorPopup.setText(localizedString("tamber_id_validate_password_required", "Please enter a password"));
    if (emailErrorButton != nullptr)
        m_emailErrorPopup.anchorToRect(emailErrorButton->GetFrame());
    if (passwordTooltipButton != nullptr)
        m_tooltipPopup.anchorToRect(passwordTooltipButton->GetFrame());
    if (passwordErrorButton != nullptr)
        m_passwordErrorPopup.anchorToRect(passwordErrorButton->GetFrame());
    setTitleFontFamily(registerButton, "OpenSans-CondensedBold");
    SUtils::centerFrameInView(*this);
}

void SRegisterView2::setPasswordErrorVisible(bool visible)
{
    m_tooltipPopup.SetHidden(true);
    m_passwordErrorPopup.SetHidden(!visible);
}

void SRegisterView2::handleTapGestureRecognizer(uikit::TapGestureRecognizer& recognizer)
{
    lang::log::write("LoginViews", lang::log::Debug, "handleTapGestureRecognizer");
    const bool onPasswordIcon =
        tapInsideVisible(recognizer, passwordTooltipButton) || tapInsideVisible(recognizer, passwordErrorButton);
    const bool onEmailIcon = tapInsideVisible(recognizer, emailErrorButton);
    const bool emailWasShown = !m_emailErrorPopup.IsHidden();
    const bool passwordWasShown = !m_passwordErrorPopup.IsHidden();
    m_emailErrorPopup.SetHidden(true);
    m_passwordErrorPopup.SetHidden(true);
    m_tooltipPopup.SetHidden(true);
    if (onPasswordIcon)
        m_passwordErrorPopup.SetHidden(passwordWasShown);
    if (onEmailIcon)
        m_emailErrorPopup.SetHidden(emailWasShown);
    for (uikit::View* subview : GetSubviews())
    {
        auto* field = dynamic_cast<uikit::TextField*>(subview);
        if (field != nullptr && field->IsFirstResponder())
        {
            field->ResignFirstResponder();
            break;
        }
    }
}

}

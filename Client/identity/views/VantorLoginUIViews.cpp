#include "Client/identity/views/VantorLoginUIViews.h"

#include <algorithm>
#include <cstdio>

#include "Client/identity/VantorViewEventListener.h"
#include "Client/identity/views/BirthDate.h"
#include "Client/identity/views/InfoPages.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SRegisterView1.h"
#include "Client/identity/views/SRegisterView2.h"
#include "Client/identity/views/SSignInView.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

const double kCheckDelay = 2.0;

void logDebug(const char* text, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({"LoginViews", where}, lang::log::Debug, "%s", text);
}

std::string emailRequired() { return localizedString("tamber_id_validate_email_required", "Please enter your email address"); }
std::string emailInvalid() { return localizedString("tamber_id_validate_email_invalid", "Please enter a valid email address"); }
std::string passwordRequired() { return localizedString("tamber_id_validate_password_required", "Please enter a password"); }
std::string passwordHelp()
{
    return localizedString("tamber_id_password_help_text", "Password must contain at least 8 characters");
}
std::string wrongPassword() { return localizedString("tamber_id_wrong_password", "Wrong password"); }

// The normal or error look of a field and its two end pieces.
void setFieldLook(uikit::TextField* field, uikit::TextField* left, uikit::TextField* right, bool error)
{
    const std::string suffix = error ? "_error" : "";
    if (field != nullptr)
        field->SetBackground(SUtils::identityImage("milkshake_textbox" + suffix));
    if (left != nullptr)
        left->SetBackground(SUtils::identityImage("milkshake_textbox" + suffix + "_left"));
    if (right != nullptr)
        right->SetBackground(SUtils::identityImage("milkshake_textbox" + suffix + "_right"));
}

void setShown(uikit::View* view, bool shown)
{
    if (view != nullptr)
        view->SetHidden(!shown);
}

std::string textOf(uikit::TextField* field) { return field != nullptr ? field->GetText() : std::string(); }

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Overwrites the bytes before letting them go.
void wipe(std::string& secret)
{
    volatile char* bytes = secret.empty() ? nullptr : &secret[0];
    for (size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
    secret.shrink_to_fit();
}

// The control's own touch-up-inside target and a tap recognizer on it run
// the same action; the recognizer takes the tap, so it runs once.
void wireButton(LoginPage& page, uikit::Button* button, std::function<void()> action)
{
    if (button == nullptr)
        return;
    button->AddTarget(uikit::kControlEventTouchUpInside, action);
    page.addRecognizer(*button, [action](uikit::TapGestureRecognizer&) { action(); });
}

}

// The platform's back navigation goes to the login side, which knows where each page leads back to.
VantorLoginUIViews::VantorLoginUIViews()
    : m_backKey([this]() {
          if (m_listener != nullptr)
              m_listener->handleBack();
      })
{
}

VantorLoginUIViews::~VantorLoginUIViews()
{
    *m_alive = false;
    hideView();
    m_background.RemoveFromSuperview();
    wipePassword();
}

void VantorLoginUIViews::init()
{
    const uikit::Rect screen = uikit::Screen::Main().GetBounds();
    const double longSide = std::max(screen.width, screen.height);
    const double shortSide = std::min(screen.width, screen.height);
    m_background.SetFrame(SUtils::isPortraitOrientation() ? uikit::Rect{0.0, 0.0, shortSide, longSide}
                                                          : uikit::Rect{0.0, 0.0, longSide, shortSide});
    m_background.SetBackgroundColor(uikit::Color::Black().WithAlpha(0.5));
    // Nothing under the dimmed screen is touched while the views are up.
    m_background.SetModal(true);
    m_background.SetHidden(true);
}

void VantorLoginUIViews::retire(std::unique_ptr<LoginPage> page)
{
    if (page == nullptr)
        return;
    page->RemoveFromSuperview();
    m_retired.push_back(std::move(page));
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
        return;
    std::shared_ptr<bool> alive = m_alive;
    loop->Post([this, alive]() {
        if (!*alive)
            return;
        m_retired.clear();
    });
}

void VantorLoginUIViews::showVantorView(LoginPage* page)
{
    m_vantorView = page;
    // The page lies in front of the dim: touches beside it stay with it too.
    page->SetModal(true);
    page->layoutTree();
    m_background.SetHidden(false);
    m_backKey.SetActive(true);
    if (uikit::Window::GetAllWindows().empty())
        return;
    uikit::ViewController* root = uikit::Window::GetAllWindows().front()->GetRootViewController();
    uikit::View* container = root != nullptr ? root->GetView() : nullptr;
    if (container == nullptr)
        return;
    container->AddSubview(&m_background);
    container->AddSubview(page);
}

void VantorLoginUIViews::hideView()
{
    if (m_vantorView != nullptr)
        m_vantorView->SetHidden(true);
    m_background.SetHidden(true);
    m_backKey.SetActive(false);
    resignAllFirstResponders();
    // When no page follows in this turn, the views have closed.
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
        return;
    std::shared_ptr<bool> alive = m_alive;
    loop->Post([this, alive]() {
        if (*alive)
            wipePasswordIfClosed();
    });
}

void VantorLoginUIViews::wipePasswordIfClosed()
{
    if (m_vantorView == nullptr || m_vantorView->IsHidden())
        wipePassword();
}

void VantorLoginUIViews::wipePassword() { wipe(m_viewPassword); }

void VantorLoginUIViews::resignAllFirstResponders()
{
    for (uikit::TextField* field :
         {m_signInView ? m_signInView->emailTextField : nullptr, m_signInView ? m_signInView->passwordTextField : nullptr,
          m_registerView2 ? m_registerView2->emailTextField : nullptr,
          m_registerView2 ? m_registerView2->passwordTextField : nullptr,
          m_forgotPasswordView ? m_forgotPasswordView->emailTextField : nullptr})
        if (field != nullptr)
            field->ResignFirstResponder();
}

void VantorLoginUIViews::wireField(uikit::TextField* field, bool email)
{
    if (field == nullptr)
        return;
    field->AddTarget(uikit::kControlEventEditingDidBegin, [this]() { startAnimateSignInView(); });
    field->AddTarget(uikit::kControlEventEditingDidEnd, [this]() { endAnimateSignInView(); });
    field->AddTarget(uikit::kControlEventEditingChanged, [this, field, email]() {
        if (email)
            checkEmailValidity(*field);
        else
            checkPasswordValidity(*field);
    });
}

void VantorLoginUIViews::report(int32_t action)
{
    if (m_listener != nullptr)
        m_listener->handleAction(action);
}

void VantorLoginUIViews::topLeftButtonAction()
{
    // The date survives a visit to the help pages.
    if (isCurrent(m_registerView1))
        registerViewdob();
    report(0);
}

void VantorLoginUIViews::showSignInView()
{
    retire(std::move(m_signInView));
    m_signInView = std::make_unique<SSignInView>();
    SSignInView& page = *m_signInView;
    resignAllFirstResponders();
    if (!m_viewAddress.empty() || !m_viewPassword.empty())
    {
        if (page.emailTextField != nullptr)
            page.emailTextField->SetText(m_viewAddress);
        if (page.passwordTextField != nullptr)
            page.passwordTextField->SetText(m_viewPassword);
    }
    m_forgotPasswordAddress.clear();
    if (m_isEmailError)
    {
        setShown(page.emailErrorButton, true);
        page.setEmailErrorText(m_errorText.value_or(""));
    }
    if (m_isPasswordError)
    {
        setShown(page.passwordErrorButton, true);
        page.setPasswordErrorText(m_viewPassword.size() >= 8 ? wrongPassword() : passwordHelp());
    }
    const auto wire = [&](uikit::Button* button, std::function<void()> action) { wireButton(page, button, action); };
    wire(page.signInButton, [this]() { signInAction(); });
    wire(page.closeButton, [this]() { report(1); });
    wire(page.questionButton, [this]() { topLeftButtonAction(); });
    wireField(page.emailTextField, true);
    wireField(page.passwordTextField, false);
    // The links never take a tap that lands on a button.
    const auto notOnButton = [](uikit::TapGestureRecognizer&, uikit::View& touched) {
        return dynamic_cast<uikit::Button*>(&touched) == nullptr;
    };
    if (page.forgotPasswordLabel != nullptr)
        page.addRecognizer(*page.forgotPasswordLabel, [this](uikit::TapGestureRecognizer&) { report(6); })
            .SetReceiveCheck(notOnButton);
    if (page.registerLabel != nullptr)
        page.addRecognizer(*page.registerLabel, [this](uikit::TapGestureRecognizer&) { report(3); })
            .SetReceiveCheck(notOnButton);
    for (uikit::Label* link : {page.forgotPasswordLabel, page.registerLabel})
        if (link != nullptr)
            link->SetUserInteractionEnabled(true);
    showVantorView(&page);
}

void VantorLoginUIViews::showRegisterView1()
{
    retire(std::move(m_registerView1));
    m_registerView1 = std::make_unique<SRegisterView1>();
    SRegisterView1& page = *m_registerView1;
    resignAllFirstResponders();
    const auto wire = [&](uikit::Button* button, std::function<void()> action) { wireButton(page, button, action); };
    wire(page.backButton, [this]() { report(1); });
    wire(page.questionButton, [this]() { topLeftButtonAction(); });
    wire(page.continueButton, [this]() { continueAction(); });
    const std::vector<std::string> months = SUtils::monthArray();
    if (m_selectedDay != 0 && page.dayTextField != nullptr)
        page.dayTextField->SetText("   " + std::to_string(m_selectedDay));
    if (m_selectedMonth >= 1 && m_selectedMonth <= 12 && page.monthTextField != nullptr)
        page.monthTextField->SetText("   " + months[static_cast<size_t>(m_selectedMonth - 1)]);
    if (m_selectedYear != 0 && page.yearTextField != nullptr)
        page.yearTextField->SetText("   " + std::to_string(m_selectedYear));
    showVantorView(&page);
}

void VantorLoginUIViews::showRegisterView2()
{
    retire(std::move(m_registerView2));
    m_registerView2 = std::make_unique<SRegisterView2>();
    SRegisterView2& page = *m_registerView2;
    resignAllFirstResponders();
    if (!m_viewPassword.empty() || !m_viewAddress.empty())
    {
        if (page.emailTextField != nullptr)
            page.emailTextField->SetText(m_viewAddress);
        if (page.passwordTextField != nullptr)
            page.passwordTextField->SetText(m_viewPassword);
    }
    const auto wire = [&](uikit::Button* button, std::function<void()> action) { wireButton(page, button, action); };
    wire(page.backButton, [this]() { topLeftButtonAction(); });
    wire(page.closeButton, [this]() { report(1); });
    wire(page.registerButton, [this]() { registerAction(); });
    wire(page.gender_male_button, [this]() { genderSelected(false); });
    wire(page.gender_female_button, [this]() { genderSelected(true); });
    wireField(page.emailTextField, true);
    wireField(page.passwordTextField, false);
    genderSelected(m_isGenderFemaleSelected);
    showVantorView(&page);
}

void VantorLoginUIViews::showForgotPasswordView()
{
    logDebug("forgot_password_view_address is being shown");
    retire(std::move(m_forgotPasswordView));
    m_forgotPasswordView = std::make_unique<SForgotPasswordView>();
    SForgotPasswordView& page = *m_forgotPasswordView;
    if (!m_forgotPasswordAddress.empty())
    {
        logDebug("forgot_password_view_address is not empty");
        if (page.emailTextField != nullptr)
            page.emailTextField->SetText(m_forgotPasswordAddress);
    }
    else
    {
        logDebug("forgot_password_view_address is empty");
    }
    const auto wire = [&](uikit::Button* button, std::function<void()> action) { wireButton(page, button, action); };
    wire(page.sendRequestButton, [this]() { requestNewPasswordAction(); });
    wire(page.backButton, [this]() { topLeftButtonAction(); });
    wireField(page.emailTextField, true);
    showVantorView(&page);
}

void VantorLoginUIViews::showTutorialView(int32_t view)
{
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SInfoView>();
    if (page->nextButton != nullptr)
        page->nextButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { report(2); });
    const char* picture = nullptr;
    std::string text;
    if (view == 9)
    {
        picture = "save_online";
        text = localizedString("tamber_id_crimson_help1", "Save scores, stars and achievements online!");
    }
    else if (view == 10)
    {
        picture = "gw_help_sync";
        text = localizedString("tamber_id_crimson_help4", "Continue playing on another device!");
    }
    else if (view == 11)
    {
        picture = "powerup_help";
        text = localizedString("tamber_id_crimson_help_ios",
                               "Use the same characters and credits on your iPhone, iPod touch and iPad!");
        if (page->nextButton != nullptr)
        {
            page->nextButton->SetImage(SUtils::identityImage("button_ok"), uikit::kControlStateNormal);
            page->nextButton->SetImage(SUtils::identityImage("button_ok_down"), uikit::kControlStateHighlighted);
        }
    }
    if (picture != nullptr)
    {
        if (page->imageView != nullptr)
            page->imageView->SetImage(SUtils::identityImage(picture));
        if (page->label != nullptr)
            page->label->SetText(text);
    }
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

void VantorLoginUIViews::showProgressView()
{
    retire(std::move(m_progressView));
    m_progressView = std::make_unique<SProgressView>();
    showVantorView(m_progressView.get());
}

void VantorLoginUIViews::hideProgressView()
{
    if (m_progressView != nullptr)
        m_progressView->SetHidden(true);
}

void VantorLoginUIViews::showPasswordResetSuccessView()
{
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SPasswordResetConfirmationView>();
    if (page->okButton != nullptr)
        page->okButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { report(2); });
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

void VantorLoginUIViews::showRegistrationFailureView()
{
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SRegistrationFailureView>();
    if (page->okButton != nullptr)
        page->okButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { report(2); });
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

void VantorLoginUIViews::showAccountNotVerifiedView()
{
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SAccountNotVerifiedView>();
    if (page->okButton != nullptr)
        page->okButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { report(2); });
    if (page->verificationEmail != nullptr)
        page->verificationEmail->SetText(m_viewAddress);
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

void VantorLoginUIViews::showRegisterAccountSuccessView()
{
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SThanksForRegisteringView>();
    if (page->okButton != nullptr)
        page->okButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { report(2); });
    if (page->registrationEmail != nullptr)
    {
        page->registrationEmail->SetText(m_viewAddress);
        page->registrationEmail->SetTextColor(uikit::Color::Red());
        page->registrationEmail->SetTextAlignment(uikit::kTextAlignmentCenter);
    }
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

void VantorLoginUIViews::showNetworkFailureView()
{
    // Only a request the player is waiting for shows it.
    if (!m_signInPressed && !m_forgotPasswordPressed && !m_registerPressed)
        return;
    hideView();
    retire(std::move(m_otherPage));
    auto page = std::make_unique<SNetworkFailureView>();
    if (page->backButton != nullptr)
        page->backButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { topLeftButtonAction(); });
    LoginPage* shown = page.get();
    m_otherPage = std::move(page);
    showVantorView(shown);
}

// Requests.

void VantorLoginUIViews::signInAction()
{
    m_signInPressed = true;
    if (!isCurrent(m_signInView))
        return;
    SSignInView& page = *m_signInView;
    if (textOf(page.emailTextField).empty())
    {
        m_isEmailError = true;
        page.setEmailErrorText(emailRequired());
        page.setEmailErrorVisible(true);
        setShown(page.emailErrorButton, true);
        setFieldLook(page.emailTextField, page.emailTextFieldleftbox, page.emailTextFieldrightbox, true);
        return;
    }
    if (textOf(page.passwordTextField).empty())
    {
        m_isPasswordError = true;
        page.setPasswordErrorText(passwordRequired());
        page.setPasswordErrorVisible(true);
        setShown(page.passwordErrorButton, true);
        setFieldLook(page.passwordTextField, page.passwordTextFieldleftbox, page.passwordTextFieldrightbox, true);
        return;
    }
    m_viewAddress = textOf(page.emailTextField);
    m_viewPassword = textOf(page.passwordTextField);
    if (m_listener != nullptr)
        m_listener->handleLogin(m_viewAddress, m_viewPassword);
}

void VantorLoginUIViews::registerAction()
{
    m_registerPressed = true;
    if (m_registerView2 == nullptr)
        return;
    SRegisterView2& page = *m_registerView2;
    m_viewAddress = textOf(page.emailTextField);
    m_viewPassword = textOf(page.passwordTextField);
    if (m_viewAddress.empty())
    {
        setShown(page.emailErrorButton, true);
        page.setEmailErrorText(emailRequired());
        page.setEmailErrorVisible(true);
        setFieldLook(page.emailTextField, page.emailTextFieldLeft, page.emailTextFieldRight, true);
        return;
    }
    if (m_viewPassword.size() >= 8)
    {
        setShown(m_registerView1.get(), false);
        const std::string gender = m_isGenderFemaleSelected ? "female" : "male";
        if (m_listener != nullptr)
            m_listener->handleRegister(m_viewAddress, m_viewPassword, static_cast<int32_t>(m_selectedDay),
                                       static_cast<int32_t>(m_selectedMonth), static_cast<int32_t>(m_selectedYear),
                                       gender);
        setShown(m_registerView2.get(), false);
        return;
    }
    const bool emailErrorShown = page.emailErrorButton != nullptr && !page.emailErrorButton->IsHidden();
    setShown(page.passwordErrorButton, true);
    setShown(page.passwordTooltipButton, false);
    page.setPasswordErrorText(m_viewPassword.empty() ? passwordRequired() : passwordHelp());
    page.setPasswordErrorVisible(true);
    setFieldLook(page.passwordTextField, page.passwordTextFieldLeft, page.passwordTextFieldRight, true);
    if (m_viewPassword.empty() && emailErrorShown)
        setFieldLook(page.emailTextField, page.emailTextFieldLeft, page.emailTextFieldRight, true);
}

void VantorLoginUIViews::genderSelected(bool female)
{
    m_isGenderFemaleSelected = female;
    if (m_registerView2 == nullptr)
        return;
    uikit::Button* on = female ? m_registerView2->gender_female_button : m_registerView2->gender_male_button;
    uikit::Button* off = female ? m_registerView2->gender_male_button : m_registerView2->gender_female_button;
    if (on != nullptr)
        on->SetImage(SUtils::identityImage("milkshake_gender_button_on"), uikit::kControlStateNormal);
    if (off != nullptr)
        off->SetImage(SUtils::identityImage("milkshake_gender_button_off"), uikit::kControlStateNormal);
}

void VantorLoginUIViews::continueAction()
{
    if (!isCurrent(m_registerView1))
        return;
    SRegisterView1& page = *m_registerView1;
    setShown(page.dateErrorLabel, false);
    bool allFilled = true;
    for (uikit::TextField* field : {page.dayTextField, page.monthTextField, page.yearTextField})
    {
        if (field == nullptr)
            continue;
        const bool empty = field->GetText().empty();
        allFilled = allFilled && !empty;
        field->SetBackground(SUtils::identityImage(empty ? "milkshake_datemonthyear_button_error"
                                                         : "milkshake_datemonthyear_button"));
    }
    bool pickersClosed = true;
    for (uikit::PickerView* picker : {page.dayFieldPicker, page.monthFieldPicker, page.yearFieldPicker})
        pickersClosed = pickersClosed && (picker == nullptr || picker->IsHidden());
    if (allFilled && pickersClosed)
    {
        registerViewdob();
        if (m_listener != nullptr)
            m_listener->handleRegister("", "", static_cast<int32_t>(m_selectedDay),
                                       static_cast<int32_t>(m_selectedMonth), static_cast<int32_t>(m_selectedYear), "");
        return;
    }
    for (uikit::PickerView* picker : {page.dayFieldPicker, page.monthFieldPicker, page.yearFieldPicker})
        setShown(picker, false);
}

void VantorLoginUIViews::registerViewdob()
{
    if (m_registerView1 == nullptr)
        return;
    SRegisterView1& page = *m_registerView1;
    const std::string day = textOf(page.dayTextField);
    const std::string month = textOf(page.monthTextField);
    const std::string year = textOf(page.yearTextField);
    m_selectedDay = day.empty() ? 0 : dateFieldNumber(day);
    if (month.empty())
    {
        m_selectedMonth = 0;
    }
    else
    {
        const std::vector<std::string> months = SUtils::monthArray();
        const auto found = std::find(months.begin(), months.end(), trimmed(month));
        if (found != months.end())
            m_selectedMonth = (found - months.begin()) + 1;
    }
    m_selectedYear = year.empty() ? 0 : dateFieldNumber(year);
}

void VantorLoginUIViews::requestNewPasswordAction()
{
    m_viewAddress.clear();
    m_forgotPasswordPressed = true;
    if (!isCurrent(m_forgotPasswordView))
        return;
    SForgotPasswordView& page = *m_forgotPasswordView;
    const std::string address = textOf(page.emailTextField);
    std::string error;
    if (address.empty())
        error = emailRequired();
    else if (trimmed(address).empty() || (page.emailErrorButton != nullptr && !page.emailErrorButton->IsHidden()))
        error = emailInvalid();
    if (error.empty())
    {
        m_forgotPasswordAddress = address;
        logDebug("forgot_password_view_address is being set");
        if (m_listener != nullptr)
            m_listener->handleRequestNewPassword(address);
        return;
    }
    page.setEmailErrorText(error);
    page.setEmailErrorVisible(true);
    setShown(page.emailErrorButton, true);
    setFieldLook(page.emailTextField, page.emailTextFieldLeft, page.emailTextFieldRight, true);
}

// Delayed checks.

void VantorLoginUIViews::runAfter(double seconds, std::function<void()> step)
{
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->PerformAfterDelay(std::move(step), seconds);
}

void VantorLoginUIViews::checkEmailValidity(uikit::TextField& field)
{
    clearEmailTextFieldErrors();
    invalidateEmailTimer();
    m_viewAddress = field.GetText();
    m_emailTimer = std::make_shared<int>(0);
    std::weak_ptr<int> timer = m_emailTimer;
    std::shared_ptr<bool> alive = m_alive;
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->PerformAfterDelay([this, timer, alive]() {
            if (*alive && !timer.expired())
                isEmailValid();
        }, kCheckDelay);
}

void VantorLoginUIViews::checkPasswordValidity(uikit::TextField& field)
{
    clearPasswordTextFieldErrors();
    invalidatePasswordTimer();
    m_viewPassword = field.GetText();
    m_passwordTimer = std::make_shared<int>(0);
    std::weak_ptr<int> timer = m_passwordTimer;
    std::shared_ptr<bool> alive = m_alive;
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->PerformAfterDelay([this, timer, alive]() {
            if (*alive && !timer.expired())
                isPasswordValid();
        }, kCheckDelay);
}

void VantorLoginUIViews::isEmailValid()
{
    m_emailTimer.reset();
    if (m_viewAddress.empty())
        return;
    if (m_listener != nullptr)
        m_listener->isEmailMatchSpecification(m_viewAddress);
}

void VantorLoginUIViews::isPasswordValid()
{
    m_passwordTimer.reset();
    if (m_viewPassword.empty())
        return;
    if (m_listener != nullptr)
        m_listener->isPasswordMatchSpecification(m_viewPassword);
}

// Error display.

void VantorLoginUIViews::showEmailError(int32_t code)
{
    lang::log::write("LoginViews", lang::log::Debug, "showEmailError: %d", code);
    const std::string text = code == 2 ? localizedString("tamber_id_email_taken",
                                                         "This email address has already been registered")
                             : code == 3 ? localizedString("tamber_id_wrong_email", "Email address not found")
                                         : emailInvalid();
    m_errorText = text;
    if (isCurrent(m_signInView))
    {
        SSignInView& page = *m_signInView;
        m_isEmailError = true;
        page.setEmailErrorText(text);
        setShown(page.emailErrorButton, true);
        if (m_signInPressed)
        {
            invalidateEmailTimer();
            invalidatePasswordTimer();
            page.setEmailErrorVisible(true);
            setFieldLook(page.emailTextField, page.emailTextFieldleftbox, page.emailTextFieldrightbox, true);
            m_signInPressed = false;
        }
    }
    else if (isCurrent(m_forgotPasswordView))
    {
        SForgotPasswordView& page = *m_forgotPasswordView;
        setShown(page.emailErrorButton, true);
        page.setEmailErrorText(text);
        if (m_forgotPasswordPressed)
        {
            invalidateEmailTimer();
            page.setEmailErrorVisible(true);
            setFieldLook(page.emailTextField, page.emailTextFieldLeft, page.emailTextFieldRight, true);
            m_forgotPasswordPressed = false;
            if (page.emailTextField != nullptr)
                page.emailTextField->SetText(m_forgotPasswordAddress);
        }
    }
    else if (isCurrent(m_registerView2))
    {
        SRegisterView2& page = *m_registerView2;
        setShown(page.emailErrorButton, true);
        page.setEmailErrorText(text);
        if (m_registerPressed)
        {
            page.setEmailErrorVisible(true);
            invalidateEmailTimer();
            invalidatePasswordTimer();
            setFieldLook(page.emailTextField, page.emailTextFieldLeft, page.emailTextFieldRight, true);
            m_registerPressed = false;
        }
    }
}

void VantorLoginUIViews::showPasswordError()
{
    if (isCurrent(m_signInView))
    {
        SSignInView& page = *m_signInView;
        setShown(page.passwordErrorButton, true);
        m_isPasswordError = true;
        if (!m_signInPressed)
        {
            page.setPasswordErrorText(passwordHelp());
            return;
        }
        page.setPasswordErrorText(wrongPassword());
        page.setPasswordErrorVisible(true);
        setFieldLook(page.passwordTextField, page.passwordTextFieldleftbox, page.passwordTextFieldrightbox, true);
        m_signInPressed = false;
    }
    else if (isCurrent(m_registerView2))
    {
        SRegisterView2& page = *m_registerView2;
        setShown(page.passwordErrorButton, true);
        setShown(page.passwordTooltipButton, false);
        if (!m_registerPressed)
        {
            page.setPasswordErrorText(passwordHelp());
            return;
        }
        setFieldLook(page.passwordTextField, page.passwordTextFieldLeft, page.passwordTextFieldRight, true);
        m_registerPressed = false;
    }
}

void VantorLoginUIViews::showInvalidDayError()
{
    if (m_registerView1 == nullptr)
        return;
    for (uikit::TextField* field : {m_registerView1->dayTextField, m_registerView1->monthTextField})
        if (field != nullptr)
            field->SetBackground(SUtils::identityImage("milkshake_datemonthyear_button_error"));
    setShown(m_registerView1->dateErrorLabel, true);
}

void VantorLoginUIViews::showPasswordErrorIconAndMessage(bool show)
{
    if (!show)
        return;
    if (isCurrent(m_signInView))
    {
        setShown(m_signInView->passwordErrorButton, true);
        m_signInView->setPasswordErrorText(wrongPassword());
        m_signInView->setPasswordErrorVisible(true);
        if (m_signInView->passwordTextField != nullptr)
            m_signInView->passwordTextField->SetBackground(SUtils::identityImage("milkshake_textbox_error"));
    }
    else if (isCurrent(m_registerView2))
    {
        setShown(m_registerView2->passwordErrorButton, true);
        setShown(m_registerView2->passwordTooltipButton, false);
        m_registerView2->setPasswordErrorText(passwordHelp());
        m_registerView2->setPasswordErrorVisible(true);
        if (m_registerView2->passwordTextField != nullptr)
            m_registerView2->passwordTextField->SetBackground(SUtils::identityImage("milkshake_textbox_error"));
    }
}

void VantorLoginUIViews::clearEmailTextFieldErrors()
{
    if (isCurrent(m_signInView))
    {
        m_signInPressed = m_forgotPasswordPressed = m_registerPressed = m_isEmailError = false;
        setShown(m_signInView->emailErrorButton, false);
        m_signInView->setEmailErrorVisible(false);
        setFieldLook(m_signInView->emailTextField, m_signInView->emailTextFieldleftbox,
                     m_signInView->emailTextFieldrightbox, false);
    }
    else if (isCurrent(m_forgotPasswordView))
    {
        m_signInPressed = m_forgotPasswordPressed = m_registerPressed = false;
        setShown(m_forgotPasswordView->emailErrorButton, false);
        m_forgotPasswordView->setEmailErrorVisible(false);
        setFieldLook(m_forgotPasswordView->emailTextField, m_forgotPasswordView->emailTextFieldLeft,
                     m_forgotPasswordView->emailTextFieldRight, false);
    }
    else if (isCurrent(m_registerView2))
    {
        m_signInPressed = m_forgotPasswordPressed = m_registerPressed = false;
        setShown(m_registerView2->emailErrorButton, false);
        m_registerView2->setEmailErrorVisible(false);
        setFieldLook(m_registerView2->emailTextField, m_registerView2->emailTextFieldLeft,
                     m_registerView2->emailTextFieldRight, false);
    }
}

void VantorLoginUIViews::clearPasswordTextFieldErrors()
{
    if (isCurrent(m_signInView))
    {
        m_signInPressed = m_isPasswordError = false;
        setShown(m_signInView->passwordErrorButton, false);
        m_signInView->setPasswordErrorVisible(false);
        setFieldLook(m_signInView->passwordTextField, m_signInView->passwordTextFieldleftbox,
                     m_signInView->passwordTextFieldrightbox, false);
    }
    else if (isCurrent(m_registerView2))
    {
        m_registerPressed = false;
        setShown(m_registerView2->passwordErrorButton, false);
        setShown(m_registerView2->passwordTooltipButton, true);
        m_registerView2->setPasswordErrorVisible(false);
        setFieldLook(m_registerView2->passwordTextField, m_registerView2->passwordTextFieldLeft,
                     m_registerView2->passwordTextFieldRight, false);
    }
}

// Moving the page for the keyboard.

void VantorLoginUIViews::startAnimateSignInView()
{
    LoginPage* page = nullptr;
    if (isCurrent(m_signInView))
        page = m_signInView.get();
    else if (isCurrent(m_forgotPasswordView))
        page = m_forgotPasswordView.get();
    else if (isCurrent(m_registerView2))
        page = m_registerView2.get();
    if (page == nullptr)
        return;
    if (page->IsHidden())
        resignAllFirstResponders();
    animateTextField(true);
}

void VantorLoginUIViews::endAnimateSignInView()
{
    if (isCurrent(m_signInView) || isCurrent(m_forgotPasswordView) || isCurrent(m_registerView2))
        animateTextField(false);
}

void VantorLoginUIViews::animateTextField(bool up)
{
    uikit::View* page = m_vantorView;
    if (page == nullptr)
        return;
    uikit::Animate("anim", 0.3, [page, up]() {
        uikit::Rect frame = page->GetFrame();
        frame.y += up ? -50.0 : 50.0;
        page->SetFrame(frame);
    });
}

}

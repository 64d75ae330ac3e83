#pragma once
// The login views' controller: puts one login page at a time over the game on
// a dimming background, wires each page's controls to its actions, checks
// what the player types before reporting it to the login side (empty fields,
// short passwords, delayed e-mail and password checks 2 seconds after the last
// change), shows the login side's errors on the pages, moves the page up while
// a field is edited, and reports every action, and the back key while a page is up, through the
// listener. Main thread.
//
// The typed password is kept only while the login views are open (to refill a
// rebuilt page); it is wiped when they close and never logged, and no e-mail
// address is written to the log.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/identity/VantorLoginUIImplWrapper.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/View.h"

namespace uikit {
class TextField;
}

namespace svc {

class LoginPage;
class SForgotPasswordView;
class SProgressView;
class SRegisterView1;
class SRegisterView2;
class SSignInView;

class VantorLoginUIViews : public VantorLoginUIImplWrapper
{
public:
    VantorLoginUIViews();
    ~VantorLoginUIViews() override;

    void init() override;
    void setVantorViewEventListener(VantorViewEventListener* listener) override { m_listener = listener; }
    void hideView() override;
    void showSignInView() override;
    void showRegisterView1() override;
    void showRegisterView2() override;
    void showRegisterAccountSuccessView() override;
    void showRegistrationFailureView() override;
    void showForgotPasswordView() override;
    void showPasswordResetSuccessView() override;
    void showProgressView() override;
    void showNetworkFailureView() override;
    void showAccountNotVerifiedView() override;
    void showTutorialView(int32_t view) override;
    void showEmailError(int32_t code) override;
    void showInvalidDayError() override;
    void showPasswordError() override;
    // On the main run loop's clock, which the views' own checks and animations keep.
    void runAfter(double seconds, std::function<void()> step) override;
    void hideProgressView();
    void showPasswordErrorIconAndMessage(bool show);

    // What the player sees, for the presenter and the tests.
    uikit::View* vantorView() const { return m_vantorView; }
    uikit::View& background() { return m_background; }
    SSignInView* signInView() const { return m_signInView.get(); }
    SRegisterView1* registerView1() const { return m_registerView1.get(); }
    SRegisterView2* registerView2() const { return m_registerView2.get(); }
    SForgotPasswordView* forgotPasswordView() const { return m_forgotPasswordView.get(); }
    const std::string& storedPassword() const { return m_viewPassword; }

private:
    // Page building and showing.
    void showVantorView(LoginPage* page);
    void resignAllFirstResponders();
    void retire(std::unique_ptr<LoginPage> page);
    template <typename Page>
    bool isCurrent(const std::unique_ptr<Page>& page) const
    {
        return page != nullptr && m_vantorView == page.get();
    }

    // Buttons and links.
    void report(int32_t action);
    void topLeftButtonAction();

    // Requests and checks.
    void signInAction();
    void registerAction();
    void genderSelected(bool female);
    void continueAction();
    void registerViewdob();
    void requestNewPasswordAction();
    void checkEmailValidity(uikit::TextField& field);
    void checkPasswordValidity(uikit::TextField& field);
    void isEmailValid();
    void isPasswordValid();
    void invalidateEmailTimer() { m_emailTimer.reset(); }
    void invalidatePasswordTimer() { m_passwordTimer.reset(); }
    void clearEmailTextFieldErrors();
    void clearPasswordTextFieldErrors();
    void startAnimateSignInView();
    void endAnimateSignInView();
    void animateTextField(bool up);
    void wireField(uikit::TextField* field, bool email);
    void wipePassword();
    void wipePasswordIfClosed();

    VantorViewEventListener* m_listener = nullptr;
    std::unique_ptr<SSignInView> m_signInView;
    std::unique_ptr<SRegisterView1> m_registerView1;
    std::unique_ptr<SRegisterView2> m_registerView2;
    std::unique_ptr<SForgotPasswordView> m_forgotPasswordView;
    std::unique_ptr<SProgressView> m_progressView;
    std::unique_ptr<LoginPage> m_otherPage;
    // Replaced pages wait here until the next turn: one of their controls may be running.
    std::vector<std::unique_ptr<LoginPage>> m_retired;
    std::string m_viewAddress;
    std::string m_viewPassword;
    std::string m_forgotPasswordAddress;
    bool m_signInPressed = false;
    bool m_forgotPasswordPressed = false;
    bool m_registerPressed = false;
    bool m_isEmailError = false;
    bool m_isPasswordError = false;
    bool m_isGenderFemaleSelected = false;
    int64_t m_selectedDay = 0;
    int64_t m_selectedMonth = 0;
    int64_t m_selectedYear = 0;
    // A pending check is a token its timer task compares; resetting it cancels the check.
    std::shared_ptr<int> m_emailTimer;
    std::shared_ptr<int> m_passwordTimer;
    std::optional<std::string> m_errorText;
    uikit::View* m_vantorView = nullptr;
    uikit::View m_background;
    // Active while a page is up.
    uikit::BackKeyResponder m_backKey;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}

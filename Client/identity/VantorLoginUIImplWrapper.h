#pragma once
// The login views' controller as the login UI provider drives it. The
// platform's views implement it; a factory installed by the views' library
// makes one per provider. Without a factory no views are shown.

#include <cstdint>
#include <functional>
#include <memory>

namespace svc {

class VantorViewEventListener;

class VantorLoginUIImplWrapper
{
public:
    virtual ~VantorLoginUIImplWrapper() = default;

    virtual void init() = 0;
    // Null detaches the listener.
    virtual void setVantorViewEventListener(VantorViewEventListener* listener) = 0;
    virtual void hideView() = 0;
    virtual void showSignInView() = 0;
    virtual void showRegisterView1() = 0;
    virtual void showRegisterView2() = 0;
    virtual void showRegisterAccountSuccessView() = 0;
    virtual void showRegistrationFailureView() = 0;
    virtual void showForgotPasswordView() = 0;
    virtual void showPasswordResetSuccessView() = 0;
    virtual void showProgressView() = 0;
    virtual void showNetworkFailureView() = 0;
    virtual void showAccountNotVerifiedView() = 0;
    // 9, 10 or 11.
    virtual void showTutorialView(int32_t view) = 0;
    // 2 already registered, 3 not found, other codes not a valid address.
    virtual void showEmailError(int32_t code) = 0;
    virtual void showInvalidDayError() = 0;
    virtual void showPasswordError() = 0;
    // Runs the step on the main thread once the seconds have passed on the views' clock (the
    // clock their own animations and checks keep); views without one never run it.
    virtual void runAfter(double seconds, std::function<void()> step)
    {
        (void)seconds;
        (void)step;
    }
};

using LoginViewsFactory = std::function<std::unique_ptr<VantorLoginUIImplWrapper>()>;
// Replaces the process-wide factory; an empty one shows no views. Main thread.
void setLoginViewsFactory(const LoginViewsFactory& factory);
// A new controller from the factory; null without one.
std::unique_ptr<VantorLoginUIImplWrapper> makeLoginViews();

}

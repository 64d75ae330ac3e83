#pragma once
// The platform side of the login UI: turns the state machine's view ids,
// field ids and error codes into calls on the login views' controller, and
// makes the state machine the views' listener for its lifetime.
//
// View ids: 0 sign-in, 2 and 3 the registration pages, 5 done, 6 refused,
// 7 forgotten password, 8 reset sent, 9-11 help, 12 progress, 13 no network
// (shown over the current view), 14 not verified; others show nothing. Field
// ids: 15, 16, 18 e-mail fields, 12 and 13 day and month, 17 and 19 password
// fields; others mark nothing.

#include <cstdint>
#include <functional>
#include <memory>

namespace svc {

class VantorViewEventListener;
class VantorLoginUIImplWrapper;

class LoginUIProvider
{
public:
    explicit LoginUIProvider(VantorViewEventListener* listener);
    virtual ~LoginUIProvider();
    LoginUIProvider(const LoginUIProvider&) = delete;
    LoginUIProvider& operator=(const LoginUIProvider&) = delete;

    virtual void showView(int32_t view);
    virtual void updateView(int32_t view);
    virtual void hide();
    virtual void showError(int32_t field, int32_t code);
    // The views keep their own validity state.
    virtual void setEmailValid(bool valid);
    virtual void setPasswordValid(bool valid);
    // The step runs on the main thread after the seconds, on the views' clock; never without views.
    virtual void runAfter(double seconds, std::function<void()> step);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}

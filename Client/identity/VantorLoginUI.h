#pragma once
// The state machine of the sign-in and registration views. The views report
// every input through the listener operations; the state machine picks the
// next view, marks fields with errors, runs logins, registrations, password
// resets and e-mail checks on worker threads, and hands the tokens of a
// successful login to its owner. Each shown view with a label is reported as
// the analytics event "IDEvent".
//
// Main thread only: workers post their results back to it, and results that
// arrive after the state machine was destroyed are dropped.
//
// Views: 0 sign-in, 1 registration (shown as 2), 2 birth date, 3 e-mail,
// password and gender, 5 registered, 6 refused, 7 forgotten password, 8 reset
// sent, 9-11 help, 12 progress, 13 no network, 14 not verified.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Client/identity/VantorViewEventListener.h"

namespace svc {

class IdentityLevel2;
class LoginUIProvider;
class Tokens;

class VantorLoginUI : public VantorViewEventListener
{
public:
    // Receives the tokens and with them their ownership.
    using LoggedIn = std::function<void(Tokens*)>;
    using Closed = std::function<void()>;

    // Makes the platform side for the state machine; empty for the plain provider.
    using ProviderFactory = std::function<std::unique_ptr<LoginUIProvider>(VantorViewEventListener* listener)>;

    // Shows nothing yet: the owner calls setView.
    VantorLoginUI(IdentityLevel2* identity, const LoggedIn& onLoggedIn, const Closed& onClosed, int32_t initialView,
                  const ProviderFactory& makeProvider = ProviderFactory());
    ~VantorLoginUI() override;
    VantorLoginUI(const VantorLoginUI&) = delete;
    VantorLoginUI& operator=(const VantorLoginUI&) = delete;

    void setView(int32_t view);

    void handleAction(int32_t action) override;
    void handleLogin(const std::string& email, const std::string& password) override;
    void setBirthDay(int32_t day, int32_t month, int32_t year) override;
    void handleRegister(const std::string& email, const std::string& password, int32_t day, int32_t month,
                        int32_t year, const std::string& gender) override;
    void handleRequestNewPassword(const std::string& email) override;
    void isPasswordMatchSpecification(const std::string& password) override;
    void isEmailMatchSpecification(const std::string& email) override;
    void cancel() override;
    void showView(int32_t view) override;
    // Closes without a login; on the registration-done view it finishes as its OK does.
    void hideView() override;
    void handleBack() override;

    int32_t getView() const { return m_view; }
    int32_t getReturnView() const { return m_returnView; }

    // Closed by a birth date under 13 or a registration refused 451, for the
    // rest of the process.
    static bool isAgeGateOpen();
    // For tests of a fresh process.
    static void reopenAgeGate();

    static bool isDateValid(int32_t day, int32_t month, int32_t year);
    // On the local date (the wall clock in the process's time zone); false on
    // the 13th birthday.
    static bool isYoungerThan13(int32_t day, int32_t month, int32_t year);

    // The progress view waits this long for a login, registration or reset; then the request
    // counts as one that found no connection and its late answer is dropped.
    static constexpr double RequestWait = 10.0;

private:
    void success();
    void onNetworkError();
    void onRegisterFailure();
    void onLoginFailure();
    // The request's status kept, then its failure shown.
    void failRegister(int32_t status);
    void failLogin(int32_t status);
    void onEmailChecked(int32_t result);
    void onPasswordChecked(int32_t result);
    void onLeftButton(int32_t view);
    void onRightButton(int32_t view);
    void logViewShown(int32_t view);
    void logIdentityEvent(const std::string& type, const std::string& message);
    void keepTokens(Tokens* tokens);
    void showUnknownResetAddress();
    // Starts the wait of a request shown by the progress view; its number goes with the answer.
    uint64_t awaitAnswer(const std::function<void(VantorLoginUI&)>& giveUp);
    // True once for the answer of the request still awaited; false for a later or given-up one.
    bool takeAnswer(uint64_t request);
    // Runs the step on the main thread unless this object is gone by then.
    void post(const std::function<void()>& step);
    // Posts for the state machine from a worker.
    static void postTo(const std::shared_ptr<VantorLoginUI*>& self, const std::function<void(VantorLoginUI&)>& step);
    // Posts the step of a worker's answer to the request: it runs only if that answer is still awaited.
    static void answerTo(const std::shared_ptr<VantorLoginUI*>& self, uint64_t request,
                         const std::function<void(VantorLoginUI&)>& step);

    LoggedIn m_onLoggedIn;
    Closed m_onClosed;
    std::unique_ptr<LoginUIProvider> m_provider;
    IdentityLevel2* m_identity;
    int32_t m_returnView;
    int32_t m_view;
    Tokens* m_tokens;
    int32_t m_registerStatus;
    int32_t m_loginStatus;
    uint64_t m_requests = 0;
    // The request whose answer the progress view waits for; 0 for none.
    uint64_t m_awaited = 0;
    // Points at this object until it is destroyed; workers hold a copy.
    std::shared_ptr<VantorLoginUI*> m_self;
};

}

/*
 * Each call becomes a short string in a vector, so a test can check both what was called and in
 * which order. The view and provider recorders append to a vector held by shared pointer, so the
 * log can still be read after they are gone. The views swallow the call, while the provider hands
 * showView, hide and showError on to its base class. The analytics recorder keeps its own vector
 * and listens for as long as it lives.
 */
#pragma once
// Records what the login UI does: the controller calls the views receive, the
// provider calls the state machine makes (with field ids and codes), and the
// analytics events. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/LoginUIProvider.h"
#include "Client/identity/VantorLoginUIImplWrapper.h"
#include "Quillon/source/lang/Analytics.h"

namespace identitytest {

using Calls = std::vector<std::string>;

class RecordingViews : public svc::VantorLoginUIImplWrapper
{
public:
    explicit RecordingViews(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}

    void init() override { note("init"); }
    void setVantorViewEventListener(svc::VantorViewEventListener* listener) override
    {
        // The pointer is not kept, so a recording view cannot send events back; a test has to call
        // the controller itself.
        note(listener != nullptr ? "listener" : "no listener");
    }
    void hideView() override { note("hideView"); }
    void showSignInView() override { note("showSignInView"); }
    void showRegisterView1() override { note("showRegisterView1"); }
    void showRegisterView2() override { note("showRegisterView2"); }
    void showRegisterAccountSuccessView() override { note("showRegisterAccountSuccessView"); }
    void showRegistrationFailureView() override { note("showRegistrationFailureView"); }
    void showForgotPasswordView() override { note("showForgotPasswordView"); }
    void showPasswordResetSuccessView() override { note("showPasswordResetSuccessView"); }
    void showProgressView() override { note("showProgressView"); }
    void showNetworkFailureView() override { note("showNetworkFailureView"); }
    void showAccountNotVerifiedView() override { note("showAccountNotVerifiedView"); }
    void showTutorialView(int32_t view) override { note("showTutorialView " + std::to_string(view)); }
    void showEmailError(int32_t code) override { note("showEmailError " + std::to_string(code)); }
    void showInvalidDayError() override { note("showInvalidDayError"); }
    void showPasswordError() override { note("showPasswordError"); }

private:
    void note(const std::string& call) { m_calls->push_back(call); }

    std::shared_ptr<Calls> m_calls;
};

// Installs recording views for every provider made while it lives.
class RecordingViewsFactory
{
public:
    RecordingViewsFactory() : calls(std::make_shared<Calls>())
    {
        // The lambda holds this copy instead of the factory object, so views that outlive the
        // factory still write to a living vector.
        std::shared_ptr<Calls> shared = calls;
        // Views made one after another share one log, in the order of their calls.
        svc::setLoginViewsFactory([shared]() { return std::make_unique<RecordingViews>(shared); });
    }
    // Puts back an empty factory, not the one set before, so keep just one of these alive at a
    // time.
    ~RecordingViewsFactory() { svc::setLoginViewsFactory(svc::LoginViewsFactory()); }

    std::shared_ptr<Calls> calls;
};

// The provider side: "showView 3", "hide", "showError 16 2", "emailValid 1".
class RecordingProvider : public svc::LoginUIProvider
{
public:
    RecordingProvider(svc::VantorViewEventListener* listener, std::shared_ptr<Calls> calls)
        : LoginUIProvider(listener), m_calls(std::move(calls))
    {
    }

    void showView(int32_t view) override
    {
        // Noted before the base call, so that calls it causes on the views appear later in a
        // shared log.
        note("showView " + std::to_string(view));
        LoginUIProvider::showView(view);
    }
    void hide() override
    {
        note("hide");
        LoginUIProvider::hide();
    }
    void showError(int32_t field, int32_t code) override
    {
        note("showError " + std::to_string(field) + " " + std::to_string(code));
        LoginUIProvider::showError(field, code);
    }
    // Unlike showView, this stops here: the base class does not hear of it.
    void setEmailValid(bool valid) override { note(std::string("emailValid ") + (valid ? "1" : "0")); }
    void setPasswordValid(bool valid) override { note(std::string("passwordValid ") + (valid ? "1" : "0")); }
    // Kept for the test to run when it chooses: the views' clock is the test's.
    void runAfter(double seconds, std::function<void()> step) override
    {
        // The cast cuts the fraction off, so 2.5 seconds is noted as "runAfter 2".
        note("runAfter " + std::to_string(static_cast<int>(seconds)));
        waits.push_back(std::move(step));
    }
    // Static, so steps outlive the provider that queued them and stay for the next test until
    // cleared. Run a step while the objects it refers to still exist.
    static inline std::vector<std::function<void()>> waits;

private:
    void note(const std::string& call) { m_calls->push_back(call); }

    std::shared_ptr<Calls> m_calls;
};

// "IDEvent ShowView SignIn", "Identity: Hide view".
class AnalyticsRecorder : public lang::analytics::Listener
{
public:
    AnalyticsRecorder() { lang::analytics::addListener(this); }
    ~AnalyticsRecorder() override { lang::analytics::removeListener(this); }

    void onEvent(const lang::analytics::Event& event) override
    {
        std::string text = event.name;
        // Type is added before Message whatever order the event holds them in, and an absent key
        // adds nothing, not even a space.
        for (const char* key : {"Type", "Message"})
        {
            const auto found = event.parameters.find(key);
            if (found != event.parameters.end())
                text += " " + found->second;
        }
        events.push_back(text);
    }

    Calls events;
};

}

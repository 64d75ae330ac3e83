#pragma once
// The account identity the game holds, against the cloud fake and a scripted
// social service, with the login views recorded and the identity's events
// counted on the pumping thread.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Client/identity/IdentityImpl.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/identity/Tests/LoginViewsRecorder.h"
#include "Client/identity/VantorLoginUI.h"
#include "Quillon/source/lang/Event.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"

namespace identitytest {

// Keeps the log levels the session login hands on instead of starting the
// process's server logger.
class TestIdentityImpl : public svc::identity::IdentityImpl
{
public:
    using IdentityImpl::IdentityImpl;

    std::vector<std::string> logLevels()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logLevels;
    }

protected:
    void applyServerLogLevel(const std::string& levelName) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logLevels.push_back(levelName);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_logLevels;
};

// What a login reported, with the thread it arrived on.
struct LoginOutcome
{
    int successes = 0;
    int failures = 0;
    int code = 0;
    std::string message;
    std::thread::id thread;

    bool done() const { return successes + failures > 0; }
};

class LoginFixture : public IdentityFixture
{
protected:
    const std::string kSession = testsupport::FakeLoginService::SessionPath;

    LoginFixture()
    {
        svc::VantorLoginUI::reopenAgeGate();
        m_links.push_back(lang::event::listen(svc::identity::loggedIn, [this]() { ++loggedInEvents; }));
        m_links.push_back(lang::event::listen(svc::identity::loggedOut, [this]() { ++loggedOutEvents; }));
        m_links.push_back(
            lang::event::listen(svc::identity::loginFailed, [this](int status) { failedEvents.push_back(status); }));
    }

    ~LoginFixture() override { svc::VantorLoginUI::reopenAgeGate(); }

    lang::Ptr<TestIdentityImpl> makeIdentity()
    {
        if (device == nullptr)
            device = makeDevice();
        return new TestIdentityImpl(device.get(), &social);
    }

    svc::identity::IdentityImpl::Success succeeded(LoginOutcome& outcome)
    {
        return [&outcome]() {
            ++outcome.successes;
            outcome.thread = std::this_thread::get_id();
        };
    }

    svc::identity::IdentityImpl::Failure failed(LoginOutcome& outcome)
    {
        return [&outcome](int32_t code, const std::string& message) {
            ++outcome.failures;
            outcome.code = code;
            outcome.message = message;
            outcome.thread = std::this_thread::get_id();
        };
    }

    // Pumps until the outcome arrives, then a little longer for any second report.
    bool settle(const LoginOutcome& outcome)
    {
        const bool done = pumpUntil([&outcome]() { return outcome.done(); });
        pumpFor(0.4);
        drainEvents();
        return done;
    }

    testsupport::ScriptedSocial social;
    RecordingViewsFactory views;
    int loggedInEvents = 0;
    int loggedOutEvents = 0;
    std::vector<int> failedEvents;

private:
    std::vector<lang::Ptr<lang::event::Link>> m_links;
};

}

/*
 * Lets a test play the network by setting plain fields (account, result, error, loginError) and
 * reading back calls, lastParams and lastRequest. Login and logout take effect synchronously and
 * post notifications, so views that observe them react as they would to a network. A request is
 * answered from the fields as they stand when its handler runs, which in Hold mode is the moment
 * of releaseHeld(). registerAs() puts one prepared instance behind a class name, after which the
 * service manager can create it.
 */
#pragma once
// A network service whose answers the test decides: at once, held until the
// test releases them, or never; it records what it is asked.

#include <memory>
#include <string>
#include <vector>

#include "Client/social/BaseSocialService.h"
#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"

namespace socialtest {

class ScriptedService : public svc::BaseSocialService
{
public:
    enum Mode
    {
        AnswerAtOnce,
        // Queues the handler; a test that does not call releaseHeld() leaves the request
        // unanswered.
        Hold,
    };

    explicit ScriptedService(const std::string& name, Mode mode = AnswerAtOnce) : m_name(name), m_mode(mode) {}

    std::string serviceName() const override { return m_name; }
    std::string displayName() const override { return m_name; }
    std::string preferredAccount() const override { return account; }
    void setPreferredAccount(const std::string& value) override { account = value; }
    std::optional<std::vector<std::string>> cachedAccounts() const override { return std::nullopt; }
    std::optional<uikit::Color> brandColor() const override { return std::nullopt; }
    void loginWithParams(const Parameters& params, LoginHandler handler) override
    {
        calls.push_back("login");
        lastParams = params;
        // A failing login changes no state and posts nothing. On success the notification goes out
        // before the handler runs, so observers are up to date by then.
        if (!loginError)
            becomeLoggedIn();
        if (handler)
            handler(loginError ? "" : account, loginError);
    }
    void logout() override
    {
        // Recorded even when already logged out, while the notification is posted just for a real
        // change.
        calls.push_back("logout");
        if (!loggedIn)
            return;
        // Cleared before posting, so an observer that asks isLoggedIn() sees the new state.
        loggedIn = false;
        svc::postSocialServiceNotification(svc::kSocialServiceDidLogoutNotification, this);
    }
    // Logs in as a login of the network would: the flag, then the notification.
    void becomeLoggedIn()
    {
        loggedIn = true;
        svc::postSocialServiceNotification(svc::kSocialServiceLoggedInNotification, this);
    }
    void unregister() override { calls.push_back("unregister"); }
    bool isLoggedIn() const override { return loggedIn; }
    bool supportMultipleAccounts() const override { return false; }
    bool isAccountAvailable() const override { return true; }
    void accessAccountWithCompletionHandler(AccountsHandler) override {}
    void startRequest(const std::shared_ptr<svc::SocialServiceRequest>& request,
                      svc::SocialServiceRequestHandler handler) override
    {
        calls.push_back(std::string("request ") + request->className());
        lastRequest = request;
        if (m_mode == Hold)
        {
            // A null handler is queued as well; releaseHeld() skips it.
            held.push_back(handler);
            return;
        }
        if (handler)
            handler(answer());
    }
    bool onOpenUrl(const std::string& url, svc::Social::AppLinkData*, const std::string&) override
    {
        calls.push_back("openUrl " + url);
        return takesUrls;
    }
    void onActivate(bool active) override { calls.push_back(active ? "active" : "inactive"); }

    // The answer every request gets: the result and the error set here.
    svc::SocialServiceResponsePtr answer() const
    {
        auto response = std::make_shared<svc::SocialServiceResponse>();
        response->serviceName = m_name;
        // Shared, not copied: responses built while the same result is set point to one object.
        response->result = result;
        response->error = error;
        return response;
    }
    void releaseHeld()
    {
        std::vector<svc::SocialServiceRequestHandler> handlers;
        // Emptying held first means that a handler which starts another request adds to a fresh
        // queue and does not disturb the loop; that request waits for the next release.
        handlers.swap(held);
        for (const auto& handler : handlers)
            if (handler)
                handler(answer());
    }

    // Registers a class of the name that makes this service.
    static void registerAs(const std::string& className, const std::shared_ptr<ScriptedService>& service)
    {
        svc::SocialServiceClass serviceClass;
        serviceClass.className = className;
        serviceClass.isAvailable = []() { return true; };
        const std::string name = service->serviceName();
        serviceClass.serviceName = [name]() { return name; };
        // Hands out the same instance on each call, so the test's pointer and the manager's
        // service share their state. The capture also keeps the service alive as long as the
        // registered class is.
        serviceClass.create = [service]() -> std::shared_ptr<svc::BaseSocialService> { return service; };
        svc::registerSocialServiceClass(serviceClass);
    }

    std::vector<std::string> calls;
    Parameters lastParams;
    std::shared_ptr<svc::SocialServiceRequest> lastRequest;
    std::vector<svc::SocialServiceRequestHandler> held;
    std::shared_ptr<svc::SocialResult> result;
    std::optional<svc::SocialError> error;
    std::optional<svc::SocialError> loginError;
    std::string account = "acct";
    bool loggedIn = false;
    bool takesUrls = false;

private:
    std::string m_name;
    Mode m_mode;
};

}

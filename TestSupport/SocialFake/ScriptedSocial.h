#pragma once
// A social network service whose answers a test scripts: logged-in state per
// network, the login answer, the profile and the friends answers. Logins,
// profiles and friends are answered on a thread of the fake's own, as a
// platform service would; everything it is asked is recorded. Install it with
// svc::setSocialDirector for code that uses the process-wide service.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Client/social/Social.h"

namespace testsupport {

class ScriptedSocial : public svc::Social
{
public:
    ScriptedSocial();
    // Answers still queued are delivered first.
    ~ScriptedSocial() override;

    void setLoggedIn(Service service, bool loggedIn);
    // What a login of the network answers; a successful one logs it in.
    void setLoginAnswer(Service service, bool success, const std::string& account);
    void setUserProfile(Service service, const GetUserProfileResponse& response);
    void setFriends(Service service, const GetFriendsResponse& response);
    // Whether onOpenUrl takes URLs, and the link data it then gives.
    void setOpenUrlAnswer(bool handled, const AppLinkData& linkData);

    // What was asked, in order: "configure", "login Facebook", "openUrl <url> <source>", ...
    std::vector<std::string> calls();
    // Waits until every answer queued so far has been delivered.
    void waitForAnswers();

    void configure(const std::vector<Service>& services) override;
    void login(Service service, const LoginCallback& callback) override;
    void logout(Service service) override;
    bool isLoggedIn(Service service) override;
    void unregister(Service service) override;
    void getUserProfile(Service service, const GetUserProfileCallback& callback) override;
    void getFriends(const GetFriendsRequest& request, Service service, const GetFriendsCallback& callback) override;
    bool onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string& sourceApplication) override;

private:
    void note(const std::string& call);
    void deliver(std::function<void()> answer);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Service, bool> m_loggedIn;
    std::map<Service, std::pair<bool, std::string>> m_loginAnswers;
    std::map<Service, GetUserProfileResponse> m_profiles;
    std::map<Service, GetFriendsResponse> m_friends;
    bool m_openUrlHandled = false;
    AppLinkData m_linkData;
    std::vector<std::string> m_calls;
    std::deque<std::function<void()>> m_answers;
    bool m_delivering = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}

/*
 * Requests reach this fake on the caller's thread, which records each as a line of text and picks
 * the answer at once from the maps the test filled. Answers for login, profile and friends are
 * wrapped as closures and queued by deliver(); the thread running run() takes them out one at a
 * time and calls them, so callbacks arrive in the order of the requests. One mutex guards the
 * script, the record and the queue, and one condition variable signals both new work and finished
 * work. A test sets the script before the request it is meant for, then calls waitForAnswers()
 * before checking results.
 */
#include "TestSupport/SocialFake/ScriptedSocial.h"

namespace testsupport {

namespace {

// The scripted answer of the network, or a failure of it.
template <class Answer>
Answer scriptedOrFailure(const std::map<svc::Social::Service, Answer>& answers, svc::Social::Service service)
{
    const auto found = answers.find(service);
    if (found != answers.end())
        return found->second;
    // A network without a script gets an explicit failure that names the network, so its callback
    // still runs.
    Answer failure;
    failure.result = svc::Social::Response::FAILURE;
    failure.service = service;
    return failure;
}

}

// The thread starts using the mutex, the queue and the flags at once. m_thread is the last member
// declared, so all of them are constructed before it.
ScriptedSocial::ScriptedSocial() : m_thread([this]() { run(); }) {}

ScriptedSocial::~ScriptedSocial()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // The flag alone does not end the thread: run() returns only once the queue is empty too.
    // Callbacks may therefore still run during join(), and what they refer to must live until
    // then.
    m_changed.notify_all();
    m_thread.join();
}

void ScriptedSocial::setLoggedIn(Service service, bool loggedIn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loggedIn[service] = loggedIn;
}

void ScriptedSocial::setLoginAnswer(Service service, bool success, const std::string& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginAnswers[service] = {success, account};
}

void ScriptedSocial::setUserProfile(Service service, const GetUserProfileResponse& response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_profiles[service] = response;
}

void ScriptedSocial::setFriends(Service service, const GetFriendsResponse& response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_friends[service] = response;
}

void ScriptedSocial::setOpenUrlAnswer(bool handled, const AppLinkData& linkData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openUrlHandled = handled;
    m_linkData = linkData;
}

std::vector<std::string> ScriptedSocial::calls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Must not be called from a callback: m_delivering stays true until that callback returns, so the
// wait would not end.
void ScriptedSocial::waitForAnswers()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, because run() removes an answer before calling it.
    m_changed.wait(lock, [this]() { return m_answers.empty() && !m_delivering; });
}

void ScriptedSocial::note(const std::string& call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
}

void ScriptedSocial::deliver(std::function<void()> answer)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    m_changed.notify_all();
}

void ScriptedSocial::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true)
    {
        m_changed.wait(lock, [this]() { return m_stopping || !m_answers.empty(); });
        if (m_answers.empty())
            return;
        std::function<void()> answer = std::move(m_answers.front());
        m_answers.pop_front();
        m_delivering = true;
        // The callback runs without the lock, so it may call the fake again, for instance
        // getFriends() from a login's callback; std::mutex cannot be locked twice by one thread.
        lock.unlock();
        answer();
        lock.lock();
        m_delivering = false;
        m_changed.notify_all();
    }
}

void ScriptedSocial::configure(const std::vector<Service>& services)
{
    std::string call = "configure";
    for (Service service : services)
    {
        call += ' ';
        call += getServiceName(service);
    }
    note(call);
}

void ScriptedSocial::login(Service service, const LoginCallback& callback)
{
    // note() locks the mutex itself, so it has to come before the lock below.
    note("login " + getServiceName(service));
    std::pair<bool, std::string> answer(false, "");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_loginAnswers.find(service);
        if (found != m_loginAnswers.end())
            answer = found->second;
        // The network is logged in before the callback is delivered. A failed login leaves an
        // earlier logged-in state as it was.
        if (answer.first)
            m_loggedIn[service] = true;
    }
    // The answer is captured by value, so a later change of the script does not alter one already
    // queued. Without a callback the request is still recorded, but nothing is queued.
    if (callback)
        deliver([callback, answer]() { callback(answer.first, answer.second); });
}

void ScriptedSocial::logout(Service service)
{
    note("logout " + getServiceName(service));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loggedIn[service] = false;
}

bool ScriptedSocial::isLoggedIn(Service service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_loggedIn.find(service);
    return found != m_loggedIn.end() && found->second;
}

void ScriptedSocial::unregister(Service service)
{
    note("unregister " + getServiceName(service));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loggedIn[service] = false;
}

void ScriptedSocial::getUserProfile(Service service, const GetUserProfileCallback& callback)
{
    note("getUserProfile " + getServiceName(service));
    GetUserProfileResponse response;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        response = scriptedOrFailure(m_profiles, service);
    }
    if (callback)
        deliver([callback, response]() { callback(response); });
}

void ScriptedSocial::getFriends(const GetFriendsRequest& request, Service service, const GetFriendsCallback& callback)
{
    // friendsType is recorded as its number, and the pagination text comes last.
    note("getFriends " + getServiceName(service) + " " + std::to_string(request.friendsType) + " " +
         request.pagination);
    GetFriendsResponse response;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        response = scriptedOrFailure(m_friends, service);
    }
    if (callback)
        deliver([callback, response]() { callback(response); });
}

bool ScriptedSocial::onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string& sourceApplication)
{
    note("openUrl " + url + " " + sourceApplication);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller's link data is left untouched when the URL is not taken, and a null pointer is
    // accepted.
    if (m_openUrlHandled && appLinkData != nullptr)
        *appLinkData = m_linkData;
    return m_openUrlHandled;
}

}

#include "TestSupport/CloudFake/FakeMatchmakingService.h"

#include <algorithm>
#include <chrono>

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakeMatchmakingService::AttributesPath = "/matchmaking/1.0/attributes";
const char* const FakeMatchmakingService::LobbiesPath = "/matchmaking/1.0/lobby";

namespace {

const LoopbackReply Unauthorized = LoopbackReply::json(401, "{}");

}

FakeMatchmakingService::FakeMatchmakingService(CloudFake& fake, FakeFlowRouter& router) : m_fake(fake), m_router(router)
{
    fake.route("GET", AttributesPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return Unauthorized;
        return LoopbackReply::json(200, "{\"attributes\":" + attributesOf(account) + "}");
    });
    fake.route("POST", AttributesPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return Unauthorized;
        util::JSON body;
        try
        {
            body.parse(request.body);
            setAttributes(account, body["attributes"].toString(false));
        }
        catch (const std::exception&)
        {
            return LoopbackReply::json(400, "{}");
        }
        return LoopbackReply::json(200, "{}");
    });
    fake.route("GET", LobbiesPath, [this](const RecordedRequest& request) {
        if (accountOf(request).empty())
            return Unauthorized;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string rooms;
        for (const std::string& name : m_lobbies)
        {
            rooms += rooms.empty() ? "{\"name\":\"" : ",{\"name\":\"";
            rooms += name + "\"}";
        }
        return LoopbackReply::json(200, "{\"lobbyRooms\":[" + rooms + "]}");
    });
}

FakeMatchmakingService::~FakeMatchmakingService()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
    // Held joins use this object until they answer.
    m_changed.wait(lock, [this]() { return m_heldJoins == 0; });
}

std::string FakeMatchmakingService::matchPath(const std::string& name)
{
    return "/matchmaking/1.0/match/" + name;
}

std::string FakeMatchmakingService::joinPath(const std::string& lobby)
{
    return std::string(LobbiesPath) + "/" + lobby + "/match";
}

std::string FakeMatchmakingService::cancelPath(const std::string& lobby)
{
    return std::string(LobbiesPath) + "/" + lobby + "/cancel";
}

std::string FakeMatchmakingService::accountOf(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

void FakeMatchmakingService::addMatch(const std::string& name)
{
    m_fake.route("POST", matchPath(name), [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return Unauthorized;
        util::JSON body;
        body.parse(request.body);
        const util::JSON& arguments = body["arguments"];
        const int64_t amount = body.getLong("amount");
        std::string ids;
        int64_t found = 0;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_attributes)
        {
            if (entry.first == account || found >= amount)
                continue;
            util::JSON stored;
            stored.parse(entry.second);
            bool meets = stored.isObject() || arguments.isNull();
            if (arguments.isObject())
                for (const auto& argument : arguments.getObject())
                    meets = meets && stored.hasKey(argument.first) &&
                            stored.at(argument.first).toString(false) == argument.second.toString(false);
            if (!meets)
                continue;
            ids += (ids.empty() ? "" : ",") + std::string("{\"id\":\"public-") + entry.first + "\"}";
            ++found;
        }
        return LoopbackReply::json(200, "{\"accounts\":[" + ids + "]}");
    });
}

void FakeMatchmakingService::addLobby(const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lobbies.push_back(name);
    }
    m_fake.route("POST", joinPath(name), [this, name](const RecordedRequest& request) { return join(name, request); });
    m_fake.route("GET", cancelPath(name), [this, name](const RecordedRequest& request) { return cancel(name, request); });
}

std::string FakeMatchmakingService::attributesOf(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_attributes.find(accountId);
    return found == m_attributes.end() ? "null" : found->second;
}

void FakeMatchmakingService::setAttributes(const std::string& accountId, const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_attributes[accountId] = json;
}

size_t FakeMatchmakingService::waiting(const std::string& lobby) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_waiting.find(lobby);
    return found == m_waiting.end() ? 0 : found->second.size();
}

LoopbackReply FakeMatchmakingService::join(const std::string& lobby, const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return Unauthorized;
    int64_t timeout = 0;
    try
    {
        util::JSON body;
        body.parse(request.body);
        timeout = body.getLong("timeout");
    }
    catch (const std::exception&)
    {
        return LoopbackReply::json(400, "{}");
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<Waiter*>& queue = m_waiting[lobby];
    if (!queue.empty())
    {
        Waiter* other = queue.front();
        queue.erase(queue.begin());
        lock.unlock();
        const std::string flowId = m_router.addFlow({"public-" + other->account, "public-" + account});
        const std::string answer = "{\"accounts\":[{\"id\":\"public-" + other->account + "\"},{\"id\":\"public-" +
                                   account + "\"}],\"flow\":{\"flowId\":\"" + flowId + "\"}}";
        lock.lock();
        other->answer = answer;
        other->answered = true;
        m_changed.notify_all();
        return LoopbackReply::json(200, answer);
    }
    Waiter self;
    self.account = account;
    queue.push_back(&self);
    ++m_heldJoins;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::milliseconds(timeout), [&]() { return self.answered || m_stopping; });
    std::vector<Waiter*>& now = m_waiting[lobby];
    now.erase(std::remove(now.begin(), now.end(), &self), now.end());
    --m_heldJoins;
    m_changed.notify_all();
    if (self.canceled)
        return LoopbackReply::json(204, "");
    if (!self.answered)
        return LoopbackReply::json(404, "{\"error\":\"nobody came\"}");
    return LoopbackReply::json(200, self.answer);
}

LoopbackReply FakeMatchmakingService::cancel(const std::string& lobby, const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return Unauthorized;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Waiter* waiter : m_waiting[lobby])
        if (waiter->account == account && !waiter->answered)
        {
            waiter->canceled = true;
            waiter->answered = true;
            m_changed.notify_all();
            return LoopbackReply::json(200, "{}");
        }
    return LoopbackReply::json(404, "{\"error\":\"not waiting\"}");
}

}

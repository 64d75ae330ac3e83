#pragma once
// The matchmaking service of the cloud fake, under "/matchmaking/1.0/",
// authorised by an account's access token (401 otherwise):
// - GET and POST "attributes": the asking account's stored attributes
//   ({"attributes": ...}; POST stores the body's "attributes" as it is);
// - POST "match/<name>" {"arguments", "amount"}: the public ids of the other
//   accounts whose stored attributes hold every argument, up to the amount;
// - GET "lobby": the added lobbies as {"lobbyRooms": [{"name"}...]};
// - POST "lobby/<name>/match" {"timeout"}: held until a second player joins
//   (both then get {"accounts": [...], "flow": {"flowId"}} with a flow the
//   router knows), answered 404 when nobody came in time;
// - GET "lobby/<name>/cancel": a waiting join of the account is answered 204
//   and the cancel 200; 404 when the account waits there for nothing.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeFlowRouter;

class FakeMatchmakingService
{
public:
    static const char* const AttributesPath;
    static const char* const LobbiesPath;

    FakeMatchmakingService(CloudFake& fake, FakeFlowRouter& router);
    ~FakeMatchmakingService();
    FakeMatchmakingService(const FakeMatchmakingService&) = delete;
    FakeMatchmakingService& operator=(const FakeMatchmakingService&) = delete;

    static std::string matchPath(const std::string& name);
    static std::string joinPath(const std::string& lobby);
    static std::string cancelPath(const std::string& lobby);

    void addMatch(const std::string& name);
    void addLobby(const std::string& name);
    // The stored attributes text of an account ("null" when none).
    std::string attributesOf(const std::string& accountId) const;
    void setAttributes(const std::string& accountId, const std::string& json);
    // Joins waiting in the lobby now.
    size_t waiting(const std::string& lobby) const;

private:
    struct Waiter
    {
        std::string account;
        bool answered = false;
        bool canceled = false;
        std::string answer;
    };

    std::string accountOf(const RecordedRequest& request) const;
    LoopbackReply join(const std::string& lobby, const RecordedRequest& request);
    LoopbackReply cancel(const std::string& lobby, const RecordedRequest& request);

    CloudFake& m_fake;
    FakeFlowRouter& m_router;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    int m_heldJoins = 0;
    std::map<std::string, std::string> m_attributes;
    std::vector<std::string> m_lobbies;
    std::map<std::string, std::vector<Waiter*>> m_waiting;
};

}

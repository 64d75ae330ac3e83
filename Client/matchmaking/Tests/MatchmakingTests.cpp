/*
 * Exercises both matchmakers and their text helpers against an in-process fake of the cloud
 * services. The fixture signs in one account, and each test starts calls, then pumps events until
 * the callbacks have recorded their results. Tests that need a join in progress first wait for the
 * fake service to count it as waiting. Queued answers replace the fake's normal ones where a
 * malformed reply is wanted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/flow/Flow.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/matchmaking/MatchmakingText.h"
#include "Client/matchmaking/OfflineMatchmaker.h"
#include "Client/matchmaking/OnlineMatchmaker.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"
#include "TestSupport/CloudFake/FakeMatchmakingService.h"
#include "TestSupport/WaitFor.h"

using identitytest::IdentityFixture;
using identitytest::TestAccountIdentity;
using svc::OfflineMatchmaker;
using svc::OnlineMatchmaker;
using svc::Variant;
using svc::VariantMap;
using testsupport::FakeAnswer;
using testsupport::FakeFlowRouter;
using testsupport::FakeMatchmakingService;

namespace matchmakingtest {

// Keeps its refresh token under a key of its own, so that two accounts can be signed in within one
// test without overwriting each other's token.
class SecondAccount : public TestAccountIdentity
{
public:
    using TestAccountIdentity::TestAccountIdentity;
    std::string refreshTokenKey() override { return "SecondRefreshToken"; }
};

// Records what a join reports. The callback writes through this, so the object must stay in place
// until the call has reported or its matchmaker is gone.
struct JoinResult
{
    bool done = false;
    OnlineMatchmaker::Response response;
    std::vector<std::string> accounts;
    std::string flowId;
    OnlineMatchmaker::JoinCallback callback()
    {
        return [this](const OnlineMatchmaker::Response& r, const std::vector<std::string>& a, const std::string& f) {
            done = true;
            response = r;
            accounts = a;
            flowId = f;
        };
    }
};

// The counterpart for leaving a lobby, with the same lifetime rule as JoinResult.
struct LeaveResult
{
    bool done = false;
    OnlineMatchmaker::Response response;
    OnlineMatchmaker::LeaveCallback callback()
    {
        return [this](const OnlineMatchmaker::Response& r) {
            done = true;
            response = r;
        };
    }
};

}

using matchmakingtest::JoinResult;
using matchmakingtest::LeaveResult;
using matchmakingtest::SecondAccount;

// The service is built on the router, so router has to stay declared before it; members are
// constructed in order of declaration.
class Matchmaking : public IdentityFixture
{
protected:
    Matchmaking() : router(fake), service(fake, router)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        account = makeAccount();
    }

    // The token is put in the registry under the key that SecondAccount returns, and before the
    // account object is created. The two strings have to stay equal.
    lang::Ptr<SecondAccount> makeBob()
    {
        fake.identity().addAccount("bob");
        svc::CloudRegistry().setValue("SecondRefreshToken", fake.identity().refreshTokenOf("bob"));
        lang::Ptr<SecondAccount> bob = new SecondAccount(device.get());
        bob->setProfileName("bob");
        return bob;
    }

    // Reads the newest request to the path. At least one must have arrived, because back() on an
    // empty list is undefined; the tests therefore wait for a result or a waiting join first.
    util::JSON lastBody(const std::string& path)
    {
        util::JSON body;
        body.parse(fake.requestsTo(path).back().body);
        return body;
    }

    FakeFlowRouter router;
    FakeMatchmakingService service;
    lang::Ptr<TestAccountIdentity> account;
};

TEST(MatchmakingText, NamesBecomeOnePathSegment)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ranked-1v1_eu.v2~", "ranked-1v1_eu.v2~"},
        {"a/b", "a%2Fb"},
        {"x?y#z", "x%3Fy%23z"},
        {"100%", "100%25"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"two words", "two%20words"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(svc::matchmakingPathSegment(c.first), c.second) << c.first;
}

TEST(MatchmakingText, StoredValuesComeBackByTheirWrittenForm)
{
    const VariantMap values =
        svc::jsonToMapOfVariant("{\"i\":2.0,\"d\":2.5,\"s\":\"x\",\"b\":true,\"n\":null,\"a\":[1],\"o\":{}}");
    // Of the seven members four survive: null, the array and the object are dropped. The whole
    // number 2.0 comes back as Integer 2, while 2.5 stays a Double.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.at("i").getType(), Variant::Integer);
    EXPECT_EQ(values.at("i").getLong(), 2);
    EXPECT_EQ(values.at("d").getType(), Variant::Double);
    EXPECT_EQ(values.at("d").getDouble(), 2.5);
    EXPECT_EQ(values.at("s").getString(), "x");
    EXPECT_TRUE(values.at("b").getBool());
    // Text whose root is not an object, or that breaks off, yields an empty map and no exception.
    EXPECT_TRUE(svc::jsonToMapOfVariant("[1,2]").empty());
    EXPECT_TRUE(svc::jsonToMapOfVariant("{\"a\":").empty());
}

TEST_F(Matchmaking, NullIdentitiesAreRefused)
{
    EXPECT_EQ(failureOf([]() { OfflineMatchmaker m(nullptr); }).what(), std::string("OfflineMatchmaker: Identity is null."));
    EXPECT_EQ(failureOf([]() { OnlineMatchmaker m(nullptr); }).what(), std::string("OnlineMatchmaker: Identity is null."));
}

TEST_F(Matchmaking, AttributesAreStoredAndReadBack)
{
    OfflineMatchmaker matchmaker(account.get());
    std::vector<OfflineMatchmaker::ResultCode> codes;
    const auto onResult = [&codes](OfflineMatchmaker::ResultCode code) { codes.push_back(code); };

    // Nothing to store counts as Success, and the request count proves that the service was not
    // contacted.
    matchmaker.setAttributes(VariantMap(), onResult);
    ASSERT_TRUE(pumpUntil([&]() { return codes.size() == 1; }));
    EXPECT_EQ(codes[0], OfflineMatchmaker::Success);
    EXPECT_EQ(fake.requestCount(FakeMatchmakingService::AttributesPath), 0u);

    // This map is not empty, so a request does go out, although neither value can be written. Each
    // key is logged and "attributes" is sent as null.
    matchmaker.setAttributes({{"a", Variant()}, {"b", Variant()}}, onResult);
    ASSERT_TRUE(pumpUntil([&]() { return codes.size() == 2; }));
    EXPECT_TRUE(lastBody(FakeMatchmakingService::AttributesPath)["attributes"].isNull());
    EXPECT_TRUE(log.contains("JSON parse error: unsupported property value type for a"));
    EXPECT_TRUE(log.contains("JSON parse error: unsupported property value type for b"));

    // The read is started without waiting for the write, so it finds the new values only because
    // requests keep their call order. Bob's empty attributes must not show up in the answer.
    matchmaker.setAttributes({{"level", Variant(2.0)}, {"ratio", Variant(2.5)}, {"pro", Variant(true)}}, onResult);
    service.setAttributes("bob", "{}");
    VariantMap read;
    matchmaker.getAttributes([&](OfflineMatchmaker::ResultCode code, const VariantMap& values) {
        codes.push_back(code);
        read = values;
    });
    // The four codes are the empty map, the unsupported values, this write and the read, so the
    // read is codes[3].
    ASSERT_TRUE(pumpUntil([&]() { return codes.size() == 4; }));
    EXPECT_EQ(codes[3], OfflineMatchmaker::Success);
    // Written as the double 2.0 and read back as an Integer, since the type follows the stored
    // number.
    EXPECT_EQ(read.at("level").getType(), Variant::Integer);
    EXPECT_EQ(read.at("ratio").getDouble(), 2.5);
    EXPECT_TRUE(read.at("pro").getBool());
}

TEST_F(Matchmaking, MatchesSendTheirArgumentsAndReadTheAccounts)
{
    service.addMatch("duel");
    service.setAttributes("bob", "{\"tier\":3}");
    service.setAttributes("carol", "{\"tier\":4}");
    OfflineMatchmaker matchmaker(account.get());
    std::vector<std::pair<OfflineMatchmaker::ResultCode, std::vector<std::string>>> results;
    const auto onMatch = [&results](OfflineMatchmaker::ResultCode code, const std::vector<std::string>& ids) {
        results.emplace_back(code, ids);
    };
    const std::string path = FakeMatchmakingService::matchPath("duel");

    // Only bob has tier 3, so carol with tier 4 must be missing from the result. No amount is
    // given, which sends the default of 20.
    matchmaker.matchUsers("duel", {{"tier", Variant(int64_t(3))}}, onMatch);
    ASSERT_TRUE(pumpUntil([&]() { return results.size() == 1; }));
    EXPECT_EQ(results[0].first, OfflineMatchmaker::Success);
    EXPECT_EQ(results[0].second, std::vector<std::string>{"public-bob"});
    EXPECT_EQ(lastBody(path).getLong("amount"), 20);

    matchmaker.matchUsers("duel", VariantMap(), onMatch, -5);
    ASSERT_TRUE(pumpUntil([&]() { return results.size() == 2; }));
    EXPECT_TRUE(lastBody(path)["arguments"].isNull());
    EXPECT_EQ(lastBody(path).getLong("amount"), 0);

    // Each answer fails for its own reason: a status other than 200 despite a readable body, no
    // content, no accounts member, and an account without an id. All must give Failure and an
    // empty list.
    const std::vector<FakeAnswer> wrong = {FakeAnswer::withStatus(201, "{\"accounts\":[]}"),
                                           FakeAnswer::withStatus(204, ""), FakeAnswer::withStatus(200, "{}"),
                                           FakeAnswer::withStatus(200, "{\"accounts\":[{\"name\":1}]}")};
    for (const FakeAnswer& answer : wrong)
    {
        fake.queueAnswer("POST", path, answer);
        const size_t before = results.size();
        matchmaker.matchUsers("duel", VariantMap(), onMatch);
        ASSERT_TRUE(pumpUntil([&]() { return results.size() == before + 1; }));
        EXPECT_EQ(results.back().first, OfflineMatchmaker::Failure) << answer.body;
        EXPECT_TRUE(results.back().second.empty());
    }
}

TEST_F(Matchmaking, JoinTimeOutsOutsideTheRangeAreRefused)
{
    service.addLobby("arena");
    OnlineMatchmaker matchmaker(account.get());
    // The nearest values outside the accepted range on either side. The message is the same for
    // both, with only the number changing.
    for (long timeout : {31L, -1L})
    {
        JoinResult result;
        matchmaker.joinLobby("arena", timeout, result.callback());
        ASSERT_TRUE(pumpUntil([&]() { return result.done; }));
        EXPECT_EQ(result.response.code, OnlineMatchmaker::Response::InvalidTimeout);
        EXPECT_EQ(result.response.message, "Timeout value " + std::to_string(timeout) +
                                               " is not valid. The maximum allowed timeout is 30 seconds.");
    }
    // Zero is inside the range: the request is sent with a timeout of 0 and comes back at once as
    // an empty lobby.
    JoinResult nobody;
    matchmaker.joinLobby("arena", 0, nobody.callback());
    ASSERT_TRUE(pumpUntil([&]() { return nobody.done; }));
    EXPECT_EQ(nobody.response.code, OnlineMatchmaker::Response::NoOtherPlayers);
    EXPECT_EQ(lastBody(FakeMatchmakingService::joinPath("arena")).getLong("timeout"), 0);

    // The join above is over, so the player is no longer in the lobby and the service refuses the
    // leave.
    LeaveResult leave;
    matchmaker.leaveLobby("arena", leave.callback());
    ASSERT_TRUE(pumpUntil([&]() { return leave.done; }));
    EXPECT_EQ(leave.response.code, OnlineMatchmaker::Response::InvalidLobby);
    EXPECT_EQ(leave.response.message, "The player was not in the lobby or the lobby doesn't exist");
}

TEST_F(Matchmaking, ALeaveCancelsTheWaitingJoinAndOtherCallsAreRefusedMeanwhile)
{
    service.addLobby("arena");
    OnlineMatchmaker matchmaker(account.get());
    JoinResult first;
    matchmaker.joinLobby("arena", 30, first.callback());
    // The calls below only mean something while the service holds the first join, so the test
    // waits for that state and not merely for the call to return.
    ASSERT_TRUE(testsupport::WaitFor([&]() { return service.waiting("arena") == 1; }));
    EXPECT_EQ(lastBody(FakeMatchmakingService::joinPath("arena")).getLong("timeout"), 30000);

    JoinResult invalid;
    JoinResult second;
    // The time-out is judged before the running join: 40 gives InvalidTimeout, while the valid 10
    // gets as far as AlreadyInProgress. Neither may disturb the first join.
    matchmaker.joinLobby("arena", 40, invalid.callback());
    matchmaker.joinLobby("arena", 10, second.callback());
    ASSERT_TRUE(pumpUntil([&]() { return invalid.done && second.done; }));
    EXPECT_EQ(invalid.response.code, OnlineMatchmaker::Response::InvalidTimeout);
    EXPECT_EQ(second.response.code, OnlineMatchmaker::Response::AlreadyInProgress);
    EXPECT_FALSE(first.done);

    LeaveResult leave;
    matchmaker.leaveLobby("arena", leave.callback());
    // One leave finishes two operations, each through its own callback: the waiting join as
    // Canceled and the leave itself as Success.
    ASSERT_TRUE(pumpUntil([&]() { return first.done && leave.done; }));
    EXPECT_EQ(first.response.code, OnlineMatchmaker::Response::Canceled);
    EXPECT_EQ(first.response.message, "The request was canceled");
    EXPECT_EQ(leave.response.code, OnlineMatchmaker::Response::Success);
}

TEST_F(Matchmaking, AnswersOfTheWrongFormGiveTheirCodes)
{
    service.addLobby("arena");
    OnlineMatchmaker matchmaker(account.get());
    // A missing flow id is tolerated: the accounts are delivered with Success and an empty flowId.
    fake.queueAnswer("POST", FakeMatchmakingService::joinPath("arena"),
                     FakeAnswer::withStatus(200, "{\"accounts\":[{\"id\":\"a\"}]}"));
    JoinResult noFlow;
    matchmaker.joinLobby("arena", 5, noFlow.callback());
    ASSERT_TRUE(pumpUntil([&]() { return noFlow.done; }));
    EXPECT_EQ(noFlow.response.code, OnlineMatchmaker::Response::Success);
    EXPECT_EQ(noFlow.accounts, std::vector<std::string>{"a"});
    EXPECT_EQ(noFlow.flowId, "");

    // Text that is not JSON takes the exception path in join(), hence the general join message and
    // not the one about interpreting the server's message.
    fake.queueAnswer("POST", FakeMatchmakingService::joinPath("arena"), FakeAnswer::withStatus(200, "not json"));
    JoinResult garbage;
    matchmaker.joinLobby("arena", 5, garbage.callback());
    ASSERT_TRUE(pumpUntil([&]() { return garbage.done; }));
    EXPECT_EQ(garbage.response.code, OnlineMatchmaker::Response::UnexpectedError);
    EXPECT_EQ(garbage.response.message, "An unexpected error occurred while attempting to join the lobby.");

    // The third entry has no name, so the list counts as incomplete. The code is UnexpectedError,
    // yet the two readable names are still handed over.
    fake.queueAnswer("GET", FakeMatchmakingService::LobbiesPath,
                     FakeAnswer::withStatus(200, "{\"lobbyRooms\":[{\"name\":\"a\"},{\"name\":\"b\"},{\"size\":3}]}"));
    std::vector<std::string> names;
    OnlineMatchmaker::Response fetched;
    bool done = false;
    matchmaker.fetchLobbies([&](const OnlineMatchmaker::Response& r, const std::vector<std::string>& n) {
        fetched = r;
        names = n;
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&]() { return done; }));
    EXPECT_EQ(fetched.code, OnlineMatchmaker::Response::UnexpectedError);
    EXPECT_EQ(fetched.message, "An error occurred while interpreting the message from the server");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Matchmaking, DestroyedDuringAJoinLeavesTheLobbyAndCallsNothing)
{
    // The result is declared outside the inner block so that it outlives the matchmaker, and a
    // callback that came late would be seen in done.
    service.addLobby("arena");
    JoinResult result;
    {
        OnlineMatchmaker matchmaker(account.get());
        matchmaker.joinLobby("arena", 30, result.callback());
        ASSERT_TRUE(testsupport::WaitFor([&]() { return service.waiting("arena") == 1; }));
    }
    ASSERT_TRUE(fake.waitForRequests(FakeMatchmakingService::cancelPath("arena"), 1, 20000));
    // A count of 1 means only the fixture still holds the account, so the workers and the
    // matchmaker's inner object have let go of it. Pumping is needed because that last deletion is
    // itself an event.
    ASSERT_TRUE(pumpUntil([&]() { return service.waiting("arena") == 0 && account->getRefCount() == 1; }));
    EXPECT_FALSE(result.done);
}

TEST_F(Matchmaking, TwoPlayersMeetInALobbyAndTalkThroughTheirFlow)
{
    service.addLobby("arena");
    lang::Ptr<SecondAccount> bob = makeBob();
    OnlineMatchmaker aliceMatchmaker(account.get());
    OnlineMatchmaker bobMatchmaker(bob.get());
    JoinResult alice;
    JoinResult bobJoin;
    aliceMatchmaker.joinLobby("arena", 30, alice.callback());
    // Bob joins only once alice is waiting, so the service has someone to match him with.
    ASSERT_TRUE(testsupport::WaitFor([&]() { return service.waiting("arena") == 1; }));
    bobMatchmaker.joinLobby("arena", 30, bobJoin.callback());
    ASSERT_TRUE(pumpUntil([&]() { return alice.done && bobJoin.done; }));
    ASSERT_EQ(alice.response.code, OnlineMatchmaker::Response::Success) << alice.response.message;
    EXPECT_EQ(alice.response.message, "ok");
    EXPECT_EQ(alice.accounts, (std::vector<std::string>{"public-alice", "public-bob"}));
    ASSERT_FALSE(alice.flowId.empty());
    // Both sides must get the same flow id, as it is where they meet afterwards.
    EXPECT_EQ(alice.flowId, bobJoin.flowId);

    // A flow's last release is posted to the pumping thread: pump until both have let go of
    // their accounts, or they outlive the test.
    const auto aliceHolders = account->getRefCount();
    // The matchmakers hold references of their own here, so the check at the end compares with
    // these counts and not with 1.
    const auto bobHolders = bob->getRefCount();
    {
        svc::Flow aliceFlow(account.get());
        svc::Flow bobFlow(bob.get());
        std::vector<int> joined;
        aliceFlow.join(alice.flowId, [&](const svc::Flow::Response& r) { joined.push_back(r.code); });
        bobFlow.join(bobJoin.flowId, [&](const svc::Flow::Response& r) { joined.push_back(r.code); });
        ASSERT_TRUE(pumpUntil([&]() { return joined.size() == 2; }));
        EXPECT_EQ(joined, (std::vector<int>{0, 0}));
        // Both joins have reported, but the message is sent only after the router counts two open
        // connections, so that bob's side is there to receive it.
        ASSERT_TRUE(router.waitForOpenConnections(2, 20000));
        std::string received;
        bobFlow.setDataReceivedCallback([&](const std::vector<unsigned char>& bytes) { received.assign(bytes.begin(), bytes.end()); });
        aliceFlow.send({'h', 'i'});
        ASSERT_TRUE(pumpUntil([&]() { return !received.empty(); }));
        EXPECT_EQ(received, "hi");
    }
    EXPECT_TRUE(pumpUntil(
        [&]() { return account->getRefCount() == aliceHolders && bob->getRefCount() == bobHolders; }));
}

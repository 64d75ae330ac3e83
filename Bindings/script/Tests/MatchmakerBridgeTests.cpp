// The matchmakers at the script level, end to end: Svc.ServiceOfflineMatchmaker and
// Svc.ServiceOnlineMatchmaker over the manager's services, the online response record, and the
// outcomes through the bridges against the loopback fake's matchmaking service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/ServiceOfflineMatchmaker.h"
#include "Bindings/generated/script/ServiceOnlineMatchmaker.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/generated/script/Variant.h"
#include "Bindings/generated/script/VariantDict.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"
#include "TestSupport/CloudFake/FakeMatchmakingService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using testsupport::FakeMatchmakingService;
using Offline = Svc::ServiceOfflineMatchmaker;
using Online = Svc::ServiceOnlineMatchmaker;

// Puts the flow router and the matchmaking service on the account fixture's fake server. `offline`
// and `online` are null until StartLoggedIn() has run, so the tests on this fixture call it first.
class MatchmakerBridge : public accounttest::AccountGame {
protected:
    MatchmakerBridge() : router(fake), service(fake, router) {}

    void StartLoggedIn() {
        Start();
        LogIn();
        // Both bridges are made with `false`: the manager's services are not owned by the proxies
        // and outlive them.
        offline = New<Offline>(SvcNative::ServiceManager_getOfflineMatchmaker(NativeManager()), false);
        online = New<Online>(SvcNative::ServiceManager_getOnlineMatchmaker(NativeManager()), false);
    }
    Ref<Offline::UsersMatchedHandler> RecordMatch() {
        return Offline::UsersMatchedHandler::FromCallable(this, [this](Svc::OfflineMatchmaker_ResultCode code, Ref<Svc::StringList> ids) {
            // Gives "matched", the code and then the ids, each after a space. An empty list leaves
            // just "matched 1", so the exact comparison also proves that no id came.
            std::string text = "matched " + std::to_string(static_cast<int>(code));
            for (int32_t i = 0; i < ids->get_Count(); ++i) text += " " + accounttest::Utf8(ids->get_Item(i));
            outcomes.add(text);
        });
    }
    Ref<Svc::VariantDict> Tier(int64_t tier) {
        Ref<Svc::VariantDict> attributes = New<Svc::VariantDict>();
        // The number goes in as a 64-bit integer variant, the same kind that getInt() reads back
        // in the attributes test.
        attributes->Add(accounttest::Text("tier"), New<Svc::Variant>(tier));
        return attributes;
    }
    void Outcomes(size_t count) {
        // Waits for at least `count` outcomes. The frames after it let surplus ones arrive, which
        // the callers then notice by comparing the whole list. A failed assertion leaves only this
        // helper and not the test that called it.
        ASSERT_TRUE(Frames([&] { return outcomes.calls.size() >= count; }));
        MoreFrames();
        EXPECT_TRUE(outcomes.allOn(mainThread));
    }
    // There must have been at least one request to the path, since back() needs a list that is not
    // empty.
    std::string LastBody(const std::string& path) const { return fake.requestsTo(path).back().body; }

    // Declared before `service` because members are built in this order and the service's
    // constructor is given the router.
    testsupport::FakeFlowRouter router;
    FakeMatchmakingService service;
    Ref<Offline> offline;
    Ref<Online> online;
};

TEST(OnlineMatchmakerResponses, ANewResponseReadsEmptyAndSevenAndANullMessageKeepsTheOldOne) {
    RegisterBindingScriptClasses();
    Ref<Svc::OnlineMatchmaker_Response> response = New<Svc::OnlineMatchmaker_Response>();
    EXPECT_EQ(accounttest::Utf8(response->get_message()), "");
    // A new response does not read as a success: its code is 7, while the successful calls below
    // give 0.
    EXPECT_EQ(response->get_code(), 7);
    response->set_message(accounttest::Text("ok"));
    response->set_code(0);
    // The null is refused before anything is written, so both the message and the code keep their
    // values.
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { response->set_message(Ref<String>()); }), "null string"));
    EXPECT_EQ(accounttest::Utf8(response->get_message()), "ok");
    EXPECT_EQ(response->get_code(), 0);
}

TEST_F(MatchmakerBridge, MatchingAsksForTwentyByDefaultAndAFailureGivesAnEmptyList) {
    StartLoggedIn();
    service.addMatch("duel");
    // Bob's tier equals the one asked for below, which makes him the match. He is returned under
    // his public id, "public-bob".
    service.setAttributes("bob", "{\"tier\":3}");
    offline->matchUsers(accounttest::Text("duel"), Tier(3), RecordMatch());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"matched 0 public-bob"});
    // The call left out the amount, so the default has to show in the body that was sent.
    EXPECT_NE(LastBody(FakeMatchmakingService::matchPath("duel")).find("\"amount\":20"), std::string::npos);

    outcomes.calls.clear();
    offline->matchUsers(accounttest::Text("duel"), Tier(3), RecordMatch(), 5);
    Outcomes(1);
    EXPECT_NE(LastBody(FakeMatchmakingService::matchPath("duel")).find("\"amount\":5"), std::string::npos);

    // No status at all: code 1 and an empty list.
    outcomes.calls.clear();
    // The connection is closed without any answer, so there is no HTTP status to turn into a code.
    fake.queueAnswer("POST", FakeMatchmakingService::matchPath("duel"), testsupport::FakeAnswer::closed());
    offline->matchUsers(accounttest::Text("duel"), Tier(3), RecordMatch());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"matched 1"});

    // Null arguments never reach the client: only the first is reported.
    const size_t requests = fake.requestCount(FakeMatchmakingService::matchPath("duel"));
    // Both the match name and the attributes are null, but the error is the one for the text.
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { offline->matchUsers(Ref<String>(), Ref<Svc::VariantDict>(), RecordMatch(), 3); }), "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { offline->setAttributes(Ref<Svc::VariantDict>(), Ref<Offline::AttributesSetHandler>()); }),
        "svc::VariantMap const & type is null"));
    // Gives a request that was wrongly sent the time to reach the fake before the count is
    // compared.
    MoreFrames();
    EXPECT_EQ(fake.requestCount(FakeMatchmakingService::matchPath("duel")), requests);
}

TEST_F(MatchmakerBridge, AttributesAreStoredAndReadBackAndOnlyTheCodeOnlyOutcomeIgnoresAPendingException) {
    StartLoggedIn();
    service.addLobby("arena");
    offline->setAttributes(Tier(4), Offline::AttributesSetHandler::FromCallable(this, [this](Svc::OfflineMatchmaker_ResultCode code) {
                               outcomes.add("set " + std::to_string(static_cast<int>(code)));
                           }));
    // The leave's answer comes later than the set's.
    fake.queueAnswer("GET", FakeMatchmakingService::cancelPath("arena"), testsupport::FakeAnswer::delayed(700, 404, ""));
    online->leaveLobby(accounttest::Text("arena"), Online::LobbyLeftHandler::FromCallable(this, [this](Ref<Svc::OnlineMatchmaker_Response>) {
                           // Must never be recorded: the pending exception is raised in place of
                           // this call.
                           outcomes.add("left");
                       }));
    // An exception left pending on the main thread (pumped natively here: every script-level call
    // would raise it): the code-only outcome is delivered anyway, while the one with a record
    // raises it instead of calling the game.
    Svc::PendingExceptionStore::PendingExceptionSet(managed::New<managed::InvalidOperationException>(accounttest::Text("left over")));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.calls.empty(); }));
    // Still pending after "set 0": the code-only outcome neither raised the exception nor cleared
    // it.
    EXPECT_TRUE(Svc::PendingExceptionStore::PendingExceptionCheck());
    // Ends once the leave's outcome has come in and used up the exception.
    ASSERT_TRUE(pumpUntil([&] { return !Svc::PendingExceptionStore::PendingExceptionCheck(); }));
    drainEvents();
    // Without the "left" entry, this shows that the lobby delegate was skipped and not merely
    // late.
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"set 0"});
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());

    outcomes.calls.clear();
    offline->getAttributes(Offline::AttributesReceivedHandler::FromCallable(
        this, [this](Svc::OfflineMatchmaker_ResultCode code, Ref<Svc::VariantDict> attributes) {
            // The tier is read inside the callback and recorded as a number, so the 4 stored above
            // gives "got 0 4".
            outcomes.add("got " + std::to_string(static_cast<int>(code)) + " " +
                         std::to_string(attributes->get_Item(accounttest::Text("tier"))->getInt()));
        }));
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"got 0 4"});
}

TEST_F(MatchmakerBridge, LobbiesAreListedAndAJoinGivesTheFlowIdAndABorrowedAccountList) {
    StartLoggedIn();
    service.addLobby("arena");
    online->fetchLobbies(Online::LobbiesReceivedHandler::FromCallable(
        this, [this](Ref<Svc::OnlineMatchmaker_Response> response, Ref<Svc::StringList> lobbies) {
            // get_Item(0) relies on the one lobby added above being in the list.
            outcomes.add("lobbies " + std::to_string(response->get_code()) + " " + accounttest::Utf8(lobbies->get_Item(0)));
        }));
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"lobbies 0 arena"});

    outcomes.calls.clear();
    // Holds the account list beyond its callback, to find out whether it can still be used.
    Ref<Svc::StringList> kept;
    auto joined = Online::LobbyJoinedHandler::FromCallable(
        this, [&](Ref<Svc::OnlineMatchmaker_Response> response, Ref<Svc::StringList> accounts, Ref<String> flowId) {
            // The parts are the code, the message, the number of accounts and the flow id. When
            // the flow id is empty the text ends in a space, as in the refusal below.
            outcomes.add("joined " + std::to_string(response->get_code()) + " " + accounttest::Utf8(response->get_message()) + " " +
                         std::to_string(accounts->get_Count()) + " " + accounttest::Utf8(flowId));
            kept = accounts;
        });
    // Beyond the longest wait: refused by the client through the delegate, not as an exception.
    online->joinLobby(accounttest::Text("arena"), 31, joined);
    Outcomes(1);
    EXPECT_EQ(outcomes.calls,
              std::vector<std::string>{"joined 5 Timeout value 31 is not valid. The maximum allowed timeout is 30 seconds. 0 "});

    outcomes.calls.clear();
    // This answer holds one account and the flow id "f7", which should come out as the ending " 1
    // f7".
    fake.queueAnswer("POST", FakeMatchmakingService::joinPath("arena"),
                     testsupport::FakeAnswer::withStatus(200, "{\"accounts\":[{\"id\":\"public-bob\"}],\"flow\":{\"flowId\":\"f7\"}}"));
    online->joinLobby(accounttest::Text("arena"), 10, joined);
    Outcomes(1);
    ASSERT_EQ(outcomes.calls.size(), 1u);
    // The message text between the code and the count is left open, so only the two ends are
    // compared. The ending " 1 f7" is five characters long.
    EXPECT_EQ(outcomes.calls[0].rfind("joined 0 ", 0), 0u) << outcomes.calls[0];
    EXPECT_EQ(outcomes.calls[0].substr(outcomes.calls[0].size() - 5), " 1 f7");
    // `kept` was replaced by the second join's list. That list was lent for the callback only, so
    // it is disposed by now.
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { kept->get_Count(); })));
    // A null lobby name is raised as an exception, whereas the refused timeout above came through
    // the delegate.
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { online->joinLobby(Ref<String>(), 1, joined); }), "null string"));
}

}  // namespace

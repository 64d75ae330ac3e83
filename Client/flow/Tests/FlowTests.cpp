/*
 * Drives svc::Flow against a fake flow router and a fake identity service, from the join or create
 * request through handshake, data and pings to the end of the connection. The FlowSession fixture
 * supplies an account and a flow that the router already knows; a test attaches a FlowHeard to its
 * Flow, starts an operation, then pumps events until the callbacks have recorded what it waits
 * for. Listeners are attached before the join or create, so that the first state change is heard
 * too. Frames the router received are then compared by type number and payload.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/flow/Flow.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"

using identitytest::IdentityFixture;
using identitytest::TestAccountIdentity;
using svc::Flow;
using testsupport::FakeAnswer;
using testsupport::FakeFlowRouter;

namespace flowtest {

const uint32_t kFlowWaitMillis = 20000;

// A second player on the same device keeps its refresh token under a key of its own.
class SecondAccount : public TestAccountIdentity
{
public:
    using TestAccountIdentity::TestAccountIdentity;
    // TwoPlayersExchangeData stores bob's token under this same string, so the two must be changed
    // together.
    std::string refreshTokenKey() override { return "SecondRefreshToken"; }
};

// What one flow's callbacks heard.
struct FlowHeard
{
    // Join and create answers land here together, in the order they arrive.
    std::vector<Flow::Response> responses;
    // Grows only with onCreate(), so an index matches the one in responses only while the instance
    // has heard nothing but creates.
    std::vector<std::string> createdIds;
    // Kept as int so that a whole history compares with a list of literals. In these tests 2 goes
    // with Flow::Established and 3 with Flow::Ended.
    std::vector<int> states;
    // Built from the byte range and not from a C string, so zero bytes inside a payload survive.
    std::vector<std::string> data;
    std::vector<Flow::Participant> participants;

    // The returned callback holds a bare pointer to this object, which therefore has to stay in
    // place until the last answer is delivered; the same goes for onCreate() and listenTo().
    Flow::ResponseCallback onJoin()
    {
        return [this](const Flow::Response& response) { responses.push_back(response); };
    }
    Flow::CreateCallback onCreate()
    {
        return [this](const Flow::Response& response, const std::string& flowId) {
            responses.push_back(response);
            createdIds.push_back(flowId);
        };
    }
    // Replaces the flow's state, data and participant callbacks. Changes delivered before this
    // call are not recorded.
    void listenTo(Flow& flow)
    {
        flow.setConnectionStateChangedCallback([this](Flow::ConnectionStateType state) { states.push_back(state); });
        flow.setDataReceivedCallback(
            [this](const std::vector<unsigned char>& bytes) { data.emplace_back(bytes.begin(), bytes.end()); });
        flow.setParticipantChangedCallback(
            [this](const Flow::Participant& participant) { participants.push_back(participant); });
    }
};

std::vector<unsigned char> flowBytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

}

using flowtest::FlowHeard;
using flowtest::SecondAccount;
using flowtest::flowBytes;
using flowtest::kFlowWaitMillis;

// Fixture in which the player is alice and the flow lists bob, alice and carol, in that order. The
// notices and recipient lists in the tests use positions in this list: 0 is bob, 1 is the player
// and 2 is carol.
class FlowSession : public IdentityFixture
{
protected:
    FlowSession() : router(fake)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        account = makeAccount();
        flowId = router.addFlow({"public-bob", "public-alice", "public-carol"});
    }

    // Joins and waits for the answer.
    Flow::Response joinAndWait(Flow& flow, FlowHeard& heard, const std::string& id)
    {
        // Counted before the join, so a FlowHeard that already holds answers can be used again:
        // with one answer stored, the wait ends at two.
        const size_t before = heard.responses.size();
        flow.join(id, heard.onJoin());
        EXPECT_TRUE(pumpUntil([&]() { return heard.responses.size() > before; }));
        // When the wait times out with nothing heard, a default Response avoids calling back() on
        // an empty vector. With earlier answers present the latest of them is returned, but the
        // EXPECT above has by then failed the test.
        return heard.responses.empty() ? Flow::Response() : heard.responses.back();
    }

    FakeFlowRouter router;
    // The fixture's own reference, the one that remains when
    // DestroyedDuringItsInformationRequestCallsNothing expects a count of 1.
    lang::Ptr<TestAccountIdentity> account;
    std::string flowId;
};

// The refusal comes from the constructor itself, so FAIL() is reached only when no exception was
// thrown.
TEST_F(FlowSession, ANullIdentityIsRefused)
{
    try
    {
        Flow flow(nullptr);
        FAIL() << "no exception";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Flow: Identity is null.");
    }
}

// An empty id is answered without starting the instance, which can then still join. A join made
// while another is under way gets its answer on its own callback and leaves the first one
// undisturbed.
TEST_F(FlowSession, JoinsAfterAnEmptyIdAndRefusesASecondJoin)
{
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    EXPECT_EQ(joinAndWait(flow, heard, "").code, Flow::FlowNotFound);
    EXPECT_EQ(heard.responses[0].message, "Attempt to join flow without specifying a flow Id.");
    EXPECT_EQ(flow.getConnectionState(), Flow::NotStarted);

    flow.join(flowId, heard.onJoin());
    FlowHeard second;
    flow.join("other", second.onJoin());
    // The answers and state changes are delivered separately, so the wait covers all of them. The
    // 2 in heard.responses counts the answer to the empty id and that of the real join.
    ASSERT_TRUE(pumpUntil(
        [&]() { return !second.responses.empty() && heard.responses.size() == 2 && heard.states.size() == 2; }));
    EXPECT_EQ(second.responses[0].code, Flow::AlreadyConnecting);
    EXPECT_EQ(second.responses[0].message,
              "Failed to join flow with ID: other. This instance is currently connecting or already connected to a flow.");
    EXPECT_EQ(heard.responses[1].code, Flow::Success) << heard.responses[1].message;
    EXPECT_EQ(flow.getConnectionState(), Flow::Established);
    // Neither the empty id nor the refused second join adds a state.
    EXPECT_EQ(heard.states, (std::vector<int>{1, 2}));
    EXPECT_EQ(flow.getFlowId(), flowId);

    const std::vector<Flow::Participant> others = flow.getParticipants();
    // The player is left out of its own participant list: of bob, alice and carol, bob and carol
    // remain in their original order.
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].accountId, "public-bob");
    EXPECT_EQ(others[1].accountId, "public-carol");
    // Type 5 is a ping frame, so an established connection has to send at least one without being
    // asked.
    EXPECT_TRUE(router.waitForFrames(5, 1, kFlowWaitMillis));
}

// A refused create returns the state to where a new attempt is possible, unlike a join whose
// session request fails, which uses the instance up.
TEST_F(FlowSession, ACreateRefusedWith403LeavesTheInstanceUsable)
{
    fake.queueAnswer("POST", FakeFlowRouter::CreatePath, FakeAnswer::withStatus(403, "no flows for you"));
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    flow.create({"public-alice", "public-bob"}, 30, heard.onCreate());
    // The answer and the second state change are separate callbacks, so both are awaited before
    // either list is indexed.
    ASSERT_TRUE(pumpUntil([&]() { return heard.responses.size() == 1 && heard.states.size() == 2; }));
    EXPECT_EQ(heard.responses[0].code, Flow::Forbidden);
    EXPECT_EQ(heard.responses[0].message, "no flows for you");
    // The create callback runs on failure too, with an empty id, which keeps createdIds in step
    // with responses here.
    EXPECT_EQ(heard.createdIds[0], "");
    EXPECT_EQ(heard.states, (std::vector<int>{1, 0}));

    // Only one answer was queued, so this second request gets the fake router's regular one.
    flow.create({"public-alice", "public-bob"}, 30, heard.onCreate());
    ASSERT_TRUE(pumpUntil([&]() { return heard.responses.size() == 2; }));
    EXPECT_EQ(heard.responses[1].code, Flow::Success) << heard.responses[1].message;
    EXPECT_FALSE(heard.createdIds[1].empty());
    EXPECT_EQ(flow.getFlowId(), heard.createdIds[1]);
    // back() picks the later of the two create requests. The lifetime is given as 30 and sent as
    // 30000, a factor of 1000, and the participants keep the order in which they were passed.
    const std::string body = fake.requestsTo(FakeFlowRouter::CreatePath).back().body;
    EXPECT_NE(body.find("\"ttl\":30000"), std::string::npos) << body;
    EXPECT_NE(body.find("\"participants\":[\"public-alice\",\"public-bob\"]"), std::string::npos) << body;
}

// A join asks for the flow's information first and for a session after that. A failure in the
// first step leaves the instance unstarted, a failure in the second ends it, so each block has a
// Flow of its own.
TEST_F(FlowSession, FailuresOfTheJoinChainGiveTheirCodesAndStates)
{
    {
        // The text is well-formed JSON, yet the flow rejects it with its parse message, so a join
        // does not get past an information answer it cannot use.
        fake.queueAnswer("GET", FakeFlowRouter::flowPath(flowId),
                         FakeAnswer::withStatus(200, "{\"address\":\"127.0.0.1:1\",\"participants\":[]}"));
        Flow flow(account.get());
        FlowHeard heard;
        const Flow::Response response = joinAndWait(flow, heard, flowId);
        EXPECT_EQ(response.code, Flow::OtherError);
        // rfind with position 0 matches only at the start, which makes this a prefix test: the
        // message quotes the received text and then adds the reason.
        EXPECT_EQ(response.message.rfind("fetchFlowInfo: An error occurred while parsing the JSON: {\"address\"", 0), 0u)
            << response.message;
        EXPECT_NE(response.message.find(" | Error was: "), std::string::npos);
        EXPECT_EQ(flow.getConnectionState(), Flow::NotStarted);
    }
    {
        // Only the session request is given a failure; the information request before it gets the
        // regular answer.
        fake.queueAnswer("GET", FakeFlowRouter::sessionPath(flowId), FakeAnswer::withStatus(404, "gone"));
        Flow flow(account.get());
        FlowHeard heard;
        EXPECT_EQ(joinAndWait(flow, heard, flowId).code, Flow::FlowNotFound);
        EXPECT_EQ(flow.getConnectionState(), Flow::Ended);
        // The same id on the same instance is now refused because of the instance's state,
        // whatever the router would answer.
        const Flow::Response again = joinAndWait(flow, heard, flowId);
        EXPECT_EQ(again.code, Flow::InstanceUsed);
    }
}

// A refusal answers the join straight away, but the state changes only once the deadline has
// passed. Time is advanced with the pump to just before that point and then in small steps across
// it.
TEST_F(FlowSession, ARefusedHandshakeEndsAtItsDeadline)
{
    router.setHandshakeStatus(3, "not you");
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    const Flow::Response response = joinAndWait(flow, heard, flowId);
    EXPECT_EQ(response.code, Flow::HandshakeRefused);
    EXPECT_EQ(response.message, "The server handshake failed: (3) not you");
    // The join has been answered, but no further state has been reported yet.
    EXPECT_EQ(heard.states, (std::vector<int>{1}));
    pumpFor(4.6);
    EXPECT_EQ(heard.states, (std::vector<int>{1}));
    // The watchdog ticks once a second on the pump's time.
    for (int step = 0; step < 10 && heard.states.size() < 2; ++step)
        pump(200);
    EXPECT_EQ(heard.states, (std::vector<int>{1, 3}));
    // Reaching the deadline changes the state only; the join is not answered a second time.
    EXPECT_EQ(heard.responses.size(), 1u);

    // An ended instance refuses a create as it does a join, with a message worded for creation.
    flow.create({"x"}, 10, heard.onCreate());
    ASSERT_TRUE(pumpUntil([&]() { return heard.responses.size() == 2; }));
    EXPECT_EQ(heard.responses[1].code, Flow::InstanceUsed);
    EXPECT_EQ(heard.responses[1].message,
              "Flow creation failed. This instance has already been used in a connection attempt and cannot be used "
              "again. Create a new instance to connect to another flow.");
}

// Frames that arrive before the handshake answer are discarded and not kept for later. The fake
// router holds that answer back to keep the flow in this phase.
TEST_F(FlowSession, DataAndPingAnswersWhileHandshakingAreDropped)
{
    router.setHoldHandshakeAnswers(true);
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    flow.join(flowId, heard.onJoin());
    // An open connection with its handshake unanswered is the moment under test; sending earlier
    // would find no connection to send on.
    ASSERT_TRUE(pumpUntil([&]() { return router.openConnections() == 1; }));
    EXPECT_EQ(flow.getConnectionState(), Flow::Connecting);
    // One data frame and one response frame. The response payload 08 00 10 05 reads as status 0
    // for request type 5, a ping; the explicit length 4 is needed because of the zero byte inside.
    router.sendRaw(FakeFlowRouter::frame(1, "too early") + FakeFlowRouter::frame(4, std::string("\x08\x00\x10\x05", 4)));
    // Released only after the early frames were sent, so that these come first in the stream.
    router.releaseHandshakeAnswers();
    ASSERT_TRUE(pumpUntil([&]() { return heard.responses.size() == 1; }));
    EXPECT_EQ(heard.responses[0].code, Flow::Success);
    router.sendRaw(FakeFlowRouter::frame(1, "in time"));
    ASSERT_TRUE(pumpUntil([&]() { return !heard.data.empty(); }));
    // "too early" is missing from the list, which shows that it was dropped and not merely
    // delayed.
    EXPECT_EQ(heard.data, std::vector<std::string>{"in time"});
}

// A closed connection ends the attempt without the deadline that a refused handshake waits for,
// and the state goes from 1 to 3 without passing 2.
TEST_F(FlowSession, TheRouterClosingDuringTheHandshakeAnswersTheJoinAtOnce)
{
    router.setCloseOnHandshake(true);
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    const Flow::Response response = joinAndWait(flow, heard, flowId);
    EXPECT_EQ(response.code, Flow::NetworkError);
    EXPECT_FALSE(response.message.empty());
    ASSERT_TRUE(pumpUntil([&]() { return heard.states.size() == 2; }));
    EXPECT_EQ(heard.states, (std::vector<int>{1, 3}));
    EXPECT_EQ(flow.getConnectionState(), Flow::Ended);
}

TEST_F(FlowSession, WithoutPingAnswersTheConnectionEndsPastTenSeconds)
{
    // Before the join: an answer to the first ping would come in real time, late on the pump's time.
    router.setPingsAnswered(false);
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    ASSERT_EQ(joinAndWait(flow, heard, flowId).code, Flow::Success);
    // 9.8 lies just inside the ten seconds; the loop below then crosses the limit in steps and
    // stops at the first one that finds the flow ended.
    pumpFor(9.8);
    EXPECT_EQ(flow.getConnectionState(), Flow::Established);
    for (int step = 0; step < 10 && flow.getConnectionState() != Flow::Ended; ++step)
        pump(200);
    EXPECT_EQ(flow.getConnectionState(), Flow::Ended);
    // getConnectionState() can be ahead of the callbacks, so queued calls are delivered before the
    // list is compared.
    drainEvents();
    EXPECT_EQ(heard.states, (std::vector<int>{1, 2, 3}));
}

TEST_F(FlowSession, NotificationsDataAndRecipients)
{
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    // Sent before the connection is open: it waits for the handshake.
    flow.send(flowBytes("early"));
    ASSERT_EQ(joinAndWait(flow, heard, flowId).code, Flow::Success);
    ASSERT_TRUE(router.waitForFrames(1, 1, kFlowWaitMillis));
    // A snapshot in order of arrival, used to show that the handshake (type 0) precedes the data
    // (type 1) sent earlier by the caller.
    const std::vector<FakeFlowRouter::Frame> frames = router.receivedFrames();
    EXPECT_EQ(frames[0].type, 0);
    size_t dataAt = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].type == 1)
            dataAt = i;
    // dataAt stays 0 when no data frame was found, and index 0 is the handshake, so this check
    // fails in that case as well.
    EXPECT_GT(dataAt, 0u);
    EXPECT_EQ(frames[dataAt].payload, "early");

    // About the player: the list changes, nobody is called.
    router.notifyJoined(1);
    // Position 2 is carol, the only notice here that leads to a call; position 1 is the player and
    // 7 lies outside the list of three.
    router.notifyJoined(2);
    router.notifyLeft(7);
    ASSERT_TRUE(pumpUntil([&]() { return heard.participants.size() == 1; }));
    EXPECT_EQ(heard.participants[0].accountId, "public-carol");
    EXPECT_EQ(heard.participants[0].state, 2);

    // Account ids are turned into list positions and unknown ones are skipped. The first call thus
    // sends only carol, as 08 02, while a list of unknown ids and clearRecipients() both send an
    // empty payload.
    flow.setRecipients({"public-carol", "nobody"});
    flow.setRecipients({"nobody"});
    flow.clearRecipients();
    // Each of the three calls produces its own type 2 frame, even when nobody is left in the list.
    ASSERT_TRUE(router.waitForFrames(2, 3, kFlowWaitMillis));
    std::vector<std::string> lists;
    for (const FakeFlowRouter::Frame& frame : router.receivedFrames())
        if (frame.type == 2)
            lists.push_back(frame.payload);
    EXPECT_EQ(lists, (std::vector<std::string>{std::string("\x08\x02", 2), "", ""}));

    // Four frames in one write. The client ignores types 9 and 2 coming from the router, and the
    // data frame behind them still arrives, although it is empty.
    router.sendRaw(FakeFlowRouter::frame(1, std::string("a\0b", 3)) + FakeFlowRouter::frame(9, "junk") +
                   FakeFlowRouter::frame(2, "x") + FakeFlowRouter::frame(1, ""));
    ASSERT_TRUE(pumpUntil([&]() { return heard.data.size() == 2; }));
    EXPECT_EQ(heard.data[0], std::string("a\0b", 3));
    EXPECT_EQ(heard.data[1], "");
    EXPECT_EQ(flow.getConnectionState(), Flow::Established);
}

// Covers a frame whose length is out of range and well-framed messages with unusable contents. The
// first ends the connection by itself; the second has no such effect, so there the test closes the
// connection.
TEST_F(FlowSession, HostileFramesEndTheConnectionWithoutHarm)
{
    // The last four header bytes are the length, highest byte first: FF FF FF F0 announces
    // 4294967280 bytes. In the second entry 08 64 is position 100, FF FF is an unfinished number
    // and 08 is a field without its value.
    const std::vector<std::string> attacks = {
        std::string("\x01\x01\x00\x00\xFF\xFF\xFF\xF0", 8) + "xx",  // beyond the length limit
        FakeFlowRouter::frame(7, "\x08\x64") + FakeFlowRouter::frame(6, "\xFF\xFF") + FakeFlowRouter::frame(4, "\x08"),
    };
    for (size_t i = 0; i < attacks.size(); ++i)
    {
        // An ended instance cannot join again, so each round needs a new one.
        Flow flow(account.get());
        FlowHeard heard;
        heard.listenTo(flow);
        ASSERT_EQ(joinAndWait(flow, heard, flowId).code, Flow::Success);
        router.sendRaw(attacks[i]);
        if (i == 0)
        {
            ASSERT_TRUE(pumpUntil([&]() { return heard.states.size() == 3; }));
            EXPECT_EQ(heard.states, (std::vector<int>{1, 2, 3}));
        }
        else
        {
            // Cut in the middle of a frame. It announces 1 MiB so that the router's own answers,
            // which may still follow it, cannot complete it.
            router.sendRaw(std::string("\x01\x01\x00\x00\x00\x10\x00\x00partial", 15));
            // The cut frame has 15 bytes, 8 of header and the 7 of "partial", so the flow is still
            // waiting for the rest when the connection closes.
            router.closeConnections();
            ASSERT_TRUE(pumpUntil([&]() { return flow.getConnectionState() == Flow::Ended; }));
            // The index outside the list is ignored; the unreadable notice reads as index 0.
            ASSERT_EQ(heard.participants.size(), 1u);
            EXPECT_EQ(heard.participants[0].accountId, "public-bob");
            EXPECT_EQ(heard.participants[0].state, 3);
            // The incomplete data frame goes with the connection; no part of it is handed on.
            EXPECT_TRUE(heard.data.empty());
        }
    }
}

// A switchover moves an established flow to another router address. Port 0 ends the flow, while a
// usable address leads to a new handshake that the state callback does not report.
TEST_F(FlowSession, ASwitchoverToPortZeroClosesAndAFullOneKeepsTheStateAndTheData)
{
    {
        Flow flow(account.get());
        FlowHeard heard;
        heard.listenTo(flow);
        ASSERT_EQ(joinAndWait(flow, heard, flowId).code, Flow::Success);
        router.requestSwitchover("127.0.0.1:0");
        ASSERT_TRUE(pumpUntil([&]() { return heard.states.size() == 3; }));
        EXPECT_EQ(flow.getConnectionState(), Flow::Ended);
        EXPECT_EQ(heard.states, (std::vector<int>{1, 2, 3}));
    }

    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    ASSERT_EQ(joinAndWait(flow, heard, flowId).code, Flow::Success);
    // Counts received frames of one type, reading the router's list again on each call so that it
    // can serve as a wait condition.
    const auto count = [&](int type) {
        size_t seen = 0;
        for (const auto& frame : router.receivedFrames())
            seen += frame.type == type ? 1 : 0;
        return seen;
    };
    // Earlier handshakes are in the router's list too; only a count above this one proves the
    // handshake at the new address.
    const size_t handshakesBefore = count(0);
    router.requestSwitchover("127.0.0.1:" + std::to_string(router.secondPort()));
    // Once answered, data waits for the handshake at the new address.
    ASSERT_TRUE(pumpUntil([&]() { return count(4) >= 1; }));
    flow.send(flowBytes("meanwhile"));
    ASSERT_TRUE(pumpUntil([&]() { return count(0) > handshakesBefore && count(1) >= 1; }));
    flow.send(flowBytes("after"));
    ASSERT_TRUE(pumpUntil([&]() { return count(1) >= 2; }));
    EXPECT_EQ(flow.getConnectionState(), Flow::Established);
    drainEvents();
    // The listener hears of no change during the move: still connecting, then established.
    EXPECT_EQ(heard.states, (std::vector<int>{1, 2}));

    std::vector<int> types;
    std::vector<std::string> data;
    size_t handshakes = 0;
    for (const auto& frame : router.receivedFrames())
    {
        handshakes += frame.type == 0 ? 1 : 0;
        // The counter is raised first, so the new handshake itself is the first type collected.
        // Pings are left out because their number depends on timing.
        if (handshakes > handshakesBefore && frame.type != 5)
            types.push_back(frame.type);
        if (frame.type == 1)
            data.push_back(frame.payload);
    }
    // The handshake comes before both data frames, so "meanwhile" was held until the new
    // connection was ready.
    EXPECT_EQ(types, (std::vector<int>{0, 1, 1}));
    // Taken over all frames, so each text must have arrived exactly once, at either address.
    EXPECT_EQ(data, (std::vector<std::string>{"meanwhile", "after"}));
}

// Destroys the flow while its request is unanswered. FlowHeard lives outside the block, so a late
// call would be recorded.
TEST_F(FlowSession, DestroyedDuringItsInformationRequestCallsNothing)
{
    fake.queueAnswer("GET", FakeFlowRouter::flowPath(flowId), FakeAnswer::delayed(300, 200, "{}"));
    FlowHeard heard;
    {
        Flow flow(account.get());
        heard.listenTo(flow);
        flow.join(flowId, heard.onJoin());
        // Without this wait the flow could be gone before its request was under way.
        ASSERT_TRUE(fake.waitForRequests(FakeFlowRouter::flowPath(flowId), 1, kFlowWaitMillis));
    }
    // Pumps until the unfinished request has let go of the account; the result is not needed
    // because the next line checks the count itself.
    pumpUntil([&]() { return account->getRefCount() == 1; });
    EXPECT_EQ(account->getRefCount(), 1);
    EXPECT_TRUE(heard.responses.empty());
    // Even the change to connecting, not yet delivered when the flow was destroyed, is dropped.
    EXPECT_EQ(heard.states, (std::vector<int>{}));
}

// State changes are queued and the callback is looked up at delivery: clearing it after the join
// but before pumping silences the change already made. The join's own answer is unaffected.
TEST_F(FlowSession, AStateCallbackClearedBeforeDeliveryIsNotCalled)
{
    Flow flow(account.get());
    FlowHeard heard;
    heard.listenTo(flow);
    flow.join(flowId, heard.onJoin());
    flow.setConnectionStateChangedCallback(nullptr);
    ASSERT_TRUE(pumpUntil([&]() { return !heard.responses.empty(); }));
    EXPECT_TRUE(heard.states.empty());
}

TEST_F(FlowSession, TwoPlayersExchangeData)
{
    fake.identity().addAccount("bob");
    lang::Ptr<SecondAccount> bob = new SecondAccount(device.get());
    // Stored under the key that SecondAccount reads, so that bob logs in as himself and leaves
    // alice's token alone.
    svc::CloudRegistry().setValue("SecondRefreshToken", fake.identity().refreshTokenOf("bob"));
    bob->setProfileName("bob");

    Flow aliceFlow(account.get());
    Flow bobFlow(bob.get());
    FlowHeard alice;
    FlowHeard bobHeard;
    alice.listenTo(aliceFlow);
    bobHeard.listenTo(bobFlow);
    ASSERT_EQ(joinAndWait(aliceFlow, alice, flowId).code, Flow::Success);
    ASSERT_EQ(joinAndWait(bobFlow, bobHeard, flowId).code, Flow::Success);
    // Both players must be connected at the router before bob sends, otherwise there would be
    // nobody to pass the data to.
    ASSERT_TRUE(router.waitForOpenConnections(2, kFlowWaitMillis));
    bobFlow.setRecipients({"public-alice"});
    bobFlow.send(flowBytes("hello alice"));
    ASSERT_TRUE(pumpUntil([&]() { return !alice.data.empty(); }));
    EXPECT_EQ(alice.data[0], "hello alice");
    // The sender does not get its own data back.
    EXPECT_TRUE(bobHeard.data.empty());
}

// The flow at the script level, end to end: Svc.Flow over the manager's identity, its records and
// its results through the director against the loopback fake's flow router.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/generated/script/FlowParticipants.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/Flow.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Platform/Managed/GCHandle.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using testsupport::FakeFlowRouter;

class FlowBinding : public accounttest::AccountGame {
protected:
    FlowBinding() : router(fake) {}

    // Logs in and makes a flow of the player, bob and carol in the router.
    Ref<Svc::Flow> NewLoggedInFlow() {
        Start();
        LogIn();
        flowId = router.addFlow({"public-bob", accounttest::Utf8(identity->getPublicAccountId()), "public-carol"});
        return New<Svc::Flow>(identity);
    }
    Ref<Svc::Flow::ResponseHandler> RecordJoin() {
        return Svc::Flow::ResponseHandler::FromCallable(this, [this](Ref<Svc::Flow_Response> response) {
            outcomes.add("joined " + std::to_string(response->get_code()) + " " + accounttest::Utf8(response->get_message()));
        });
    }
    Ref<Svc::Flow::ConnectionStateHandler> RecordStates() {
        return Svc::Flow::ConnectionStateHandler::FromCallable(
            this, [this](Svc::Flow_ConnectionStateType state) { outcomes.add("state " + std::to_string(static_cast<int>(state))); });
    }
    void JoinAndWait(const Ref<Svc::Flow>& flow) {
        flow->setConnectionStateCallback(RecordStates());
        flow->join(accounttest::Text(flowId), RecordJoin());
        ASSERT_TRUE(Pumped([&] { return outcomes.calls.size() == 3; }));
        std::sort(outcomes.calls.begin(), outcomes.calls.end());
        EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"joined 0 ", "state 1", "state 2"}));
        EXPECT_TRUE(outcomes.allOn(mainThread));
        outcomes.calls.clear();
    }

    // Frames of one test-clock millisecond each, a real one apart: the flow's handshake and ping
    // limits run on the test clocks, and must not pass while the router is still answering.
    template <class Condition>
    bool Pumped(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            advanceClocks(1);
            Svc::Cloud::update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    FakeFlowRouter router;
    std::string flowId;
};

TEST_F(FlowBinding, NewRecordsReadEmptyAndANullTextKeepsTheOldOne) {
    Start();
    Ref<Svc::Flow_Response> response = New<Svc::Flow_Response>();
    Ref<Svc::Flow_Participant> participant = New<Svc::Flow_Participant>();
    EXPECT_EQ(accounttest::Utf8(response->get_message()), "");
    EXPECT_EQ(response->get_code(), 0);
    EXPECT_EQ(accounttest::Utf8(participant->get_accountId()), "");
    EXPECT_EQ(participant->get_state(), 0);

    response->set_message(accounttest::Text("kept"));
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { response->set_message(Ref<String>()); }), "null string"));
    EXPECT_EQ(accounttest::Utf8(response->get_message()), "kept");
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { participant->set_accountId(Ref<String>()); }), "null string"));
    response->Dispose();
    participant->Dispose();
}

TEST_F(FlowBinding, ANullIdentityIsAnInvalidOperationAndNullArgumentsStartNothing) {
    Start();
    Ref<Svc::Flow> orphan;
    Ref<managed::Exception> refused = containertest::Thrown([&] { orphan = New<Svc::Flow>(Ref<Svc::Identity>()); });
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(refused));
    EXPECT_EQ(containertest::MessageOf(refused), "Flow: Identity is null.");

    LogIn();
    Ref<Svc::Flow> flow = New<Svc::Flow>(identity);
    const int32_t handles = managed::GCHandles::GetCount();
    auto created = Svc::Flow::CreateResponseHandler::FromCallable(this, [this](Ref<Svc::Flow_Response>, Ref<String>) { outcomes.add("created"); });
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { flow->create(Ref<Svc::StringList>(), 60, created); }),
                                              "std::vector< std::string > const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { flow->join(Ref<String>(), RecordJoin()); }), "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { flow->send(Ref<Svc::ByteList>()); }),
                                              "std::vector< unsigned char > const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { flow->setRecipients(Ref<Svc::StringList>()); }),
                                              "std::vector< std::string > const & type is null"));
    // A refused call lets go of its delegate's handle at once.
    EXPECT_EQ(managed::GCHandles::GetCount(), handles);
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());
    EXPECT_EQ(fake.requestCount(FakeFlowRouter::CreatePath), 0u);
    EXPECT_EQ(flow->getConnectionState(), Svc::Flow_ConnectionStateType::NotStarted);
    EXPECT_EQ(accounttest::Utf8(flow->getFlowId()), "");
    flow->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { flow->getFlowId(); })));
}

TEST_F(FlowBinding, ACreatedFlowGivesItsIdAndEachParticipantsCallANewOwningList) {
    Ref<Svc::Flow> flow = NewLoggedInFlow();
    Ref<Svc::StringList> ids = New<Svc::StringList>();
    ids->Add(accounttest::Text("public-bob"));
    std::string createdId;
    flow->create(ids, 60, Svc::Flow::CreateResponseHandler::FromCallable(this, [&](Ref<Svc::Flow_Response> response, Ref<String> id) {
                     outcomes.add("created " + std::to_string(response->get_code()));
                     createdId = accounttest::Utf8(id);
                 }));
    ASSERT_TRUE(Pumped([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"created 0"});
    EXPECT_FALSE(createdId.empty());
    EXPECT_EQ(accounttest::Utf8(flow->getFlowId()), createdId);

    Ref<Svc::FlowParticipants> first = flow->getParticipants();
    Ref<Svc::FlowParticipants> second = flow->getParticipants();
    ASSERT_FALSE(first.IsNull());
    EXPECT_NE(Svc::FlowParticipants::getNativePtr(first), Svc::FlowParticipants::getNativePtr(second));
    EXPECT_TRUE(first->OwnsNative());
    EXPECT_EQ(first->get_Count(), second->get_Count());
    first->Dispose();
    EXPECT_EQ(flow->getParticipants()->get_Count(), second->get_Count());
    flow->Dispose();
}

TEST_F(FlowBinding, DataReachesOnlyTheLastHandlerAndItsBytesCanBeKept) {
    Ref<Svc::Flow> flow = NewLoggedInFlow();
    JoinAndWait(flow);
    std::vector<uint8_t> kept;
    flow->setDataCallback(Svc::Flow::MessageHandler::FromCallable(this, [this](Ref<Svc::ByteList>) { outcomes.add("first"); }));
    const int32_t handlesWithFirst = managed::GCHandles::GetCount();
    flow->setDataCallback(Svc::Flow::MessageHandler::FromCallable(this, [&](Ref<Svc::ByteList> message) {
        outcomes.add("second " + std::to_string(message->get_Count()));
        Ref<Svc::ByteList> copy = New<Svc::ByteList>(message);
        for (int32_t i = 0; i < copy->get_Count(); ++i) kept.push_back(copy->get_Item(i));
        copy->Dispose();
        message->Dispose();  // a borrowed list: this frees nothing of the flow's
    }));
    // The replaced handler is let go at once.
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesWithFirst);

    router.sendRaw(FakeFlowRouter::frame(1, std::string("a\0b", 3)));
    ASSERT_TRUE(Pumped([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"second 3"});
    EXPECT_EQ(kept, (std::vector<uint8_t>{'a', 0, 'b'}));

    // Sending and recipients reach the router.
    Ref<Svc::ByteList> bytes = New<Svc::ByteList>();
    bytes->Add(7);
    Ref<Svc::StringList> recipients = New<Svc::StringList>();
    recipients->Add(accounttest::Text("public-carol"));
    flow->setRecipients(recipients);
    flow->send(bytes);
    flow->resetRecipients();
    ASSERT_TRUE(router.waitForFrames(1, 1, 20000));
    ASSERT_TRUE(router.waitForFrames(2, 2, 20000));
    std::vector<std::string> data;
    for (const FakeFlowRouter::Frame& frame : router.receivedFrames())
        if (frame.type == 1) data.push_back(frame.payload);
    EXPECT_EQ(data, std::vector<std::string>{"\x07"});
    flow->Dispose();
}

TEST_F(FlowBinding, AParticipantArrivesLentAndADisposedFlowCallsNothingMore) {
    Ref<Svc::Flow> flow = NewLoggedInFlow();
    JoinAndWait(flow);
    Ref<Svc::Flow_Participant> lent;
    flow->setParticipantCallback(Svc::Flow::ParticipantHandler::FromCallable(this, [&](Ref<Svc::Flow_Participant> participant) {
        outcomes.add(accounttest::Utf8(participant->get_accountId()) + " " + std::to_string(participant->get_state()));
        lent = participant;
    }));
    router.notifyJoined(2);
    ASSERT_TRUE(Pumped([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"public-carol 2"});
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { lent->get_state(); })));

    // Results already on their way when the flow goes reach nobody, and free nothing twice.
    outcomes.calls.clear();
    router.notifyLeft(2);
    router.sendRaw(FakeFlowRouter::frame(1, "late"));
    router.closeConnections();
    // Unpumped, the socket's results wait in the client's queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    flow->Dispose();
    flow.Reset();
    MoreFrames(30);
    EXPECT_TRUE(outcomes.calls.empty());
}

}  // namespace

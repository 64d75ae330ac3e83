/*
 * Tests NetClient over real loopback sockets: refused attempts, sending and receiving, the peer
 * closing, and destruction. State calls for a successful connect have been made by the time
 * connect() returns, but a close by the peer is reported only when the event pump runs. Received
 * data needs no pumping, which is why Heard guards it with a mutex.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Client/flow/NetClient.h"
#include "Quillon/source/lang/EventPump.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"
#include "TestSupport/WaitFor.h"

using svc::flow::NetClient;
using testsupport::LoopbackListener;

namespace netclienttest {

const uint32_t kWaitMillis = 20000;

// What the callbacks saw, with the thread of each state call.
struct Heard
{
    // Not guarded, unlike data: state calls are expected on the thread that connects and pumps,
    // and stateThreads lets a test check that.
    std::vector<NetClient::ConnectionState> states;
    std::vector<std::thread::id> stateThreads;
    std::string data;
    std::mutex dataMutex;

    NetClient::StateCallback onState()
    {
        return [this](NetClient::ConnectionState state) {
            states.push_back(state);
            stateThreads.push_back(std::this_thread::get_id());
        };
    }
    NetClient::DataCallback onData()
    {
        return [this](const std::vector<unsigned char>& bytes) {
            std::lock_guard<std::mutex> lock(dataMutex);
            data.append(bytes.begin(), bytes.end());
        };
    }
    // Returns a copy made under the lock, so a test can compare it while more data arrives.
    std::string received()
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        return data;
    }
};

std::vector<unsigned char> bytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Runs the event pump before each check, since a condition on state calls could otherwise never
// come true.
template <class Condition>
bool pumpUntil(Condition condition)
{
    return testsupport::WaitFor([&]() {
        lang::event::process(0.0f);
        return condition();
    });
}

}

using namespace netclienttest;

TEST(FlowNetClient, RefusedAttemptsGiveCodeTwoAndKeepTheState)
{
    LoopbackListener listener;
    NetClient client;
    Heard heard;
    // The listener is reachable, so the missing data callback is the reason for this refusal.
    NetClient::ConnectResult result =
        client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), NetClient::DataCallback());
    EXPECT_EQ(result.code, 2);

    const testsupport::ClosedLoopbackPort closed;
    result = client.connect("127.0.0.1", closed.port(), 2000, heard.onState(), heard.onData());
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(client.getConnectionState(), NetClient::NotConnected);

    // Disconnecting a client that never connected leaves NotConnected and does not move it to
    // Disconnected.
    client.disconnect();
    EXPECT_EQ(client.getConnectionState(), NetClient::NotConnected);
    EXPECT_TRUE(heard.states.empty());
}

TEST(FlowNetClient, BytesFlowBothWaysAndQueuedFramesGoFirst)
{
    LoopbackListener listener;
    NetClient client;
    Heard heard;
    // Sent before there is a connection: both are queued and go out ahead of anything sent later.
    client.send(bytesOf("early-"));
    client.send(bytesOf("queued-"));
    NetClient::ConnectResult result = client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), heard.onData());
    ASSERT_EQ(result.code, 1);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(client.getConnectionState(), NetClient::Connected);
    // A successful connect reports Connected twice; other tests here count on these two entries.
    EXPECT_EQ(heard.states, (std::vector<NetClient::ConnectionState>{NetClient::Connected, NetClient::Connected}));
    // A client that is already connected refuses another connect.
    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), heard.onData()).code, 2);

    const int peer = listener.accept(kWaitMillis);
    ASSERT_GE(peer, 0);
    client.send(bytesOf("later"));
    std::string atPeer;
    // 18 is 6 for "early-", 7 for "queued-" and 5 for "later".
    EXPECT_TRUE(testsupport::readExactly(peer, atPeer, 18, kWaitMillis));
    EXPECT_EQ(atPeer, "early-queued-later");

    // May arrive in several pieces, so the test waits for the total size and then compares the
    // joined text.
    const std::string big(5000, 'z');
    ASSERT_TRUE(testsupport::writeAll(peer, big));
    EXPECT_TRUE(testsupport::WaitFor([&]() { return heard.received().size() == big.size(); }));
    EXPECT_EQ(heard.received(), big);

    // An ordinary disconnect is not reported.
    client.disconnect();
    EXPECT_EQ(client.getConnectionState(), NetClient::Disconnected);
    EXPECT_EQ(heard.states.size(), 2u);
    ::close(peer);
}

TEST(FlowNetClient, ThePeerClosingIsReportedOnThePumpingThread)
{
    LoopbackListener listener;
    NetClient client;
    Heard heard;
    ASSERT_EQ(client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), heard.onData()).code, 1);
    ::close(listener.accept(kWaitMillis));
    // Two entries come from connecting and two from the close.
    ASSERT_TRUE(pumpUntil([&]() { return heard.states.size() == 4; }));
    EXPECT_EQ(heard.states[2], NetClient::Disconnecting);
    EXPECT_EQ(heard.states[3], NetClient::Disconnected);
    EXPECT_EQ(heard.stateThreads[3], std::this_thread::get_id());
    EXPECT_EQ(client.getConnectionState(), NetClient::Disconnected);

    // It may connect again.
    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), heard.onData()).code, 1);
}

TEST(FlowNetClient, DestroyedAfterThePeerClosedCallsNothing)
{
    LoopbackListener listener;
    Heard heard;
    {
        NetClient client;
        ASSERT_EQ(client.connect("127.0.0.1", listener.port(), 2000, heard.onState(), heard.onData()).code, 1);
        ::close(listener.accept(kWaitMillis));
    }
    // Gives a leftover close notice 20 chances to be delivered after the client is gone.
    for (int i = 0; i < 20; ++i)
        lang::event::process(0.1f);
    EXPECT_EQ(heard.states.size(), 2u);
}

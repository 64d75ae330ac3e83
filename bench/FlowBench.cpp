// A flow session's data path against raw sockets, through the same loopback
// flow router in the same run:
// - 10,000 data frames of 256 bytes sent by one flow client and received by a
//   second flow client in the process (received through the event pump);
// - the same framed bytes written by one raw TCP socket and read by a second
//   one, both having made their handshake with the router directly.
// Items per second are frames per second. The aim: the flow clients reach at
// least half the frames per second of the raw sockets.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/flow/Flow.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Quillon/source/net/InetSocket.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"

namespace
{

const int kFrames = 10000;
const size_t kFrameBytes = 256;

class SecondAccount : public identitytest::TestAccountIdentity
{
public:
    using TestAccountIdentity::TestAccountIdentity;
    std::string refreshTokenKey() override { return "SecondRefreshToken"; }
};

// The test fixture's folders, clocks and fake, outside a test.
class BenchHome : public identitytest::IdentityFixture
{
public:
    BenchHome() : router(fake)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        alice = makeAccount();
        fake.identity().addAccount("bob");
        svc::CloudRegistry().setValue("SecondRefreshToken", fake.identity().refreshTokenOf("bob"));
        bob = new SecondAccount(device.get());
        bob->setProfileName("bob");
        flowId = router.addFlow({"public-alice", "public-bob"});
    }
    void TestBody() override {}

    template <class Condition>
    static bool pumpWhile(Condition condition)
    {
        return pumpUntil(condition, 120.0);
    }

    testsupport::FakeFlowRouter router;
    lang::Ptr<identitytest::TestAccountIdentity> alice;
    lang::Ptr<SecondAccount> bob;
    std::string flowId;
};

std::string frameOf(int type, const std::string& payload)
{
    return testsupport::FakeFlowRouter::frame(type, payload);
}

std::string handshakeOf(const std::string& sessionId)
{
    return frameOf(0, std::string("\x0A") + static_cast<char>(sessionId.size()) + sessionId);
}

void BM_FlowClients(benchmark::State& state)
{
    BenchHome home;
    svc::Flow sender(home.alice.get());
    svc::Flow receiver(home.bob.get());
    int joined = 0;
    sender.join(home.flowId, [&](const svc::Flow::Response& r) { joined += r.code == 0 ? 1 : 100; });
    receiver.join(home.flowId, [&](const svc::Flow::Response& r) { joined += r.code == 0 ? 1 : 100; });
    if (!home.pumpWhile([&]() { return joined >= 2; }) || joined != 2 || !home.router.waitForOpenConnections(2, 20000))
    {
        state.SkipWithError("the flows did not open");
        return;
    }
    int received = 0;
    receiver.setDataReceivedCallback([&received](const std::vector<unsigned char>&) { ++received; });
    const std::vector<unsigned char> payload(kFrameBytes, 0x5A);
    for (auto _ : state)
    {
        received = 0;
        for (int i = 0; i < kFrames; ++i)
            sender.send(payload);
        if (!home.pumpWhile([&]() { return received >= kFrames; }))
        {
            state.SkipWithError("frames were lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_RawSockets(benchmark::State& state)
{
    BenchHome home;
    const std::string handshakeA = handshakeOf(home.router.addSession(home.flowId, "public-alice"));
    const std::string handshakeB = handshakeOf(home.router.addSession(home.flowId, "public-bob"));
    lang::Ptr<net::InetSocket> a = new net::InetSocket();
    lang::Ptr<net::InetSocket> b = new net::InetSocket();
    a->connect("127.0.0.1", home.router.port());
    b->connect("127.0.0.1", home.router.port());
    a->send(handshakeA.data(), static_cast<int>(handshakeA.size()));
    b->send(handshakeB.data(), static_cast<int>(handshakeB.size()));
    if (!home.router.waitForOpenConnections(2, 20000))
    {
        state.SkipWithError("the sockets did not open");
        return;
    }
    // The two handshake answers reach each socket first.
    const size_t answerBytes = frameOf(4, std::string("\x08\x00\x10\x00", 4)).size();
    std::string skipped;
    testsupport::readExactly(b->getDescriptor(), skipped, answerBytes, 20000);
    std::string data;
    const std::string frame = frameOf(1, std::string(kFrameBytes, '\x5A'));
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
            a->send(frame.data(), static_cast<int>(frame.size()));
        data.clear();
        if (!testsupport::readExactly(b->getDescriptor(), data, frame.size() * kFrames, 120000))
        {
            state.SkipWithError("frames were lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}

BENCHMARK(BM_FlowClients)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawSockets)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();

// Pings from script code: the worker thread, its queue and the per-frame start of the next ping.
#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/PingRequest.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Rendering/Ping.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/WaitFor.h"

namespace pingtests_detail
{
using namespace ZelvoEngine;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// Whether this process may open an ICMP socket at all (a datagram one, else a raw one).
bool CanOpenIcmpSocket()
{
    PingRequest* probe = new PingRequest("127.0.0.1");
    MeasurePing(*probe);
    const bool answered = probe->GetTime() >= 0;
    probe->Release();
    return answered;
}

class PingTest : public ::testing::Test
{
protected:
    PingTest()
    {
        StartRenderingTestEngine();
    }
    ~PingTest() override
    {
        if (::Object* manager = GetManagerPtrFromContext(ManagerContext::kNetworkManager))
        {
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            DeleteObject(manager);
        }
    }

    // Runs frames until the ping is done (each frame starts the next queued ping).
    static bool RunFramesUntilDone(const Ref<Ping>& ping)
    {
        return testsupport::WaitFor([&] {
            GetOrCreateNetworkManager().NetworkUpdate();
            return ping->get_isDone();
        }, 10.0);
    }
};

TEST_F(PingTest, ALoopbackPingEndsDoneWithATimeWhereTheSystemAllowsIt)
{
    if (!CanOpenIcmpSocket())
        GTEST_SKIP() << "this process may open no ICMP socket (closed ping group range, no raw sockets)";
    Ref<Ping> ping = Ping::New(Text("127.0.0.1"));
    ASSERT_TRUE(RunFramesUntilDone(ping));
    EXPECT_GE(ping->get_time(), 0);
}

TEST_F(PingTest, BadAddressesEndDoneWithMinusOneAndANewPingHasNoTime)
{
    for (const char* address : {"", "not an address", "999.1.1.1", "::1"})
    {
        Ref<Ping> ping = Ping::New(Text(address));
        EXPECT_EQ(ping->get_time(), -1) << address;
        ASSERT_TRUE(RunFramesUntilDone(ping)) << address;
        EXPECT_EQ(ping->get_time(), -1) << address;
    }
}

TEST_F(PingTest, TwoPingsOfOneFrameRunOneAfterTheOtherTheSecondOnALaterFrame)
{
    Ref<Ping> first = Ping::New(Text("bad address"));
    Ref<Ping> second = Ping::New(Text("bad address"));
    NetworkManager& manager = GetOrCreateNetworkManager();
    EXPECT_EQ(manager.GetQueuedPingCount(), 1u);
    ASSERT_TRUE(testsupport::WaitFor([&] { return first->get_isDone(); }));
    EXPECT_FALSE(second->get_isDone()) << "waits for a frame";
    EXPECT_EQ(manager.GetQueuedPingCount(), 1u);
    // The first worker thread may still be returning when its ping reads done; a later frame's
    // update starts the second once it has ended.
    EXPECT_TRUE(testsupport::WaitFor([&] {
        manager.NetworkUpdate();
        return manager.GetQueuedPingCount() == 0u;
    }));
    ASSERT_TRUE(RunFramesUntilDone(second));
}

TEST_F(PingTest, DestroyThenFinalizeReleasesOnce)
{
    Ref<Ping> ping = Ping::New(Text("bad address"));
    ASSERT_TRUE(RunFramesUntilDone(ping));
    GetOrCreateNetworkManager().NetworkUpdate();
    auto* request = static_cast<PingRequest*>(ping->m_Ping);
    ASSERT_NE(request, nullptr);
    request->Retain();  // keeps it readable here
    EXPECT_EQ(request->GetReferenceCount(), 2);
    ping->DestroyPing();
    EXPECT_EQ(ping->m_Ping, nullptr);
    EXPECT_FALSE(ping->get_isDone());
    ping = nullptr;  // the finalizer releases nothing more
    EXPECT_EQ(request->GetReferenceCount(), 1);
    request->Release();
}
}  // namespace pingtests_detail

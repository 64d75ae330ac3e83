#pragma once
// A connection test against the connection tester service, on a peer of its own: either the NAT
// type between this machine and the tester, or whether the tester can reach this game's listening
// port. The network manager polls it each frame and keeps its status. Main thread.
//
// Status: -2 error (also time-outs and refused or lost connections), -1 not determined yet,
// 2 reachable (or no NAT), 3 the port cannot be reached, 5 port restricted, 6 symmetric, 7 full
// cone, 8 address restricted.
#include <cstdint>
#include <memory>

#include "Platform/Peer/NatTypeDetectionClient.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
class Peer;
class PeerClock;
}

class ConnectionTester
{
public:
    enum TestState
    {
        kIdle = 0,
        kNatTypeTest = 1,
        kReachabilityTest = 2,
    };
    static constexpr int32_t kStatusError = -2;
    static constexpr int32_t kStatusUndetermined = -1;
    static constexpr int32_t kStatusReachable = 2;
    static constexpr int32_t kStatusUnreachable = 3;
    // A test gives up after this long.
    static constexpr double kTimeoutSeconds = 60;

    // Starts the tester's peer and connects it; the test runs from the frames' updates.
    ConnectionTester(peer::PeerClock& clock, const peer::SystemAddress& tester, TestState test, uint16_t ownPort,
                     int debugLevel);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Handles what the tester's peer received; the status.
    int32_t Update();
    // The tester reached the game's own port.
    void ReportReached();
    int32_t GetStatus() const { return m_Status; }
    TestState GetTestState() const { return m_TestState; }

private:
    void RequestTest();
    void Finish(int32_t status);
    double NowSeconds() const;

    peer::PeerClock& m_Clock;
    std::unique_ptr<peer::Peer> m_Peer;
    peer::NatTypeDetectionClient m_NatTypeTest;
    peer::SystemAddress m_TesterAddress;
    TestState m_TestState;
    int32_t m_Status = kStatusUndetermined;
    uint16_t m_OwnPort = 0;
    double m_StartTime = 0;
    int m_DebugLevel = 0;
};

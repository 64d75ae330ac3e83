/*
 * Runs one connection test against a remote tester and turns the outcome into a status number. The
 * constructor starts a private peer and begins connecting; the owner then calls Update repeatedly,
 * which requests the test once connected and reads the replies. Every outcome goes through Finish,
 * which stores the status and sets kIdle, and from then on Update just returns that status.
 */
#include "Runtime/Networking/ConnectionTester.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/NetworkLog.h"

namespace connectiontester_detail
{
constexpr uint8_t kReachabilityRequest = 253;
// Shares the switch in Update with the peer library's identifiers, so it must differ from each of
// those used there.
constexpr uint8_t kUnreachable = 254;

// NAT types 0 to 4 as statuses.
int32_t StatusOfNatType(uint8_t type)
{
    // The statuses do not follow the order of the types, so each is mapped by hand: type 1 gives
    // 7, but type 3 gives 5. A type above 4 is an error.
    switch (type)
    {
    case 0:
        return ConnectionTester::kStatusReachable;
    case 1:
        return 7;
    case 2:
        return 8;
    case 3:
        return 5;
    case 4:
        return 6;
    default:
        return ConnectionTester::kStatusError;
    }
}
}  // namespace connectiontester_detail

using namespace connectiontester_detail;

// The start time is taken before connecting, so the time limit covers the connection attempt as
// well as the test. A failed start is not thrown but finishes the test at once, and the owner
// learns of it from Update.
ConnectionTester::ConnectionTester(peer::PeerClock& clock, const peer::SystemAddress& tester, TestState test,
                                   uint16_t ownPort, int debugLevel)
    : m_Clock(clock), m_Peer(std::make_unique<peer::Peer>(clock)), m_TesterAddress(tester), m_TestState(test),
      m_OwnPort(ownPort), m_DebugLevel(debugLevel)
{
    m_StartTime = NowSeconds();
    m_Peer->AttachPlugin(&m_NatTypeTest);
    const std::string host = tester.ToString(false);
    if (!m_Peer->Startup(1, 0) || !m_Peer->Connect(host.c_str(), tester.port, "", 0))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Failed to connect to connection tester at %s",
                   tester.ToString().c_str());
        Finish(kStatusError);
    }
}

// The peer was given the address of the m_NatTypeTest member, so the plugin is detached before
// either is destroyed.
ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(&m_NatTypeTest);
    m_Peer->Shutdown(0);
}

double ConnectionTester::NowSeconds() const
{
    // The cast comes before the division to keep the fraction: 1500 ms gives 1.5.
    return static_cast<double>(m_Clock.NowMilliseconds()) / 1000.0;
}

// Setting kIdle is what stops the loop in Update, so no further packet can replace the status once
// a result is in.
void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_TestState = kIdle;
    m_Peer->Shutdown(200);
}

// Lets the owner end the test as reachable, since Update has no packet case for a positive answer
// to the reachability request.
void ConnectionTester::ReportReached()
{
    Finish(kStatusReachable);
}

// Needs a connection to the tester, so Update calls it only on the two messages that confirm one.
// The NAT test's answer comes back as kIdNatTypeDetectionResult.
void ConnectionTester::RequestTest()
{
    if (m_TestState == kNatTypeTest)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Starting NAT connection test.");
        m_NatTypeTest.DetectNATType(m_TesterAddress);
        return;
    }
    peer::BitStream request;
    request.WriteUInt8(kReachabilityRequest);
    // The 16-bit port is sent as a 32-bit integer after the identifier byte, so the tester must
    // read five bytes in this order.
    request.WriteInt32(m_OwnPort);
    m_Peer->Send(request, peer::kHighPriority, peer::kReliable, 0, m_TesterAddress, false);
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connection Tester requesting test on external IP and port %d", m_OwnPort);
}

int32_t ConnectionTester::Update()
{
    // Checked before any packet is read, so a reply still queued when the limit has passed does
    // not count.
    if (m_TestState != kIdle && NowSeconds() - m_StartTime > kTimeoutSeconds)
    {
        NetworkLog(m_DebugLevel, kNetLogPlain, 0, "Timeout during connection test");
        Finish(kStatusError);
        return m_Status;
    }
    while (m_TestState != kIdle && m_Peer->IsActive())
    {
        peer::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        // An empty packet is treated as identifier 0, which avoids reading data[0].
        const uint8_t identifier = packet->length > 0 ? packet->data[0] : 0;
        const std::string sender = packet->systemAddress.ToString();
        // Only the tester speaks to this peer; anything else is no outcome of the test.
        if (packet->systemAddress != m_TesterAddress)
            NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Received invalid message type %d from connection tester at %s",
                       identifier, sender.c_str());
        else
            switch (identifier)
            {
            case peer::kIdAlreadyConnected:
                NetworkLog(m_DebugLevel, kNetLogInfo, 0,
                           "Already connected to connection tester, attempting to trigger new test.");
                RequestTest();
                break;
            case peer::kIdConnectionRequestAccepted:
                RequestTest();
                break;
            case peer::kIdConnectionAttemptFailed:
                NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Failed to connect to connection tester at %s", sender.c_str());
                Finish(kStatusError);
                break;
            case peer::kIdNoFreeIncomingConnections:
                NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                           "The connection tester is not accepting new connections, test finished.");
                Finish(kStatusError);
                break;
            // Losing the tester is an error only while the test runs; after a result the loop has
            // already ended.
            case peer::kIdDisconnectionNotification:
                NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Disconnected from connection tester.");
                Finish(kStatusError);
                break;
            case peer::kIdConnectionLost:
                NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Lost connection to connection tester.");
                Finish(kStatusError);
                break;
            case peer::kIdConnectionBanned:
                NetworkLog(m_DebugLevel, kNetLogInfo, 0, "The connection tester has banned this connection.");
                Finish(kStatusError);
                break;
            case peer::kIdNatTypeDetectionResult:
            {
                // The type is the second byte, so a packet of one byte is an error. A type byte of
                // 4 finishes with status 6.
                const int32_t status = packet->length >= 2 ? StatusOfNatType(packet->data[1]) : kStatusError;
                if (status == kStatusError)
                    NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Connection Tester returned invalid NAT type.");
                Finish(status);
                break;
            }
            case kUnreachable:
                Finish(kStatusUnreachable);
                break;
            // An unknown message does not end the test; a later packet or the time limit does.
            default:
                NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Received invalid message type %d from connection tester at %s",
                           identifier, sender.c_str());
                break;
            }
        // The breaks above leave only the switch, so packets from other senders and those that
        // finish the test are released here too.
        m_Peer->DeallocatePacket(packet);
    }
    return m_Status;
}

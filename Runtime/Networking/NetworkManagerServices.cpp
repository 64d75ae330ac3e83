// The network manager's ways around address translation: NAT punch-through at the facilitator, a
// direct connect to a target's internal address found by a ping, relaying through the proxy server,
// and the connection tester.
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Objects/ComponentMessages.h"

namespace networkmanagerservices_detail
{
// A relayed message: 135, the client's address (6 bytes), then the client's own message.
constexpr uint32_t kRelayedMessageOffset = 7;
// Behind a timestamp: its identifier and 8-byte time.
constexpr uint32_t kRelayedTimestampedOffset = kRelayedMessageOffset + 9;
}  // namespace networkmanagerservices_detail

using namespace networkmanagerservices_detail;

// Fills in the caller's address in place, so a service left unset is looked up once and later
// calls return at the first test. A binary address of 0 counts as unset; the failure text is
// logged only when the lookup fails.
bool NetworkManager::ResolveServiceAddress(peer::SystemAddress& address, const char* failure)
{
    if (address.binaryAddress != 0)
        return true;
    if (peer::ResolveHostName(m_DefaultServiceHost.c_str(), address))
        return true;
    NetworkLog(m_DebugLevel, kNetLogError, 0, "%s", failure);
    return false;
}

// The host text is made without the port, which is passed separately. The password goes with its
// length, so an empty one is sent as zero bytes.
bool NetworkManager::ConnectToService(const peer::SystemAddress& address, const std::string& password)
{
    const std::string host = address.ToString(false);
    return m_Peer->Connect(host.c_str(), address.port, password.data(), static_cast<int>(password.size()));
}

void NetworkManager::SetProxy(bool use, const peer::SystemAddress& address, const std::string& password)
{
    // The proxy settings decide which sender may deliver relayed messages, and CallRPC routes
    // through the same address, so they must not change under a running connection.
    if (m_PeerKind != kNotConnected)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "The proxy can only be set up while not connected.");
        return;
    }
    m_UseProxy = use;
    m_ProxyAddress = address;
    m_ProxyPassword = password;
}

void NetworkManager::SetFacilitatorAddress(const peer::SystemAddress& address)
{
    // Must be asked before the connection is closed, because it decides below whether to
    // reconnect. Without an earlier connection the new address is only stored, and ConnectByGuid
    // connects when it needs to.
    const bool wasConnected = m_Peer->IsActive() && m_Peer->IsConnected(m_FacilitatorAddress);
    if (wasConnected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !ConnectToService(m_FacilitatorAddress, ""))
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Internal problem connecting to new facilitator address");
}

// Starts a connection through the facilitator. A return of kErrorNoError means only that the
// attempt is under way; the outcome arrives later in HandleNatOutcome.
int NetworkManager::ConnectByGuid(const peer::PeerGuid& target, const char* password)
{
    if (m_PeerKind == kServer)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "A server cannot connect to another server.");
        return kErrorIncorrectParameters;
    }
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
        return kErrorCreateSocketOrThreadFailure;
    if (!ResolveServiceAddress(m_FacilitatorAddress, "Cannot resolve facilitator address, make sure you are connected "
                                                     "to the internet before connecting to a server."))
        return kErrorIncorrectParameters;
    // The flag keeps the plugin from being attached again on later attempts.
    if (!m_NatClientAttached)
    {
        m_Peer->AttachPlugin(&m_NatClient);
        m_NatClientAttached = true;
    }
    // Target and password are stored because the work finishes after this method returns:
    // HandleNatOutcome uses the password once the punch-through has succeeded.
    m_UseNat = true;
    m_NatTarget = target;
    m_ConnectPassword = password != nullptr ? password : "";
    // With the facilitator already connected the punch-through starts at once. Otherwise only the
    // connection to it is started here, and the target waits in m_NatTarget.
    if (m_Peer->IsConnected(m_FacilitatorAddress))
    {
        m_NatClient.OpenNAT(m_NatTarget, m_FacilitatorAddress);
        return kErrorNoError;
    }
    if (!ConnectToService(m_FacilitatorAddress, ""))
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to connect to NAT facilitator at %s",
                   m_FacilitatorAddress.ToString().c_str());
        return -3;
    }
    return kErrorNoError;
}

// Pings the candidate addresses and returns without connecting; the first pong to arrive makes
// HandlePong connect to whichever host sent it.
int NetworkManager::ConnectToInternalAddresses(const std::vector<std::string>& hosts, uint16_t port,
                                               const char* password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
        return kErrorCreateSocketOrThreadFailure;
    bool pinged = false;
    // The compound assignment evaluates the ping for each host even after one has succeeded, where
    // a short-circuiting test would stop at the first.
    for (const std::string& host : hosts)
        pinged |= m_Peer->Ping(host.c_str(), port);
    // Covers an empty host list as well as pings that all failed to go out. No pending attempt is
    // recorded in either case.
    if (!pinged)
        return kErrorEmptyConnectTarget;
    m_ConnectPassword = password != nullptr ? password : "";
    m_InternalConnectPending = true;
    m_InternalConnectStart = NowSeconds();
    return kErrorNoError;
}

// Can be called repeatedly to poll: while a test is running it returns the latest status and
// starts nothing. Once the tester is idle, the next call begins a new test.
int NetworkManager::TestConnection(bool natType)
{
    if (m_Tester != nullptr && m_Tester->GetTestState() != ConnectionTester::kIdle)
        return m_TesterStatus;
    if (!ResolveServiceAddress(m_TesterAddress, "Cannot resolve connection tester address, you must be connected to "
                                                "the internet before performing this or set the address to something "
                                                "accessible to you."))
        return ConnectionTester::kStatusError;
    // The old tester is destroyed first. Assigning the new one directly would construct it while
    // the old one still existed.
    m_Tester.reset();
    m_TesterStatus = ConnectionTester::kStatusUndetermined;
    m_Tester = std::make_unique<ConnectionTester>(
        m_Peer->GetClock(), m_TesterAddress,
        natType ? ConnectionTester::kNatTypeTest : ConnectionTester::kReachabilityTest, GetOwnPort(), m_DebugLevel);
    m_TesterStatus = m_Tester->GetStatus();
    return m_TesterStatus;
}

void NetworkManager::HandlePong()
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    NetworkLog(m_DebugLevel, kNetLogPlain, 0, "Received pong from %s", sender.ToString().c_str());
    if (!m_InternalConnectPending)
        return;
    // Cleared before connecting, so only the first pong counts. If three hosts were pinged and two
    // answer, the second answer is just logged.
    m_InternalConnectPending = false;
    const std::string host = sender.ToString(false);
    // Uses the address and port the pong came from, which need not be those of the first host in
    // the list, and the password stored when the pings were sent.
    ConnectToServer(host.c_str(), sender.port, m_ConnectPassword.c_str());
}

void NetworkManager::HandleNatOutcome(int identifier)
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    peer::BitStream stream(m_Packet->data, m_Packet->length);
    // Skips the message identifier, so the reads in the cases below start at the payload.
    stream.IgnoreBits(8);
    switch (identifier)
    {
    case peer::kIdNatPunchthroughSucceeded:
    {
        // The byte after the identifier tells which side started the punch-through. The length is
        // tested first, and a packet without that byte counts as the accepting side.
        const bool initiator = m_Packet->length > 1 && m_Packet->data[1] != 0;
        // The accepting side has nothing more to do, because the initiator is the one that opens
        // the connection.
        if (!initiator)
        {
            NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Successfully accepted NAT punchthrough connection from %s\n",
                       sender.ToString().c_str());
            return;
        }
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Successfully performed NAT punchthrough to %s\n",
                   sender.ToString().c_str());
        // The punched address becomes the server address, the one that later client sends go to
        // and that server-only calls are checked against.
        m_ServerAddress = sender;
        if (!ConnectToService(sender, m_ConnectPassword))
            NetworkLog(m_DebugLevel, kNetLogError, 0,
                       "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                       "existing connections.");
        return;
    }
    case peer::kIdNatTargetNotConnected:
    case peer::kIdNatConnectionToTargetLost:
    {
        uint64_t target = 0;
        stream.ReadUInt64(target);
        const std::string targetText = peer::PeerGuid{target}.ToString();
        // Both outcomes carry the target's ID in the same place and end in the same announcement;
        // only the log text differs.
        if (identifier == peer::kIdNatTargetNotConnected)
            NetworkLog(m_DebugLevel, kNetLogError, 0, "NAT target %s not connected to NAT facilitator %s\n",
                       targetText.c_str(), sender.ToString().c_str());
        else
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Connection to target %s lost\n", targetText.c_str());
        Announce(kOnFailedToConnect, identifier);
        return;
    }
    case peer::kIdNatPunchthroughFailed:
    {
        bool initiator = false;
        // Here the initiator flag is a single bit, unlike the whole byte in the success message.
        stream.ReadBit(initiator);
        const std::string guid = m_Packet->guid.ToString();
        if (initiator)
        {
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Initiating NAT punchthrough attempt to target %s failed\n",
                       guid.c_str());
            // Only the initiator announces the failure, since it was the side trying to connect;
            // the other side just logs it.
            Announce(kOnFailedToConnect, identifier);
        }
        else
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Receiving NAT punchthrough attempt from target %s failed\n",
                       guid.c_str());
        return;
    }
    default:
        return;
    }
}

// Takes the proxy's answer to a relay set-up: behind the identifier come a 32-bit version and a
// 16-bit port. A reply that is too short changes nothing and announces nothing.
void NetworkManager::HandleRelaySetUpReply()
{
    // Only the proxy this server set up answers it.
    if (m_PeerKind != kServer || !m_UseProxy || m_Packet->systemAddress != m_ProxyAddress)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Relay set-up reply from %s ignored.",
                   m_Packet->systemAddress.ToString().c_str());
        return;
    }
    peer::BitStream stream(m_Packet->data, m_Packet->length);
    stream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    if (!stream.ReadInt32(version) || !stream.ReadUInt16(port))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed relay set-up reply ignored.");
        return;
    }
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Proxy version %d", version);
    // Port 0 means that the proxy had none to give. Both outcomes raise the same announcement, and
    // its argument tells them apart: -1 without a relay port, -2 with one.
    if (port == 0)
    {
        NetworkLog(m_DebugLevel, kNetLogTrace, 0,
                   "Failed to initialize relay service from proxy server. No available ports reported.");
        Announce(kOnServerInitialized, -1);
        return;
    }
    m_RelayPort = port;
    NetworkLog(m_DebugLevel, kNetLogTrace, 0,
               "Successfully initialized relay service from proxy server. Using port %u.", static_cast<unsigned>(port));
    Announce(kOnServerInitialized, -2);
}

// Unwraps a client's message and hands it to the matching handler under the client's address, so
// the handlers treat a proxied client much like a direct one.
void NetworkManager::HandleRelayedMessage()
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    // Relayed messages speak for clients: only from the proxy this server set up, whose address
    // was fixed then and is never taken from a packet.
    if (m_PeerKind != kServer || !m_UseProxy || sender != m_ProxyAddress)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Relayed message from %s, which is not our proxy, ignored.",
                   sender.ToString().c_str());
        return;
    }
    m_Scratch.SetData(m_Packet->data, m_Packet->length);
    m_Scratch.IgnoreBits(8);
    peer::SystemAddress client;
    // The length must exceed the wrapper, so at least one byte of the inner message is there to
    // read: 7 bytes are refused and 8 are enough.
    if (!m_Scratch.ReadInvertedAddress(client) || m_Packet->length <= kRelayedMessageOffset)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed relayed message ignored.");
        return;
    }
    int inner = m_Packet->data[kRelayedMessageOffset];
    // A timestamped message has its real identifier behind the time, at offset 7 + 9 = 16, so the
    // packet needs at least 17 bytes. A shorter one keeps the timestamp identifier and ends in the
    // default case.
    if (inner == peer::kIdTimestamp && m_Packet->length > kRelayedTimestampedOffset)
        inner = m_Packet->data[kRelayedTimestampedOffset];
    // The inner message is passed on from its very start, including a timestamp if it has one,
    // although the switch looked past it.
    const uint8_t* message = m_Packet->data + kRelayedMessageOffset;
    const uint32_t length = m_Packet->length - kRelayedMessageOffset;
    switch (inner)
    {
    case kStateUpdateMessage:
    case kInitialStateMessage:
        NetworkLog(m_DebugLevel, kNetLogTrace, 0, "State update from client %s, through proxy",
                   client.ToString().c_str());
        // Points the stream at the inner message alone, so the wrapper is not read as part of the
        // state.
        m_Scratch.SetData(message, length);
        HandleStateMessage(m_Scratch, client);
        return;
    case kClientInitMessage:
    {
        // The stream still stands behind the wrapper, so this skips the inner identifier and
        // leaves the proxy version as the next field.
        m_Scratch.IgnoreBits(8);
        int32_t proxyVersion = 0;
        m_Scratch.ReadInt32(proxyVersion);
        NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Proxy version %d", proxyVersion);
        HandleClientInit(&client);
        return;
    }
    case peer::kIdRPC:
    {
        std::string error;
        // Passing the client's address makes it the caller, which lets handlers such as
        // HandleScriptRPC look the player up by sender.
        if (!m_Peer->HandleRPCPacket(message, length, client, error))
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Error receiving proxy RPC: %s", error.c_str());
        return;
    }
    case peer::kIdDisconnectionNotification:
        // The player index is looked up for the log before the removal, after which it could no
        // longer be found.
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                   FindPlayerIndex(client), client.ToString().c_str());
        RemovePlayer(client);
        return;
    default:
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Unhandled relayed message %d from %s", inner,
                   client.ToString().c_str());
        return;
    }
}

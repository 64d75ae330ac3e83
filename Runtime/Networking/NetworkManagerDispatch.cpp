// The network manager's packet dispatch and the client-server handshake.
#include <algorithm>

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/ComponentMessages.h"

namespace networkmanagerdispatch_detail
{
// Refusals that reach scripts as "OnFailedToConnect" with the notice's identifier.
struct Refusal
{
    int identifier;
    NetworkLogMark mark;
    // Printed through a "%s" format, so a percent sign in the text stays literal.
    const char* text;
};

// HandlePacket scans this table before its switch and returns on a match, so a case label for an
// identifier listed here would never run. A new refusal that needs only a log line and the
// announcement takes one more row.
const Refusal kRefusals[] = {
    {peer::kIdNoFreeIncomingConnections, kNetLogError,
     "The system we attempted to connect to is not accepting new connections."},
    {peer::kIdPublicKeyMismatch, kNetLogError,
     "We preset an RSA public key which does not match what the system we connected to is using."},
    {peer::kIdConnectionBanned, kNetLogError, "We are banned from the system we attempted to connect to."},
    {peer::kIdInvalidPassword, kNetLogError,
     "The remote system is using a password and has refused our connection because we did not set the correct "
     "password."},
};
}  // namespace networkmanagerdispatch_detail

using namespace networkmanagerdispatch_detail;

// Routes the packet held in m_Packet, which must be set before the call. The handlers take no
// packet argument: they read m_Packet again themselves, and most of them parse or build messages
// in the one shared m_Scratch, so what a handler needs from that stream must be read before
// anything resets it.
void NetworkManager::HandlePacket(int identifier)
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    const std::string senderText = sender.ToString();
    // Tested ahead of the table because the table also lists this identifier, with a text that
    // blames the remote system's password. A refusal by the proxy concerns the proxy password, a
    // different setting.
    if (identifier == peer::kIdInvalidPassword && sender == m_ProxyAddress)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0,
                   "The proxy server is using a password and has refused our connection because we did not set it "
                   "correctly.");
        Announce(kOnFailedToConnect, identifier);
        return;
    }
    for (const Refusal& refusal : kRefusals)
        if (refusal.identifier == identifier)
        {
            NetworkLog(m_DebugLevel, refusal.mark, 0, "%s", refusal.text);
            Announce(kOnFailedToConnect, identifier);
            return;
        }
    switch (identifier)
    {
    case peer::kIdInternal:
        return;
    case peer::kIdRPC:
    {
        std::string error;
        // The peer layer finds and runs the handler registered for the call. A refused call only
        // yields the error text and leaves the connection open.
        if (!m_Peer->HandleRPCPacket(m_Packet->data, m_Packet->length, sender, error))
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "%s", error.c_str());
        return;
    }
    case peer::kIdConnectionRequestAccepted:
        HandleConnectionAccepted();
        return;
    case peer::kIdConnectionAttemptFailed:
        NetworkLog(m_DebugLevel, kNetLogError, 0,
                   "The connection request to %s failed. Are you sure the server can be connected to?",
                   senderText.c_str());
        Announce(kOnFailedToConnect, identifier);
        return;
    case peer::kIdAlreadyConnected:
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Failed to connect to %s because this system is already connected. This can occur when the "
                   "network connection is disconnected too quickly for the remote system to receive the disconnect "
                   "notification, for example when using Network.Disconnect(0).",
                   senderText.c_str());
        Announce(kOnFailedToConnect, identifier);
        return;
    case peer::kIdNewIncomingConnection:
        // Tested before the peer kind, since a peer that is not a server closes other incoming
        // connections below, and the tester's connection must count as a result instead. The
        // status is recorded even when no tester object exists.
        if (sender == m_TesterAddress)
        {
            // The tester reached our port.
            m_TesterStatus = 2;
            if (m_Tester != nullptr)
                m_Tester->ReportReached();
            return;
        }
        // A new connection is not yet a player. The record, the index and the view-ID batches come
        // only when its client init arrives and HandleClientInit accepts it.
        if (m_PeerKind == kServer)
            NetworkLog(m_DebugLevel, kNetLogInfo, 0, "New connection established (%s)", senderText.c_str());
        else
        {
            m_Peer->CloseConnection(sender, true);
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "New incoming connection but not a server.");
        }
        return;
    // Both notices take the same path. The identifier goes along so that the announcement can tell
    // scripts whether the other side closed the connection or it was lost.
    case peer::kIdDisconnectionNotification:
    case peer::kIdConnectionLost:
        HandleDisconnection(identifier);
        return;
    case peer::kIdModifiedPacket:
        NetworkLog(m_DebugLevel, kNetLogError, 0, "A packet has been tampered with in transit.");
        return;
    case kStateUpdateMessage:
    case kInitialStateMessage:
        // The stream is handed over from its first byte, identifier included, because
        // HandleStateMessage serves two message kinds. The client init below skips that byte
        // first.
        m_Scratch.SetData(m_Packet->data, m_Packet->length);
        HandleStateMessage(m_Scratch, sender);
        return;
    case kPlayerAssignmentMessage:
        HandlePlayerAssignment();
        return;
    case kRemoveRPCsMessage:
        HandleRemoveRPCs();
        return;
    case kClientInitMessage:
        m_Scratch.SetData(m_Packet->data, m_Packet->length);
        // HandleClientInit expects m_Scratch to stand just after the identifier, at the protocol
        // version. The null argument marks a direct client, whose address is the packet's sender.
        m_Scratch.IgnoreBits(8);
        HandleClientInit(nullptr);
        return;
    case peer::kIdPong:
        HandlePong();
        return;
    case peer::kIdNatTargetNotConnected:
    case peer::kIdNatConnectionToTargetLost:
    case peer::kIdNatPunchthroughFailed:
    case peer::kIdNatPunchthroughSucceeded:
        HandleNatOutcome(identifier);
        return;
    case kRelayFromClientMessage:
        HandleRelayedMessage();
        return;
    case kRelaySetUpMessage:
        HandleRelaySetUpReply();
        return;
    default:
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Unhandled message %d from %s", identifier, senderText.c_str());
        return;
    }
}

// Decides what an accepted connection is for from the sender's address and our own role, since the
// notice itself does not say. The order matters: facilitator and proxy are recognised first, then
// a server stops, and only a peer that is not a server goes on to send a client init. That init
// does not make us a client yet; HandlePlayerAssignment does, when the server answers.
void NetworkManager::HandleConnectionAccepted()
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    const std::string senderText = sender.ToString();
    // For a client the facilitator is only a step on the way: once connected to it, the
    // punch-through to m_NatTarget can start. Its result arrives later as one of the NAT
    // identifiers that HandlePacket gives to HandleNatOutcome.
    if (sender == m_FacilitatorAddress && m_UseNat && m_PeerKind != kServer)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connected to facilitator at %s\n", senderText.c_str());
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Doing NAT punch through to %s using %s\n",
                   m_NatTarget.ToString().c_str(), senderText.c_str());
        m_NatClient.OpenNAT(m_NatTarget, m_FacilitatorAddress);
        return;
    }
    // A server has nothing to request here; it only needs to stay connected so that clients can
    // reach it by GUID.
    if (sender == m_FacilitatorAddress && m_PeerKind == kServer)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connected to facilitator at %s\n", senderText.c_str());
        return;
    }
    if (sender == m_ProxyAddress && m_PeerKind == kServer)
    {
        if (!m_UseProxy)
        {
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Connected to proxy server but proxy support not enabled.");
            return;
        }
        // Asks the proxy to relay for this server. The answer comes back under the same
        // identifier, kRelaySetUpMessage, and goes to HandleRelaySetUpReply.
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kRelaySetUpMessage);
        m_Scratch.WriteInt32(1);
        if (m_Peer->Send(m_Scratch, peer::kHighPriority, peer::kReliableOrdered, 0, sender, false))
            NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Sending init req. to proxy server at %s", senderText.c_str());
        else
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to send server init to proxy server.");
        return;
    }
    if (m_PeerKind == kServer)
    {
        // A connection to a service, not to a server.
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connected to %s\n", senderText.c_str());
        return;
    }
    m_Scratch.Reset();
    bool sent = false;
    // At this point m_ServerAddress is still the real server, which the proxy needs to know. It is
    // replaced by the proxy's address only once the player assignment has arrived.
    if (m_UseProxy && sender == m_ProxyAddress)
    {
        // The relayed client init names the real server; the password travels to it.
        m_Scratch.WriteUInt8(kRelayedClientInitMessage);
        m_Scratch.WriteInt32(1);
        m_Scratch.WriteInvertedAddress(m_ServerAddress);
        // One bit tells the reader whether a password follows. For "abc" the stream gets a set
        // bit, the length 3 in 64 bits and three bytes; for an empty password a clear bit alone.
        m_Scratch.WriteBit(!m_ConnectPassword.empty());
        if (!m_ConnectPassword.empty())
        {
            m_Scratch.WriteUInt64(m_ConnectPassword.size());
            m_Scratch.WriteBytes(m_ConnectPassword.data(), m_ConnectPassword.size());
        }
        m_Scratch.WriteBit(m_UseNat);
        m_Scratch.WriteInt32(kNetworkProtocolVersion);
        sent = m_Peer->Send(m_Scratch, peer::kHighPriority, peer::kReliableOrdered, 0, m_ProxyAddress, false);
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Sending init req. to %s, relayed through proxy",
                   m_ServerAddress.ToString().c_str());
    }
    else if (sender == m_ServerAddress)
    {
        m_Scratch.WriteUInt8(kClientInitMessage);
        m_Scratch.WriteInt32(kNetworkProtocolVersion);
        sent = m_Peer->Send(m_Scratch, peer::kHighPriority, peer::kReliableOrdered, 0, sender, false);
    }
    else
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connected to %s\n", senderText.c_str());
        return;
    }
    if (!sent)
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to send client init to server.");
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Connected to %s\n", senderText.c_str());
}

// Sorts the loss by who the sender was, most specific first. Services are handled before the peer
// kind is looked at, because on a server whatever is left is taken for a player and goes to
// RemovePlayer.
void NetworkManager::HandleDisconnection(int identifier)
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    if (sender == m_TesterAddress ||
        (m_PeerKind == kServer && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress)))
        return;
    // A server tries at once to get the facilitator back, since clients that connect by GUID
    // depend on it. Players and peer kind are untouched.
    if (sender == m_FacilitatorAddress && m_PeerKind == kServer)
    {
        const std::string host = m_FacilitatorAddress.ToString(false);
        if (m_Peer->Connect(host.c_str(), m_FacilitatorAddress.port, "", 0))
            NetworkLog(m_DebugLevel, kNetLogPlain, 0, "Connection lost to NAT facilitator, reconnecting.\n");
        else
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to reconnect to NAT facilitator at %s\n",
                       m_FacilitatorAddress.ToString().c_str());
        return;
    }
    if (sender == m_ProxyAddress && m_UseProxy)
    {
        NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        // For a client the proxy is the only way to the server, so losing it ends the game. A
        // server stays a server and keeps its player list.
        if (m_PeerKind != kServer)
        {
            Announce(kOnDisconnectedFromServer, identifier);
            m_PeerKind = kNotConnected;
            m_Players.clear();
        }
        return;
    }
    if (m_PeerKind == kServer)
    {
        // The index is looked up for the log before RemovePlayer erases the record.
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "A client has disconnected from this server. Player ID %d, IP %s",
                   FindPlayerIndex(sender), sender.ToString().c_str());
        RemovePlayer(sender);
        return;
    }
    // Only the server's loss ends the game; losing anything else ends only that service.
    const bool fromServer = !m_ServerAddress.IsUnassigned() && sender == m_ServerAddress;
    if (!fromServer)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Lost the connection to %s, which is not the server.",
                   sender.ToString().c_str());
        return;
    }
    NetworkLog(m_DebugLevel, kNetLogPlain, 0,
               "The server has disconnected from the client. Most likely the server has shut down.");
    // Announced while the peer kind and the player list still stand, so code run by the
    // announcement sees the game that is ending. Clearing the list afterwards also matters for the
    // next connection: HandlePlayerAssignment refuses an assignment while any player is listed.
    Announce(kOnDisconnectedFromServer, identifier);
    m_PeerKind = kNotConnected;
    m_Players.clear();
}

// Turns a connection into a player: checks, record, assignment message, buffered calls,
// announcement, in that order. Two addresses are in play. "address" identifies the player, while
// "sender" is where replies go; they differ only for a relayed client, whose sender is the proxy.
void NetworkManager::HandleClientInit(const peer::SystemAddress* proxied)
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    const peer::SystemAddress address = proxied != nullptr ? *proxied : sender;
    if (m_PeerKind != kServer)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Client init from %s ignored: this peer is not a server.",
                   address.ToString().c_str());
        return;
    }
    // One player per connection: a repeated init would make players and fetch the buffer again.
    if (FindPlayer(address) != nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Second client init from %s ignored.",
                   address.ToString().c_str());
        return;
    }
    int32_t version = 0;
    m_Scratch.ReadInt32(version);
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Network protocol version %d connected", version);
    if (proxied != nullptr)
    {
        // The proxy passes the client's password on; a relayed client meets the same password as a
        // direct one.
        bool hasPassword = false;
        uint16_t length = 0;
        std::string password;
        // The length is checked against the bits left before the string is sized, so a false
        // length cannot cause a read past the end. 65535 * 8 is 524280, so the product cannot
        // overflow. When any part fails, the password stays empty and passes the comparison below
        // only if this server has no password.
        if (m_Scratch.ReadBit(hasPassword) && hasPassword && m_Scratch.ReadUInt16(length) &&
            length * 8u <= m_Scratch.GetNumberOfUnreadBits())
        {
            password.resize(length);
            m_Scratch.ReadBytes(password.data(), length);
        }
        if (password != m_Peer->GetIncomingPassword())
        {
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Proxied client %s gave a wrong password and is ignored.",
                       address.ToString().c_str());
            return;
        }
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Registering new proxied client %s", address.ToString().c_str());
    }

    PlayerRecord player;
    // Incremented before use: with the counter at 0 the first client becomes player 1.
    player.playerIndex = ++m_LastPlayerIndex;
    // The slot is given back in RemovePlayer.
    player.scopeSlot = AllocateScopeSlot();
    player.address = address;
    player.relayed = proxied != nullptr;
    player.guidText = m_Packet->guid.ToString();
    m_Players.push_back(player);

    const int32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    // Rounds up, so that the granted batches cover the whole reserve. With a reserve of 120 and
    // batches of 50, 119 / 50 + 1 gives 3; with a reserve of 100, 99 / 50 + 1 gives 2, not 3.
    const uint32_t batchCount = static_cast<uint32_t>((m_ViewIDReserve - 1) / batchSize + 1);
    m_Scratch.Reset();
    // A relayed player's message is wrapped: this prefix tells the proxy which client to pass the
    // rest to. What follows is the same for both kinds of client.
    if (player.relayed)
    {
        m_Scratch.WriteUInt8(kRelayToClientMessage);
        m_Scratch.WriteInvertedAddress(player.address);
    }
    // HandlePlayerAssignment reads these fields in exactly this order and these widths, so both
    // must change together.
    m_Scratch.WriteUInt8(kPlayerAssignmentMessage);
    m_Scratch.WriteInt32(kNetworkProtocolVersion);
    m_Scratch.WriteInt32(m_OwnPlayerIndex);
    m_Scratch.WriteInt32(player.playerIndex);
    m_Scratch.WriteUInt32(static_cast<uint32_t>(batchSize));
    m_Scratch.WriteUInt32(batchCount);
    // The loop must write exactly the announced number of batches, 32 bits each; the receiver
    // checks the count against the bits left.
    for (uint32_t i = 0; i < batchCount; ++i)
        m_Scratch.WriteUInt32(m_ViewIDAllocator.GrantBatch(player.playerIndex));
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Allocated %d batches of size %d for player %d",
               static_cast<int>(batchCount), batchSize, player.playerIndex);
    if (m_Peer->Send(m_Scratch, peer::kHighPriority, peer::kReliableOrdered, 0, sender, false))
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Sent initalization to player %d", player.playerIndex);
    else
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to send initialization message to new client");
    // Comes after the assignment, which gives the client its index and its server record. The
    // local copy of the record is passed, not a reference into m_Players.
    ReplayRPCBuffer(player);
    Announce(kOnPlayerConnected, player.playerIndex);
}

// The client's half of the handshake. Everything is checked before the first member changes, apart
// from the scratch stream, so a refused message leaves the peer as it was and a valid assignment
// can still follow.
void NetworkManager::HandlePlayerAssignment()
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    // Only the server we connected to assigns us, and only once per connection.
    const bool fromServer = !m_ServerAddress.IsUnassigned() && sender == m_ServerAddress;
    // With a proxy in use the assignment is sent by the proxy, not by the address we asked for.
    const bool fromProxy = m_UseProxy && sender == m_ProxyAddress;
    if (m_PeerKind == kServer || (!fromServer && !fromProxy))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Player assignment from %s ignored: it is not our server.",
                   sender.ToString().c_str());
        return;
    }
    if (m_PeerKind == kClient || !m_Players.empty())
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Second player assignment from %s ignored.",
                   sender.ToString().c_str());
        return;
    }
    m_Scratch.SetData(m_Packet->data, m_Packet->length);
    m_Scratch.IgnoreBits(8);
    int32_t version = 0, serverIndex = 0, ownIndex = 0;
    uint32_t batchSize = 0, batchCount = 0;
    // The upper limit keeps the batch size positive when cast to int32_t. The count must fit the
    // data: with 96 bits left at most 3 batches are accepted, so the reads in the loop below
    // cannot run out.
    if (!m_Scratch.ReadInt32(version) || !m_Scratch.ReadInt32(serverIndex) || !m_Scratch.ReadInt32(ownIndex) ||
        !m_Scratch.ReadUInt32(batchSize) || !m_Scratch.ReadUInt32(batchCount) || batchSize == 0 ||
        batchSize > 0x7FFFFFFFu || batchCount > m_Scratch.GetNumberOfUnreadBits() / 32)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed player assignment from %s ignored.",
                   sender.ToString().c_str());
        return;
    }
    m_OwnPlayerIndex = ownIndex;
    // Reset comes before AddBatch because it sets up the batch size and the indices that the added
    // batches are used with.
    m_ViewIDAllocator.Reset(static_cast<int32_t>(batchSize), m_ViewIDReserve, serverIndex, ownIndex);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        m_Scratch.ReadUInt32(batch);
        m_ViewIDAllocator.AddBatch(batch);
    }
    // A client's player list holds one record, the server. Its address is the sender, so behind a
    // proxy it is the proxy's address, where messages for the server have to go.
    PlayerRecord server;
    server.playerIndex = serverIndex;
    server.scopeSlot = 0;
    server.address = sender;
    m_Players.push_back(server);
    m_PeerKind = kClient;
    // All 32 group bits set: a new client starts out sending in every group.
    m_SendGroups = ~0u;
    // From here on the server is reached through the proxy, so comparisons with m_ServerAddress
    // must match the proxy's address.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Announced only when index, allocator, server record and peer kind are all in place, since
    // scripts may use the network from the announcement.
    Announce(kOnConnectedToServer);
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Set player ID to %d\n", ownIndex);
}

// Announces first and erases afterwards, so the record can still be found by code that the
// announcement runs, already marked as disconnecting.
void NetworkManager::RemovePlayer(const peer::SystemAddress& address)
{
    PlayerRecord* player = FindPlayer(address);
    if (player == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "A client which was not in the connected player list disconnected. ???");
        return;
    }
    player->disconnecting = true;
    // Copied because "player" points into the m_Players vector, and any growth or erasure during
    // the announcement would leave that pointer dangling. The index is also what finds the record
    // again.
    const int playerIndex = player->playerIndex;
    Announce(kOnPlayerDisconnected, playerIndex);
    // The announcement may have changed the list.
    auto found = std::find_if(m_Players.begin(), m_Players.end(),
                              [&](const PlayerRecord& record) { return record.playerIndex == playerIndex; });
    // The announcement itself may have removed the record, for instance by ending the game; then
    // nothing is left to release.
    if (found == m_Players.end())
        return;
    // Frees the scope slot for a later player. A slot outside the list is skipped, as the list may
    // have changed meanwhile.
    if (found->scopeSlot >= 0 && found->scopeSlot < static_cast<int>(m_ScopeSlots.size()))
        m_ScopeSlots[static_cast<size_t>(found->scopeSlot)] = false;
    m_Players.erase(found);
}

void NetworkManager::HandleRemoveRPCs()
{
    const peer::SystemAddress sender = m_Packet->systemAddress;
    m_Scratch.SetData(m_Packet->data, m_Packet->length);
    m_Scratch.IgnoreBits(8);
    int32_t player = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    if (!m_Scratch.ReadInt32(player) || !viewID.Read(m_Scratch) || !m_Scratch.ReadUInt32(mask))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed remove RPCs request from %s ignored.",
                   sender.ToString().c_str());
        return;
    }
    // Only the server removes buffered calls; a client's request covers its own calls alone.
    const int senderIndex = FindPlayerIndex(sender);
    // A negative index means the sender is connected but has no player record, for example because
    // its client init has not arrived.
    if (m_PeerKind != kServer || senderIndex < 0)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Remove RPCs request from %s ignored: not from a client.",
                   sender.ToString().c_str());
        return;
    }
    if (player != senderIndex)
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Remove RPCs request of player %d limited to its own calls.",
                   senderIndex);
    // Passes the sender's index, never the one it asked for. RemoveRPC takes -1 as any player, so
    // a request from player 3 with -1 removes only the calls of player 3 that match the view and
    // the mask.
    RemoveRPC(senderIndex, viewID, mask);
}

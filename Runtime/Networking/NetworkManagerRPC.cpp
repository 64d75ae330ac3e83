// The network manager's remote procedure calls: script calls on views (relayed and buffered by the
// server), the RPC buffer, the view-ID batch calls and network destruction.
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/RpcParameters.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"

namespace networkmanagerrpc_detail
{
// The low two bits of a mode pick the targets and the next bit asks for buffering. Mode 6 gives
// targets 6 & 3 = 2, so the call goes to the players, and 6 & 4 is set, so it is kept for replay
// too. Targets 0 and 3 send to no player.
constexpr int kModeTargets = 3;
constexpr int kModeBuffered = 4;

// Gives the handler its own stream, read from the first bit. The length is in bits because a
// payload need not end on a byte boundary.
peer::BitStream ParametersOf(const peer::RpcParameters& call)
{
    peer::BitStream stream;
    stream.SetBits(call.input, call.numberOfBitsOfData);
    return stream;
}
}  // namespace networkmanagerrpc_detail

using namespace networkmanagerrpc_detail;

// Makes one delivery to one player; the other sends to players here go through it, so the choice
// between direct and proxied routes lives in one place. The timestamp may be null, as it is for
// view-ID batches and network destruction.
bool NetworkManager::CallRPC(const char* name, const peer::BitStream& parameters, const PlayerRecord& player,
                             const uint64_t* timestamp)
{
    // A relayed player is reached by sending to the proxy and naming the player's address as the
    // final destination.
    if (player.relayed)
        return m_Peer->RPCThroughProxy(name, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                                       m_ProxyAddress, player.address, timestamp);
    return m_Peer->RPC(name, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0, player.address, false,
                       timestamp);
}

// A relay passes the original sender as the excluded address so that the sender does not get its
// own call back. Calls that start on the server pass a default-constructed address, which is meant
// to match no player.
void NetworkManager::SendRPCToPlayers(const char* name, const peer::BitStream& parameters,
                                      const peer::SystemAddress& excluded, const uint64_t* timestamp, uint32_t group)
{
    // Copied: a failed send never changes the list, but a caller's handler might.
    const std::vector<PlayerRecord> players = m_Players;
    for (const PlayerRecord& player : players)
    {
        if (player.address == excluded || player.disconnecting || !MaySendGroup(player.address, static_cast<int>(group)))
            continue;
        // A failed send is logged and the loop goes on, so one unreachable player does not cost
        // the others the call.
        if (!CallRPC(name, parameters, player, timestamp))
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Couldn't send RPC function '%s'\n", name);
    }
}

// Does the server's share of a call that came from another player. HandleScriptRPC calls it on
// clients as well, where it ends at the peer-kind check. The original timestamp is passed on, so
// receivers see when the call was made and not when it was relayed.
void NetworkManager::RelayRPC(const char* name, int mode, const NetworkViewID& viewID, uint32_t group,
                              uint64_t timestamp, const peer::SystemAddress& sender, const peer::BitStream& parameters)
{
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Relay RPC - name: %s - mode %d - sender %s", name, mode & kModeTargets,
               sender.ToString().c_str());
    if (m_PeerKind != kServer)
        return;
    const int targets = mode & kModeTargets;
    if (targets == 1 || targets == 2)
        SendRPCToPlayers(name, parameters, sender, &timestamp, group);
    // Buffering does not depend on sending: mode 4 has targets 0, so it reaches no current player
    // but is still stored. The sender is stored by player index, which is what RemoveRPC matches
    // against.
    if ((mode & kModeBuffered) != 0)
        BufferRPC(name, FindPlayerIndex(sender), viewID, group, parameters);
}

// Appends at the end, so ReplayRPCBuffer sends the calls in the order in which they were buffered.
// Repeated calls are not merged.
void NetworkManager::BufferRPC(const char* name, int player, const NetworkViewID& viewID, uint32_t group,
                               const peer::BitStream& parameters)
{
    BufferedRPC entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.player = player;
    entry.group = group;
    // The entry owns a stream of its own because the callers pass a local one that is gone when
    // they return.
    entry.parameters = std::make_unique<peer::BitStream>();
    entry.parameters->SetBits(parameters.GetData(), parameters.GetNumberOfBitsUsed());
    m_RPCBuffer.push_back(std::move(entry));
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Added RPC '%s' to buffer.", name);
}

// Sends the whole buffer to one player and leaves it unchanged, so the next player can be given
// the same calls. A failed entry is logged and the rest are still tried.
void NetworkManager::ReplayRPCBuffer(const PlayerRecord& player)
{
    // Stamped with the time of the replay.
    const uint64_t now = m_Peer->GetTime();
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (!CallRPC(entry.name.c_str(), *entry.parameters, player, &now))
            NetworkLog(m_DebugLevel, kNetLogError, 0,
                       player.relayed ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client");
}

// Removes the entries that pass all three filters: group, view and player. A zero view ID matches
// every view and player -1 matches every player. A client does not touch its own buffer but asks
// the server to do the removal.
void NetworkManager::RemoveRPC(int player, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (m_PeerKind == kClient)
    {
        // The scratch stream is a shared member, so it must be emptied before use. The order of
        // the writes below is the message layout, and the receiving side has to read the fields in
        // the same order.
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kRemoveRPCsMessage);
        m_Scratch.WriteInt32(player);
        viewID.Write(m_Scratch);
        m_Scratch.WriteUInt32(groupMask);
        if (m_Peer->Send(m_Scratch, peer::kHighPriority, peer::kReliableOrdered, 0, m_ServerAddress, false))
            NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Sent remove RPCs player command to server");
        else
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();)
    {
        // Each group has one bit in the mask: group 5 is removed when bit 0x20 is set. Masking
        // with 31 keeps the shift within the 32-bit width, so group 33 would test bit 1.
        const bool matches = (groupMask & (1u << (entry->group & 31))) != 0 &&
                             (viewID.IsZero() || entry->viewID == viewID) && (player == -1 || entry->player == player);
        if (!matches)
        {
            ++entry;
            continue;
        }
        // Logged before the erase, which destroys the name and the IDs being printed.
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                   entry->name.c_str(), entry->viewID.ToString().c_str(), entry->player, static_cast<int>(entry->group));
        // Erasing invalidates the iterator, so the loop continues from the one that erase returns
        // and advances by itself only on entries it keeps.
        entry = m_RPCBuffer.erase(entry);
        ++removed;
    }
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "%d RPC function were removed with RemoveRPC", removed);
}

// ---- Script calls ----

void NetworkManager::RegisterScriptRPC(const std::string& name)
{
    // Refuses the empty name and names that begin with two underscores. A single "_" passes,
    // because the comparison then sees only one character.
    if (name.empty() || name.compare(0, 2, "__") == 0)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "'%s' cannot be a script RPC name.", name.c_str());
        return;
    }
    // The insert reports true only for a new name, so registering a name again does not hand the
    // peer a second handler. The peer is given this manager as context, and ScriptRPCHandler casts
    // it back.
    if (m_ScriptRPCNames.insert(name).second)
        m_Peer->RegisterRPC(name.c_str(), &ScriptRPCHandler, this);
}

// A client sends the call to the server alone, which spreads it by its mode; a server sends and
// buffers it directly. The call is not invoked locally here.
bool NetworkManager::SendScriptRPC(const std::string& name, NetworkView& view, int mode,
                                   const peer::BitStream& arguments)
{
    if (m_PeerKind == kNotConnected)
    {
        NetworkLog(m_DebugLevel, kNetLogError, view.GetInstanceID(), "Can't send RPC function '%s' since no connection was started.", name.c_str());
        return false;
    }
    peer::BitStream parameters;
    // The payload is the view ID, the mode in 8 bits, then the script's arguments. HandleScriptRPC
    // reads it in this order, so both must change together.
    view.GetViewID().Write(parameters);
    parameters.WriteUInt8(static_cast<uint8_t>(mode));
    parameters.WriteStream(arguments);
    const uint64_t now = m_Peer->GetTime();
    if (m_PeerKind == kClient)
    {
        const bool sent = m_Peer->RPC(name.c_str(), &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                                      m_ServerAddress, false, &now);
        if (!sent)
            NetworkLog(m_DebugLevel, kNetLogGatedError, view.GetInstanceID(), "Couldn't send RPC function '%s'\n", name.c_str());
        return sent;
    }
    const uint32_t group = static_cast<uint32_t>(view.GetGroup());
    const int targets = mode & kModeTargets;
    if (targets == 1 || targets == 2)
        SendRPCToPlayers(name.c_str(), parameters, peer::SystemAddress(), &now, group);
    // Stored under the server's own player index, so that RemoveRPC can pick out the server's
    // calls like those of any other player.
    if ((mode & kModeBuffered) != 0)
        BufferRPC(name.c_str(), m_OwnPlayerIndex, view.GetViewID(), group, parameters);
    // On a server the result says that the call was processed; sends that failed for single
    // players show up only in the log.
    return true;
}

void NetworkManager::ScriptRPCHandler(void* manager, const peer::RpcParameters& call)
{
    static_cast<NetworkManager*>(manager)->HandleScriptRPC(call);
}

// Checks the payload, the sender, the view and the group before anything else happens, so a call
// that fails one of them is neither relayed, buffered nor invoked.
void NetworkManager::HandleScriptRPC(const peer::RpcParameters& call)
{
    peer::BitStream parameters = ParametersOf(call);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Read(parameters) || !parameters.ReadUInt8(mode))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed RPC '%s' from %s dropped.", call.functionName,
                   call.sender.ToString().c_str());
        return;
    }
    const PlayerRecord* sender = FindPlayer(call.sender);
    if (sender == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "RPC '%s' from %s dropped: the sender is not connected.",
                   call.functionName, call.sender.ToString().c_str());
        return;
    }
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", call.functionName,
                   viewID.ToString().c_str());
        return;
    }
    // The group comes from the local view and not from the message, so a sender cannot choose it.
    const uint32_t group = static_cast<uint32_t>(view->GetGroup());
    // The sender's record holds one bit for each group: a view in group 3 needs bit 0x08.
    if ((sender->receiveGroups & (1u << group)) == 0)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, view->GetInstanceID(),
                   "RPC '%s' was ignored since the group of the network view is disabled.", call.functionName);
        return;
    }
    // Copied while the record pointer is known to be good, since the index is needed again after
    // the relay.
    const int senderIndex = sender->playerIndex;
    // Relaying comes before the local invocation. The stream now stands just behind the mode, so
    // the invoker starts reading at the script's first argument.
    RelayRPC(call.functionName, mode, viewID, group, call.remoteTimestamp, call.sender, parameters);

    NetworkMessageInfo info;
    // Peer times are in milliseconds and scripts get seconds: 2500 becomes 2.5. A call without a
    // timestamp is marked by -1.
    info.timestamp = call.hasTimestamp ? static_cast<double>(call.remoteTimestamp) / 1000.0 : -1;
    info.sender = senderIndex;
    info.viewID = viewID;
    if (m_ScriptRPCInvoker)
        m_ScriptRPCInvoker(*view, call.functionName, parameters, info);
}

// ---- View-ID batches ----

bool NetworkManager::RequestViewIDBatch()
{
    if (m_PeerKind != kClient)
        return false;
    peer::BitStream none;
    if (!m_Peer->RPC(kRequestViewIDBatchRPC, &none, peer::kHighPriority, peer::kReliableOrdered, 0, m_ServerAddress,
                     false, nullptr))
        return false;
    // Counted only once the request has gone out, so a failed send leaves no request waiting for
    // an answer. ReceiveViewIDBatchHandler takes the count down again.
    ++m_ViewIDAllocator.m_OutstandingRequests;
    return true;
}

void NetworkManager::RequestViewIDBatchHandler(void* context, const peer::RpcParameters& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(context);
    // A peer that is not the server gets -1 as well, so the single test below covers both the
    // wrong role and an unknown sender.
    const int player = manager.m_PeerKind == kServer ? manager.FindPlayerIndex(call.sender) : -1;
    if (player < 0)
    {
        NetworkLog(manager.m_DebugLevel, kNetLogGatedError, 0,
                   "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // The batch is granted under the player's index, the same kind of index that MayControlView
    // compares with a view's owner.
    const uint32_t batch = manager.m_ViewIDAllocator.GrantBatch(player);
    peer::BitStream answer;
    answer.WriteUInt32(batch);
    // The lookup can be dereferenced because the index search above has just found this sender.
    // CallRPC also takes care of a client that sits behind the proxy.
    if (manager.CallRPC(kReceiveViewIDBatchRPC, answer, *manager.FindPlayer(call.sender), nullptr))
        NetworkLog(manager.m_DebugLevel, kNetLogTrace, 0, "Sent batch %u of size %d to %d\n", batch,
                   manager.m_ViewIDAllocator.GetBatchSize(), player);
    else
        NetworkLog(manager.m_DebugLevel, kNetLogGatedError, 0, "Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatchHandler(void* context, const peer::RpcParameters& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(context);
    peer::BitStream parameters = ParametersOf(call);
    uint32_t batch = 0;
    // A batch counts only on a client and only from its server; anything else is dropped before
    // the allocator or the request count changes.
    if (!parameters.ReadUInt32(batch) || manager.m_PeerKind != kClient || call.sender != manager.m_ServerAddress)
    {
        NetworkLog(manager.m_DebugLevel, kNetLogGatedError, 0, "Failed receiving RPC batch index");
        return;
    }
    manager.m_ViewIDAllocator.AddBatch(batch);
    --manager.m_ViewIDAllocator.m_OutstandingRequests;
}

// ---- Destruction ----

bool NetworkManager::MayControlView(const peer::SystemAddress& sender, const NetworkViewID& viewID)
{
    // A client obeys only its server. On the server the sender must be a known player and the
    // view's owner; the index is tested first so that the negative index of an unknown sender is
    // never compared with an owner. When not connected the answer is false.
    if (m_PeerKind == kClient)
        return sender == m_ServerAddress;
    const int senderIndex = FindPlayerIndex(sender);
    return m_PeerKind == kServer && senderIndex >= 0 && m_ViewIDAllocator.FindOwner(viewID) == senderIndex;
}

void NetworkManager::NetworkDestroy(const NetworkViewID& viewID)
{
    NetworkView* view = FindView(viewID);
    // An unknown view does not stop the request: it goes out under group 0 and only the local
    // destruction is skipped.
    const uint32_t group = view != nullptr ? static_cast<uint32_t>(view->GetGroup()) : 0;
    peer::BitStream parameters;
    viewID.Write(parameters);
    // The server tells the players itself. A client tells only the server, whose
    // HandleNetworkDestroy passes it on to the others.
    if (m_PeerKind == kServer)
        SendRPCToPlayers(kNetworkDestroyRPC, parameters, peer::SystemAddress(), nullptr, group);
    else if (m_PeerKind == kClient)
        m_Peer->RPC(kNetworkDestroyRPC, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0, m_ServerAddress,
                    false, nullptr);
    if (view != nullptr)
        DestroyObjectDelayed(view->GetGameObjectPtr(), 0);
}

void NetworkManager::NetworkDestroyHandler(void* manager, const peer::RpcParameters& call)
{
    static_cast<NetworkManager*>(manager)->HandleNetworkDestroy(call);
}

void NetworkManager::HandleNetworkDestroy(const peer::RpcParameters& call)
{
    peer::BitStream parameters = ParametersOf(call);
    NetworkViewID viewID;
    if (!viewID.Read(parameters))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Malformed network destroy from %s dropped.",
                   call.sender.ToString().c_str());
        return;
    }
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Network destroying view ID '%s'", viewID.ToString().c_str());
    // Only the server, or on the server the view's owner, destroys a view.
    if (!MayControlView(call.sender, viewID))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Network destroy of view '%s' from %s dropped: the sender does not own the view.",
                   viewID.ToString().c_str(), call.sender.ToString().c_str());
        return;
    }
    // Stays 0 when the view is not found here, and a server still relays the request in that case,
    // since other players may have the view.
    uint32_t group = 0;
    if (NetworkView* view = FindView(viewID))
    {
        group = static_cast<uint32_t>(view->GetGroup());
        DestroyObjectDelayed(view->GetGameObjectPtr(), 0);
    }
    else
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                   viewID.ToString().c_str());
    // Reading the view ID moved the read position, so the stream is rewound before it is relayed.
    // The sender is left out because NetworkDestroy has already dealt with its own copy.
    parameters.ResetReadPointer();
    if (m_PeerKind == kServer)
        SendRPCToPlayers(kNetworkDestroyRPC, parameters, call.sender, nullptr, group);
}

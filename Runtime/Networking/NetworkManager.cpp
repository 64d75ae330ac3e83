/*
 * Runs a peer as server or client: it starts and ends connections, keeps the player list and sends
 * view state. InitializeServer takes the server role at once, while Connect only sends a request
 * and remembers the target. NetworkUpdate is the frame step; it handles waiting packets first and
 * then, at the send rate, lets the views send. Disconnect returns the shared state, such as role,
 * players, groups and buffered calls, to its starting point and is also used by construction and
 * shutdown. Pings run beside this on one worker thread, with further requests queued.
 */
#include "Runtime/Networking/NetworkManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkScriptCalls.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/PingRequest.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace networkmanager_detail
{
// The processor argument records the worker's role; it changes nothing.
constexpr int kFirstPingProcessor = -1;
constexpr int kQueuedPingProcessor = 2;

constexpr uint16_t kFacilitatorPort = 50005;
constexpr uint16_t kTesterPort = 10737;
constexpr uint16_t kProxyPort = 10746;

// Runs on the worker thread. It gives up the reference StartPing took, so the request must not be
// touched after the release.
void* PingEntry(void* userData)
{
    PingRequest* request = static_cast<PingRequest*>(userData);
    MeasurePing(*request);
    request->Release();
    return nullptr;
}

// The address part stays 0 until it is resolved; the facilitator and proxy addresses go through
// ResolveServiceAddress before a connection is tried.
peer::SystemAddress DefaultServiceAddress(uint16_t port)
{
    peer::SystemAddress address;
    address.binaryAddress = 0;
    address.port = port;
    return address;
}

void RegisterNetworkManagerClassRecord()
{
    // The base comes first because the record below names it as the parent class.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kNetworkManagerClassID, kGlobalGameManagerClassID, "NetworkManager", sizeof(NetworkManager),
                          ProduceObject<NetworkManager>, false);
}
}  // namespace networkmanager_detail

using namespace networkmanager_detail;

NetworkManager::NetworkManager(MemoryLabel label)
    : GlobalGameManager(label),
      m_ProxyAddress(DefaultServiceAddress(kProxyPort)),
      m_TesterAddress(DefaultServiceAddress(kTesterPort)),
      m_FacilitatorAddress(DefaultServiceAddress(kFacilitatorPort))
{
    m_ViewIDAllocator.Reset(ViewIDAllocator::kDefaultBatchSize, ViewIDAllocator::kDefaultReserve, 0, -1);
    m_ScriptRPCInvoker = &InvokeScriptRPC;
    // The peer must exist before Disconnect, which uses it without a null test. Disconnect then
    // gives the remaining fields their idle values, so these are kept in one place.
    CreatePeer(peer::GetSystemPeerClock());
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    // The worker is waited for before members go away, because the thread object belongs to this
    // manager.
    if (m_PingWorkerStarted)
        m_PingThread.WaitForExit(true);
    m_PingWorkerStarted = false;
    m_Tester.reset();
    // The plugin is a member of this manager, so it is detached while both it and the peer still
    // exist.
    if (m_NatClientAttached)
        m_Peer->DetachPlugin(&m_NatClient);
    // Queued requests never reached the worker, so the reference StartPing took for each is given
    // back here.
    for (PingRequest* queued : m_PingQueue)
        queued->Release();
    // The views outlive no manager: they forget it.
    for (NetworkView* view : m_AllViews)
    {
        view->m_InManager = false;
        view->m_Manager = nullptr;
    }
}

// Replaces the current peer. A new peer knows no handlers, so the built-in calls and every script
// call name gathered so far are registered again, each with this manager as its context.
void NetworkManager::CreatePeer(peer::PeerClock& clock)
{
    m_Peer = std::make_unique<peer::Peer>(clock);
    m_Peer->RegisterRPC(kRequestViewIDBatchRPC, &RequestViewIDBatchHandler, this);
    m_Peer->RegisterRPC(kReceiveViewIDBatchRPC, &ReceiveViewIDBatchHandler, this);
    m_Peer->RegisterRPC(kNetworkDestroyRPC, &NetworkDestroyHandler, this);
    m_Peer->RegisterRPC(kNetworkInstantiateRPC, &NetworkInstantiateHandler, this);
    for (const std::string& name : m_ScriptRPCNames)
        m_Peer->RegisterRPC(name.c_str(), &ScriptRPCHandler, this);
    m_Peer->SetOccasionalPing(true);
}

// Ignored while the peer is active, since replacing it would drop its connections.
void NetworkManager::UsePeerClock(peer::PeerClock& clock)
{
    if (m_Peer->IsActive())
        return;
    CreatePeer(clock);
}

// Serialized: "m_DebugLevel", "m_Sendrate", then "m_AssetToPrefab", a map of GUID to PPtr<GameObject>
// stored as a count and the pairs.
void NetworkManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    // The count precedes the pairs, and each pair is four GUID words followed by the prefab
    // reference; TransferRead and TransferTypeTree have to keep to this layout.
    transfer.WriteArraySize(static_cast<int32_t>(m_AssetToPrefab.size()));
    for (const auto& [guid, prefab] : m_AssetToPrefab)
    {
        for (uint32_t word : guid.data)
            transfer.Transfer(word);
        transfer.TransferPPtr(prefab.GetInstanceID(), "second", "PPtr<GameObject>");
    }
}

void NetworkManager::TransferRead(BinaryReadTransfer& transfer)
{
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    // A stored rate of 0 or less (or not a number) would send state every frame or never.
    if (!(m_Sendrate > 0) || !std::isfinite(m_Sendrate))
        m_Sendrate = 15;
    // Old entries are dropped first, so reading into a used manager does not mix two tables.
    m_AssetToPrefab.clear();
    int32_t count = 0;
    // A pair stores four words and a reference at least.
    transfer.ReadArraySize(count, 20);
    for (int32_t i = 0; i < count; ++i)
    {
        GUID guid;
        for (uint32_t& word : guid.data)
            transfer.Transfer(word);
        int32_t prefab = 0;
        transfer.TransferPPtr(prefab, "second", "PPtr<GameObject>");
        // If a GUID is stored twice, emplace keeps the first pair and ignores the later one.
        m_AssetToPrefab.emplace(guid, PPtr<GameObject>(prefab));
    }
}

// Only the references change, not the GUID keys, so the map can be edited in place. The reverse
// map is left alone here and is rebuilt by AwakeFromLoad.
void NetworkManager::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    for (auto& entry : m_AssetToPrefab)
    {
        int32_t prefab = entry.second.GetInstanceID();
        transfer.TransferPPtr(prefab, "second", "PPtr<GameObject>");
        entry.second = PPtr<GameObject>(prefab);
    }
}

// Describes the stored layout, not the contents: one sample pair with zero values stands for every
// element, even when the map is empty. Each Begin needs its matching End in reverse order.
void NetworkManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NetworkManager", this, kNoFieldFlags);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.BeginTransfer("m_AssetToPrefab", "map", &m_AssetToPrefab, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("first", "GUID", nullptr, kNoFieldFlags);
    const uint32_t word = 0;
    for (const char* name : {"data[0]", "data[1]", "data[2]", "data[3]"})
        transfer.Transfer(word, name);
    transfer.EndTransfer();
    transfer.TransferPPtr(0, "second", "PPtr<GameObject>");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
}

// The reverse map is not stored, so it is derived again from the loaded one. If two GUIDs name the
// same prefab, the first one visited is kept.
void NetworkManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
}

// Compares word by word, and the first difference decides: {1, 5, 0, 0} comes before {1, 6, 0, 0}.
// Equal GUIDs give false, as an ordered container requires.
bool NetworkManager::GUIDLess::operator()(const GUID& a, const GUID& b) const
{
    for (int i = 0; i < 4; ++i)
        if (a.data[i] != b.data[i])
            return a.data[i] < b.data[i];
    return false;
}

// Senders look up the GUID by prefab and receivers the prefab by GUID, so both maps are filled.
void NetworkManager::RegisterNetworkPrefab(const GUID& asset, GameObject& prefab)
{
    m_AssetToPrefab[asset] = PPtr<GameObject>(&prefab);
    m_PrefabToAsset.emplace(prefab.GetInstanceID(), asset);
}

void NetworkManager::SetSendRate(float rate)
{
    // NetworkUpdate divides by this rate, so 0 and negative values are refused. Not a number fails
    // the comparison, and infinity fails the second test. A refused rate leaves the former one in
    // force.
    if (rate > 0 && std::isfinite(rate))
        m_Sendrate = rate;
    else
        NetworkLog(m_DebugLevel, kNetLogError, 0, "The send rate must be above 0; %g is ignored.", rate);
}

// The peer's clock counts milliseconds: 1500 gives 1.5.
double NetworkManager::NowSeconds()
{
    return static_cast<double>(m_Peer->GetTime()) / 1000.0;
}

// Scripts hear the message before the observer does, so the observer runs after any changes they
// made.
void NetworkManager::Announce(const ComponentMessage& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToEveryone(message, data);
    if (m_AnnounceObserver)
        m_AnnounceObserver(message, value);
}

// The message carries no value; the observer is given 0 in its place.
void NetworkManager::Announce(const ComponentMessage& message)
{
    MessageData data;
    SendMessageToEveryone(message, data);
    if (m_AnnounceObserver)
        m_AnnounceObserver(message, 0);
}

// ---- Starting and ending ----

int NetworkManager::InitializeServer(int connections, uint16_t port, const char* bindAddress)
{
    if (connections < 0)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "A server needs 0 or more connections, not %d.", connections);
        return kErrorIncorrectParameters;
    }
    // A running peer is ended first, but with its settings kept, so a password set beforehand
    // still guards the new server.
    if (m_Peer->IsActive())
        Disconnect(0, false);
    // One slot more than asked for, so that a refused client still hears why.
    if (!m_Peer->Startup(static_cast<unsigned>(connections) + 1, port, bindAddress))
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to initialize network interface. Is the listen port already in use?");
        return kErrorCreateSocketOrThreadFailure;
    }
    // For 8 connections the peer was started with 9 slots, while the incoming limit stays at 8.
    m_Peer->SetMaximumIncomingConnections(static_cast<unsigned>(connections));
    m_PlayerLimit = connections;
    m_PeerKind = kServer;
    // The server is always player 0; Disconnect sets -1, meaning that no index has been given.
    m_OwnPlayerIndex = 0;
    // All 32 group bits are set, so the server's state pass starts with no group held back.
    m_SendGroups = ~0u;
    m_ViewIDAllocator.Reset(ViewIDAllocator::kDefaultBatchSize, m_ViewIDReserve, 0, 0);
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Running as server. Player ID is 0.");
    // A NAT server stays reachable by GUID through the facilitator; a relayed one asks the proxy.
    if (m_UseNat)
    {
        // The flag keeps the plugin from being attached twice when a server is started again.
        if (!m_NatClientAttached)
        {
            m_Peer->AttachPlugin(&m_NatClient);
            m_NatClientAttached = true;
        }
        // Neither a failed lookup nor a failed connection stops the server: the failure is logged
        // and starting goes on to success.
        if (ResolveServiceAddress(m_FacilitatorAddress, "Cannot resolve facilitator address, make sure you are "
                                                        "connected to the internet before running a server.") &&
            !ConnectToService(m_FacilitatorAddress, ""))
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to connect to NAT facilitator at %s",
                       m_FacilitatorAddress.ToString().c_str());
    }
    if (m_UseProxy && ResolveServiceAddress(m_ProxyAddress, "Cannot resolve proxy address, make sure you are connected "
                                                            "to the internet before running a server.") &&
        !ConnectToService(m_ProxyAddress, m_ProxyPassword))
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to connect to proxy server at %s\n",
                   m_ProxyAddress.ToString().c_str());
    Announce(kOnServerInitialized, 0);
    return kErrorNoError;
}

// Checks the target and starts the peer if needed, then leaves the rest to ConnectToServer. A null
// password counts as an empty one.
int NetworkManager::Connect(const char* host, uint16_t port, const char* password)
{
    if (host == nullptr || host[0] == '\0')
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "No host to connect to was given.");
        return kErrorEmptyConnectTarget;
    }
    // The role outlasts this call, so a server has to go through Disconnect before it can become a
    // client.
    if (m_PeerKind == kServer)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "A server cannot connect to another server.");
        return kErrorIncorrectParameters;
    }
    // An active peer is reused as it is; only an idle one is started.
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to initialize network connection before connecting.");
        return kErrorCreateSocketOrThreadFailure;
    }
    return ConnectToServer(host, port, password != nullptr ? password : "");
}

// Returns 0 once a request is on its way, -2 if the proxy cannot be resolved or reached and -3 if
// the peer refuses the attempt. A 0 does not mean connected: the role is not changed here.
int NetworkManager::ConnectToServer(const char* host, uint16_t port, const char* password)
{
    if (m_UseNat)
    {
        // A client does not use the NAT plugin. The setting itself is cleared too, so it must be
        // set again before a server that wants it.
        m_UseNat = false;
        if (m_NatClientAttached)
            m_Peer->DetachPlugin(&m_NatClient);
        m_NatClientAttached = false;
    }
    const int length = static_cast<int>(std::string(password).size());
    if (m_UseProxy)
    {
        if (!ResolveServiceAddress(m_ProxyAddress, "Cannot resolve proxy address, make sure you are connected to the "
                                                   "internet before connecting to a server."))
            return -2;
        if (!ConnectToService(m_ProxyAddress, m_ProxyPassword))
        {
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed to connect to proxy server at %s\n",
                       m_ProxyAddress.ToString().c_str());
            return -2;
        }
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Sent connect request to proxy at %s\n",
                   m_ProxyAddress.ToString().c_str());
        // The connection goes to the proxy, but the address kept is that of the real server behind
        // it.
        m_ServerAddress = peer::SystemAddress(host, port);
        if (length > 0)
            m_ConnectPassword = password;
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Running as client. No player ID set yet.");
        return 0;
    }
    if (!m_Peer->Connect(host, port, password, length))
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0,
                   "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                   "connections.");
        return -3;
    }
    if (length > 0)
        m_ConnectPassword = password;
    // The connect target is the server; other connections this peer makes are services.
    m_ServerAddress = peer::SystemAddress(host, port);
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    // The length is passed explicitly, so a zero byte inside the password does not end it early.
    m_Peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
}

bool NetworkManager::HasIncomingPassword() const
{
    return !m_Peer->GetIncomingPassword().empty();
}

// Ends every role and clears what belonged to the session. It can be called when nothing is
// running; no disconnection is then announced.
void NetworkManager::Disconnect(int timeoutMilliseconds, bool resetSettings)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        masterServer->UnregisterHost();
        masterServer->CloseQueryConnection();
    }
    // A negative timeout is raised to 0, because converted to unsigned it would become an enormous
    // wait.
    m_Peer->Shutdown(static_cast<unsigned>(std::max(timeoutMilliseconds, 0)));
    // The role is read here, before it is reset below, so scripts are told only if there was a
    // session. They run while the player list is still filled.
    if (m_PeerKind == kServer || m_PeerKind == kClient)
        Announce(kOnDisconnectedFromServer, peer::kIdDisconnectionNotification);
    if (resetSettings)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerKind = kNotConnected;
    m_QueueRunning = true;
    m_SendGroups = 0;
    m_RPCBuffer.clear();
    m_ServerAddress = peer::SystemAddress();
    m_ConnectPassword.clear();
    m_OwnPlayerIndex = -1;
    m_LastPlayerIndex = 0;
    // Puts the last send in the past: at 15 sends a second, any clock reading from 0 on already
    // allows the next state pass.
    m_LastSendTime = -1;
    m_InternalConnectPending = false;
    m_ScopeSlots.clear();
    // The views stay registered with the manager; only their network state starts afresh.
    for (NetworkView* view : m_AllViews)
        view->ResetNetworkState();
}

// ---- The frame ----

void NetworkManager::NetworkUpdate()
{
    m_Packet = nullptr;
    // While the queue is stopped nothing is fetched, so packets wait in the peer.
    if (m_QueueRunning)
        m_Packet = m_Peer->ReceiveIgnoreRPC();

    // An internal connection attempt gets five seconds. The flag is cleared before the
    // announcement, so the failure is reported once.
    if (m_InternalConnectPending && NowSeconds() - m_InternalConnectStart > 5)
    {
        m_InternalConnectPending = false;
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Unable to connect internally to NAT target(s), no response.");
        Announce(kOnFailedToConnect, kErrorNATTargetNotConnected);
    }
    if (m_Tester != nullptr)
        m_TesterStatus = m_Tester->Update();

    // A finished worker is collected first, so the next queued ping can start in the same frame.
    // At most one is started per update.
    ReapWorker();
    if (!m_PingWorkerStarted && !m_PingQueue.empty())
    {
        PingRequest* next = m_PingQueue.front();
        m_PingQueue.pop_front();
        RunWorker(*next, kQueuedPingProcessor);
    }

    while (m_Packet != nullptr)
    {
        // An empty packet counts as identifier 0. A timestamped packet has its mark in byte 0 and
        // the time in the next 8 bytes, so the real identifier is byte 9 and at least 10 bytes are
        // needed.
        int identifier = m_Packet->length > 0 ? m_Packet->data[0] : 0;
        if (identifier == peer::kIdTimestamp && m_Packet->length >= 10)
            identifier = m_Packet->data[9];
        MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        // Traffic from the master server is told apart by its address, not by its identifier.
        if (masterServer != nullptr && m_Packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->HandlePacket(*m_Packet);
        else
            HandlePacket(identifier);
        // The member is tested again because handling may have cleared it.
        if (m_Packet != nullptr)
            m_Peer->DeallocatePacket(m_Packet);
        m_Packet = nullptr;
        // Handling a packet can stop the queue; the packets behind it are then left for a later
        // update.
        if (!m_QueueRunning)
            break;
        m_Packet = m_Peer->ReceiveIgnoreRPC();
    }
    m_Packet = nullptr;

    if (m_Peer->IsActive())
    {
        const double now = NowSeconds();
        // At a rate of 15 a pass is due after more than about 0.067 seconds. The time is noted
        // only when a pass ran, so with no players it does not advance and the first player is
        // served without delay.
        if (now > m_LastSendTime + 1.0 / m_Sendrate && !m_Players.empty())
        {
            RunStatePass();
            m_LastSendTime = now;
        }
    }
}

void NetworkManager::RunStatePass()
{
    const peer::SystemAddress own = GetOwnAddress();
    // A view may leave the lists while its state is sent (a script destroys it).
    const std::vector<NetworkView*> views = m_SyncedViews;
    // The counter tells cheaply whether the copied list may hold a view that has left. While it is
    // unchanged, no search is made for each view.
    const uint64_t removals = m_SyncedViewRemovals;
    for (NetworkView* view : views)
    {
        // Only once a view has left the list are the rest looked up again.
        if (m_SyncedViewRemovals != removals &&
            std::find(m_SyncedViews.begin(), m_SyncedViews.end(), view) == m_SyncedViews.end())
            continue;
        // The group picks one bit of the mask, so group 3 tests the value 8; a cleared bit holds
        // back the view's state.
        if ((m_SendGroups & (1u << (view->GetGroup() & 31))) == 0)
            continue;
        if (m_PeerKind == kClient)
        {
            // A client sends only the views it owns, and only to the server; the server sends
            // state for every view in an enabled group.
            if (view->GetOwnerAddress() == own)
                view->SendStateUpdate(m_ServerAddress, false);
        }
        else if (m_PeerKind == kServer)
            view->SendStateToAll();
    }
}

// Goes further than Disconnect: service addresses, proxy and NAT settings, the tester and the
// identifier reserve return to their defaults as well. The peer gets up to 100 milliseconds to
// close.
void NetworkManager::NetworkShutdown()
{
    Disconnect(100, true);
    m_ViewIDReserve = ViewIDAllocator::kDefaultReserve;
    if (m_UseNat)
    {
        m_UseNat = false;
        if (m_NatClientAttached)
            m_Peer->DetachPlugin(&m_NatClient);
        m_NatClientAttached = false;
    }
    m_FacilitatorAddress = DefaultServiceAddress(kFacilitatorPort);
    m_TesterAddress = DefaultServiceAddress(kTesterPort);
    m_Tester.reset();
    m_TesterStatus = -1;
    m_PlayerLimit = 0;
    if (m_PingWorkerStarted)
    {
        m_PingThread.WaitForExit(true);
        m_PingWorkerStarted = false;
    }
    m_ProxyAddress = DefaultServiceAddress(kProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

// ---- Pings ----

void NetworkManager::RunWorker(PingRequest& request, int processor)
{
    m_PingThread.SetName("Ping");
    // Once the thread runs, the request's reference belongs to PingEntry, so it is not released
    // here.
    if (m_PingThread.Run(&PingEntry, &request, 0, processor))
    {
        m_PingWorkerStarted = true;
        return;
    }
    // Without a thread the ping still ends.
    request.SetTime(-1);
    // The time is set before the request is marked done, so whoever sees it done finds -1 and not
    // an older value.
    request.SetDone();
    request.Release();
}

// Joins the thread only after it has stopped running, so the frame does not wait for a slow ping.
void NetworkManager::ReapWorker()
{
    if (m_PingWorkerStarted && !m_PingThread.IsRunning())
    {
        m_PingThread.WaitForExit();
        m_PingWorkerStarted = false;
    }
}

// The reference taken here keeps the request alive until it ends in PingEntry, in RunWorker when
// no thread starts, or in the destructor. A finished worker still counts as started until
// ReapWorker runs, so a ping asked for in between is queued.
void NetworkManager::StartPing(PingRequest& request)
{
    request.Retain();
    if (!m_PingWorkerStarted)
        RunWorker(request, kFirstPingProcessor);
    else
        m_PingQueue.push_back(&request);
}

// ---- Players ----

int NetworkManager::FindPlayerIndex(const peer::SystemAddress& address) const
{
    for (const PlayerRecord& player : m_Players)
        if (player.address == address)
            return player.playerIndex;
    // No player has index -1 as a valid number, so callers can use it for an unknown sender.
    return -1;
}

// The result points into m_Players, so it must not be kept across a change to that list.
PlayerRecord* NetworkManager::FindPlayer(const peer::SystemAddress& address)
{
    for (PlayerRecord& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

peer::SystemAddress NetworkManager::PlayerAddress(int playerIndex) const
{
    for (const PlayerRecord& player : m_Players)
        if (player.playerIndex == playerIndex)
            return player.address;
    return peer::SystemAddress();
}

// An address without a player record may not send in any group. The group is wrapped to 0 to 31,
// so 35 tests the bit of group 3.
bool NetworkManager::MaySendGroup(const peer::SystemAddress& address, int group)
{
    if (const PlayerRecord* player = FindPlayer(address))
        return (player->sendGroups & (1u << (group & 31))) != 0;
    NetworkLog(m_DebugLevel, kNetLogInfo, 0, "NetworkPlayer instance not found for address %s, probably not connected",
               address.ToString().c_str());
    return false;
}

// An idle peer has no identity, so a default address is returned instead of asking it.
peer::SystemAddress NetworkManager::GetOwnAddress() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID() : peer::SystemAddress();
}

uint16_t NetworkManager::GetOwnPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

// Sets or clears one bit and leaves the other groups as they were. HandleNetworkInstantiate tests
// this mask; an unknown index changes nothing.
void NetworkManager::SetReceivingGroup(int playerIndex, int group, bool enabled)
{
    for (PlayerRecord& player : m_Players)
        if (player.playerIndex == playerIndex)
        {
            const uint32_t bit = 1u << (group & 31);
            player.receiveGroups = enabled ? player.receiveGroups | bit : player.receiveGroups & ~bit;
        }
}

// The counterpart for the mask that MaySendGroup reads.
void NetworkManager::SetSendingGroup(int playerIndex, int group, bool enabled)
{
    for (PlayerRecord& player : m_Players)
        if (player.playerIndex == playerIndex)
        {
            const uint32_t bit = 1u << (group & 31);
            player.sendGroups = enabled ? player.sendGroups | bit : player.sendGroups & ~bit;
        }
}

// A reliable message arrives in order; an unreliable one may be lost, and late ones are dropped,
// which suits state that is soon replaced.
bool NetworkManager::SendToPlayer(const peer::BitStream& stream, const PlayerRecord& player, bool reliable)
{
    const peer::PacketReliability reliability = reliable ? peer::kReliableOrdered : peer::kUnreliableSequenced;
    if (!player.relayed)
        return m_Peer->Send(stream, peer::kHighPriority, reliability, 0, player.address, false);
    // A relayed player is reached through the proxy, the message wrapped with its address.
    m_RelayStream.Reset();
    // The wrapped message is a marker byte, the player's address and then the original bytes. The
    // payload goes as whole bytes, so 13 bits take up 2.
    m_RelayStream.WriteUInt8(kRelayToClientMessage);
    m_RelayStream.WriteInvertedAddress(player.address);
    m_RelayStream.WriteBytes(stream.GetData(), stream.GetNumberOfBytesUsed());
    NetworkLog(m_DebugLevel, kNetLogTrace, 0, "Sending relay message through proxy, destination is %s",
               player.address.ToString().c_str());
    return m_Peer->Send(m_RelayStream, peer::kHighPriority, reliability, 0, m_ProxyAddress, false);
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerPtrFromContext(ManagerContext::kNetworkManager));
}

// The new manager is stored in the context at once, so the next call finds it instead of creating
// a second.
NetworkManager& GetOrCreateNetworkManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        return *manager;
    auto* created = static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
    SetManagerInContext(ManagerContext::kNetworkManager, created);
    return *created;
}

// Hands over only the callback; the class record is made when that callback runs.
void RegisterNetworkManagerClass()
{
    RegisterClassCallbacks(kNetworkManagerClassID, RegisterNetworkManagerClassRecord, nullptr, nullptr, nullptr);
}

#pragma once
// The network manager (the global manager in context slot 13): one server and its clients over our
// peer layer. It owns the peer, the connected players, the per-frame receive loop and its dispatch
// by identifier, the handshake that turns a connection into a player with view-ID batches, RPC
// relaying and buffering for later players, the network views and their state passes at the send
// rate, network destruction, and the pings (one worker thread, one request at a time, the rest
// queued for later frames). Main thread.
//
// What a peer may send is checked against who it is: a player assignment only from the server we
// connected to and once, a client init once per connection, state and destruction of a view only
// from the server or the view's owner, RPC removal only of the sender's own calls, an instantiation
// only numbered with the sender's own view IDs.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/SystemAddress.h"
#include "Runtime/Core/GUID.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Networking/BufferedRPC.h"
#include "Runtime/Networking/PlayerRecord.h"
#include "Runtime/Networking/ViewIDAllocator.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class ConnectionTester;
class GameObject;
class NetworkView;
class PingRequest;
class Transform;
struct ComponentMessage;
struct NetworkMessageInfo;
namespace peer
{
class Peer;
class PeerClock;
struct Packet;
struct RpcParameters;
}

class NetworkManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kNetworkManagerClassID;

    enum PeerKind
    {
        kNotConnected = 0,
        kServer = 1,
        kClient = 2,
    };

    // "OnFailedToConnect" values of our own; the others are the refusing notice's identifier.
    enum ConnectionError
    {
        kErrorNoError = 0,
        kErrorCreateSocketOrThreadFailure = -1,
        kErrorIncorrectParameters = -2,
        kErrorEmptyConnectTarget = -3,
        kErrorInternalDirectConnectFailed = -4,
        kErrorNATTargetNotConnected = -5,
    };

    explicit NetworkManager(MemoryLabel label);
    ~NetworkManager() override;
    int GetClassIDVirtual() const override { return kClassID; }
    const char* GetName() const override { return "NetworkManager"; }
    // Rebuilds the prefab-to-asset map from the asset-to-prefab map.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // ---- Starting and ending a game ----
    // Starts the peer with room for the connections on the port (0: any) and becomes the server,
    // announcing "OnServerInitialized". Answers 0 or a connection error.
    int InitializeServer(int connections, uint16_t port, const char* bindAddress = nullptr);
    // Starts a client peer when needed, then connects; 0, -2 (proxy connect failed) or -3.
    int Connect(const char* host, uint16_t port, const char* password);
    int ConnectToServer(const char* host, uint16_t port, const char* password);
    void SetIncomingPassword(const std::string& password);
    bool HasIncomingPassword() const;
    // Ends the game: unannounced when not connected, else "OnDisconnectedFromServer" with 19
    // before the players go.
    void Disconnect(int timeoutMilliseconds, bool resetSettings);

    // The per-frame hook: receives and dispatches every queued packet (unless a handler stops the
    // queue), runs the pings, and sends the views' state at most m_Sendrate times per second.
    void NetworkUpdate() override;
    // The quit hook: waits for the ping worker.
    void NetworkShutdown() override;

    // ---- Pings ----
    // Takes a reference for the worker; runs the request now when the worker is idle, else queues it.
    void StartPing(PingRequest& request);
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    bool IsPingWorkerBusy() const { return m_PingWorkerStarted; }

    // ---- State and players ----
    int GetPeerKind() const { return m_PeerKind; }
    bool IsServer() const { return m_PeerKind == kServer; }
    bool IsClient() const { return m_PeerKind == kClient; }
    int GetOwnPlayerIndex() const { return m_OwnPlayerIndex; }
    const std::vector<PlayerRecord>& GetPlayers() const { return m_Players; }
    int FindPlayerIndex(const peer::SystemAddress& address) const;
    PlayerRecord* FindPlayer(const peer::SystemAddress& address);
    peer::SystemAddress PlayerAddress(int playerIndex) const;
    bool MaySendGroup(const peer::SystemAddress& address, int group);
    // The peer's own internal address, unassigned when not active; its port, 0 when not active.
    peer::SystemAddress GetOwnAddress() const;
    uint16_t GetOwnPort() const;
    const peer::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    int GetPlayerLimit() const { return m_PlayerLimit; }
    // Set by a master-server redirect; disconnect notices from the old addresses are ignored.
    void SetFacilitatorAddress(const peer::SystemAddress& address);
    void SetOldMasterServerAddress(const peer::SystemAddress& address) { m_OldMasterServerAddress = address; }
    void SetSendGroups(uint32_t groups) { m_SendGroups = groups; }
    // Per player: which groups it may send to us and which it receives.
    void SetReceivingGroup(int playerIndex, int group, bool enabled);
    void SetSendingGroup(int playerIndex, int group, bool enabled);

    // ---- Settings ----
    float GetSendRate() const { return m_Sendrate; }
    // Passes per second, above 0.
    void SetSendRate(float rate);
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    bool IsMessageQueueRunning() const { return m_QueueRunning; }
    void SetMessageQueueRunning(bool running) { m_QueueRunning = running; }

    // ---- Views ----
    void AddView(NetworkView& view);
    void RemoveView(NetworkView& view);
    // Moves the view between the synced and unsynced lists after a mode change.
    void UpdateViewSyncList(NetworkView& view);
    // Synced views first, then the others; none logs the lookup failure.
    NetworkView* FindView(const NetworkViewID& viewID);
    int AllocateScopeSlot();
    int GetScopeSlotCount() const { return static_cast<int>(m_ScopeSlots.size()); }
    NetworkViewID AllocateViewID() { return m_ViewIDAllocator.AllocateViewID(); }
    bool IsOwnViewID(const NetworkViewID& viewID) const;
    ViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }
    // The player's scope for one view.
    void SetScope(NetworkView& view, int playerIndex, bool inScope);
    // Handles a state message (127 or 128, direct or relayed) in the stream from the sender.
    void HandleStateMessage(peer::BitStream& stream, const peer::SystemAddress& sender);
    // Client: asks the server for another batch of view identifiers.
    bool RequestViewIDBatch();

    // ---- RPCs ----
    // Makes a script RPC name callable by peers. Only registered names run; the others are
    // refused by the peer layer with a log.
    void RegisterScriptRPC(const std::string& name);
    // Runs an arriving script RPC: the view, the call's name, its argument bits and the info.
    typedef std::function<void(NetworkView& view, const std::string& name, peer::BitStream& arguments,
                               const NetworkMessageInfo& info)>
        ScriptRPCInvoker;
    void SetScriptRPCInvoker(ScriptRPCInvoker invoker) { m_ScriptRPCInvoker = std::move(invoker); }
    // A script call on a view: mode bits 0-1 select the targets (0 the server alone, 1 and 2 every
    // other player), bit 2 buffers it for later players. A client sends it to the server, which
    // relays it; a server sends and buffers it itself.
    bool SendScriptRPC(const std::string& name, NetworkView& view, int mode, const peer::BitStream& arguments);
    void SendRPCToPlayers(const char* name, const peer::BitStream& parameters, const peer::SystemAddress& excluded,
                          const uint64_t* timestamp, uint32_t group);
    void RelayRPC(const char* name, int mode, const NetworkViewID& viewID, uint32_t group, uint64_t timestamp,
                  const peer::SystemAddress& sender, const peer::BitStream& parameters);
    void BufferRPC(const char* name, int player, const NetworkViewID& viewID, uint32_t group,
                   const peer::BitStream& parameters);
    void ReplayRPCBuffer(const PlayerRecord& player);
    // Client: asks the server; server: removes matching buffered calls (player -1 and the zero
    // view match any).
    void RemoveRPC(int player, const NetworkViewID& viewID, uint32_t groupMask);
    size_t GetBufferedRPCCount() const { return m_RPCBuffer.size(); }
    const std::list<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    // ---- Destruction ----
    // Destroys the view's game object here and on every other peer.
    void NetworkDestroy(const NetworkViewID& viewID);

    // ---- NAT punch-through, proxy server and connection tester ----
    // Service addresses with IP 0 are looked up by this host name (a setting).
    void SetDefaultServiceHost(const std::string& host) { m_DefaultServiceHost = host; }
    void SetTesterAddress(const peer::SystemAddress& address) { m_TesterAddress = address; }
    const peer::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    // Relaying through the proxy server, for servers (set before starting) and clients (before
    // connecting). The proxy's address stays what it was set to.
    void SetProxy(bool use, const peer::SystemAddress& address, const std::string& password);
    bool IsUsingProxy() const { return m_UseProxy; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    // A server with NAT in use stays connected to the facilitator, so that clients reach it by GUID.
    void SetUseNat(bool use) { m_UseNat = use; }
    bool IsUsingNat() const { return m_UseNat; }
    // Client: connects to the server with the GUID through NAT punch-through at the facilitator.
    int ConnectByGuid(const peer::PeerGuid& target, const char* password);
    // Client: pings the hosts at the port; the first to answer is connected to (5 s at most).
    int ConnectToInternalAddresses(const std::vector<std::string>& hosts, uint16_t port, const char* password);
    // Starts a test (NAT type, or whether the tester reaches this game's port) unless one runs;
    // the status so far (see ConnectionTester.h).
    int TestConnection(bool natType);
    int GetTesterStatus() const { return m_TesterStatus; }

    // ---- Instantiation ----
    struct GUIDLess
    {
        bool operator()(const GUID& a, const GUID& b) const;
    };
    typedef std::map<GUID, PPtr<GameObject>, GUIDLess> AssetToPrefabMap;
    // The prefabs peers may instantiate, by asset GUID.
    void RegisterNetworkPrefab(const GUID& asset, GameObject& prefab);
    const AssetToPrefabMap& GetAssetToPrefab() const { return m_AssetToPrefab; }
    // Clones the prefab here and on every other peer (buffered for later players), its network
    // views numbered with fresh identifiers of this peer. Null when it cannot.
    GameObject* NetworkInstantiate(GameObject& prefab, const Vector3f& position, const Quaternionf& rotation,
                                   int group);
    // Performs an instantiation's parameters from the sender; the clone or null.
    Object* InstantiateFromMessage(peer::BitStream& parameters, const peer::SystemAddress& sender, uint64_t timestamp);
    // In hierarchy order (components, then children depth first): counts the views, or with
    // assign gives each the next identifier while any remain.
    int AssignViewIDsInHierarchy(Transform& transform, const std::vector<NetworkViewID>& viewIDs, size_t& next,
                                 bool assign);

    // ---- For tests ----
    // A new peer reading the clock (only while not active).
    void UsePeerClock(peer::PeerClock& clock);
    peer::Peer& GetPeer() { return *m_Peer; }
    // Called with every script message the manager announces, after it was sent.
    typedef std::function<void(const ComponentMessage& message, int value)> AnnounceObserver;
    void SetAnnounceObserver(AnnounceObserver observer) { m_AnnounceObserver = std::move(observer); }

private:
    friend class NetworkView;

    void CreatePeer(peer::PeerClock& clock);
    void Announce(const ComponentMessage& message, int value);
    void Announce(const ComponentMessage& message);
    double NowSeconds();

    // Dispatch and handshake.
    void HandlePacket(int identifier);
    void HandleConnectionAccepted();
    void HandleDisconnection(int identifier);
    void HandlePlayerAssignment();
    void HandleRemoveRPCs();
    // A client init read from the scratch stream, for a direct client or one behind the proxy.
    void HandleClientInit(const peer::SystemAddress* proxied);
    void HandleRelayedMessage();
    void HandleRelaySetUpReply();
    void HandleNatOutcome(int identifier);
    void HandlePong();
    bool ResolveServiceAddress(peer::SystemAddress& address, const char* failure);
    bool ConnectToService(const peer::SystemAddress& address, const std::string& password);
    void RemovePlayer(const peer::SystemAddress& address);
    void RunStatePass();

    // Send helpers.
    bool SendToPlayer(const peer::BitStream& stream, const PlayerRecord& player, bool reliable);
    bool CallRPC(const char* name, const peer::BitStream& parameters, const PlayerRecord& player,
                 const uint64_t* timestamp);

    // RPC handlers.
    static void ScriptRPCHandler(void* manager, const peer::RpcParameters& call);
    static void RequestViewIDBatchHandler(void* manager, const peer::RpcParameters& call);
    static void ReceiveViewIDBatchHandler(void* manager, const peer::RpcParameters& call);
    static void NetworkDestroyHandler(void* manager, const peer::RpcParameters& call);
    static void NetworkInstantiateHandler(void* manager, const peer::RpcParameters& call);
    void HandleNetworkInstantiate(const peer::RpcParameters& call);
    // Server: false (logged) for a malformed call or one numbered with view IDs not the sender's.
    bool MayInstantiateWith(peer::BitStream& parameters, const PlayerRecord& sender);
    void HandleScriptRPC(const peer::RpcParameters& call);
    void HandleNetworkDestroy(const peer::RpcParameters& call);
    bool MayControlView(const peer::SystemAddress& sender, const NetworkViewID& viewID);

    // Pings.
    void RunWorker(PingRequest& request, int processor);
    void ReapWorker();

    std::unique_ptr<peer::Peer> m_Peer;
    peer::Packet* m_Packet = nullptr;
    peer::BitStream m_Scratch;
    bool m_QueueRunning = true;
    float m_Sendrate = 15;
    double m_LastSendTime = -1;
    int m_PeerKind = kNotConnected;
    int m_OwnPlayerIndex = -1;
    int m_LastPlayerIndex = 0;
    int m_ViewIDReserve = ViewIDAllocator::kDefaultReserve;
    int m_DebugLevel = 0;
    uint32_t m_SendGroups = 0;
    int m_PlayerLimit = 0;
    peer::SystemAddress m_ServerAddress;
    std::string m_ConnectPassword;
    peer::SystemAddress m_ProxyAddress;
    peer::SystemAddress m_TesterAddress;
    peer::SystemAddress m_FacilitatorAddress;
    peer::SystemAddress m_OldMasterServerAddress;
    peer::SystemAddress m_OldFacilitatorAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    std::string m_DefaultServiceHost = "127.0.0.1";
    bool m_UseNat = false;
    peer::NatPunchthroughClient m_NatClient;
    bool m_NatClientAttached = false;
    peer::PeerGuid m_NatTarget;
    bool m_InternalConnectPending = false;
    double m_InternalConnectStart = 0;
    std::unique_ptr<ConnectionTester> m_Tester;
    int m_TesterStatus = -1;

    std::list<BufferedRPC> m_RPCBuffer;
    std::vector<NetworkView*> m_SyncedViews;
    // Counts views taken out of m_SyncedViews, so that a state pass knows
    // whether the list it copied still holds every view.
    uint64_t m_SyncedViewRemovals = 0;
    std::vector<NetworkView*> m_UnsyncedViews;
    std::vector<NetworkView*> m_AllViews;
    std::vector<PlayerRecord> m_Players;
    std::vector<bool> m_ScopeSlots;
    // The state pass's buffers, reused view after view.
    peer::BitStream m_StateStream;
    peer::BitStream m_RelayStream;
    std::vector<const PlayerRecord*> m_UpdateRecipients;
    std::vector<const PlayerRecord*> m_InitialRecipients;
    ViewIDAllocator m_ViewIDAllocator;
    AssetToPrefabMap m_AssetToPrefab;
    std::map<int32_t, GUID> m_PrefabToAsset;
    std::set<std::string> m_ScriptRPCNames;
    ScriptRPCInvoker m_ScriptRPCInvoker;
    AnnounceObserver m_AnnounceObserver;

    Thread m_PingThread;
    bool m_PingWorkerStarted = false;
    std::deque<PingRequest*> m_PingQueue;
};

// The manager in its context slot; one made from code and installed there when the data had none.
NetworkManager& GetOrCreateNetworkManager();
// The manager in its slot, or null.
NetworkManager* GetNetworkManagerPtr();
void RegisterNetworkManagerClass();

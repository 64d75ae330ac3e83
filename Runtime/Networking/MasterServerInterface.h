#pragma once
// The master-server interface (the global manager in context slot 14): registers this game's host
// with the master server (a table service: the game type is the table, each host a row of eight
// cells), keeps the row up to date every update interval while it changes, unregisters it, and
// queries the host list of a game type over a peer of its own. Replies reach it from its own peer
// and, for registration, from the game's peer through the network manager. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Peer/LightweightDatabaseClient.h"
#include "Platform/Peer/SystemAddress.h"
#include "Runtime/Objects/GameManager.h"

class NetworkManager;
struct ComponentMessage;
namespace peer
{
class Peer;
class PeerClock;
struct Packet;
}

// One registered host as a query lists it.
struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> addresses;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr int kClassID = kMasterServerInterfaceClassID;
    static constexpr uint16_t kDefaultPort = 23466;

    // "OnMasterServerEvent" values.
    enum Event
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };

    explicit MasterServerInterface(MemoryLabel label);
    ~MasterServerInterface() override;
    int GetClassIDVirtual() const override { return kClassID; }
    const char* GetName() const override { return "MasterServerInterface"; }

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void RefreshQuery() { QueryHostList(m_GameType); }
    void CloseQueryConnection();
    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }

    // A reply from the master server, from either peer.
    void HandlePacket(const peer::Packet& packet);
    // The automatic host updates and the query peer's packets.
    void NetworkUpdate() override;
    // The quit hook: closes the query connection and resets the settings.
    void NetworkShutdown() override;

    // IP 0 means the default host name, resolved by name.
    void SetMasterServerAddress(const peer::SystemAddress& address) { m_MasterServerAddress = address; }
    const peer::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    // The host the master server is looked up by when its IP is 0.
    void SetDefaultHostName(const std::string& host) { m_DefaultHostName = host; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    bool IsDedicatedServer() const { return m_DedicatedServer; }
    void SetUpdateInterval(int seconds) { m_UpdateInterval = seconds; }
    int GetUpdateInterval() const { return m_UpdateInterval; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    // The row as last sent, in column order.
    const std::vector<peer::NamedTableCell>& GetRowCells() const { return m_RowCells; }

    // ---- For tests ----
    void UsePeerClock(peer::PeerClock& clock);
    // The game whose peer registers and whose state the row shows (the one in the context slot
    // when none is given).
    void UseNetworkManager(NetworkManager& manager) { m_Game = &manager; }
    peer::Peer& GetQueryPeer() { return *m_QueryPeer; }
    typedef std::function<void(const ComponentMessage& message, int value)> AnnounceObserver;
    void SetAnnounceObserver(AnnounceObserver observer) { m_AnnounceObserver = std::move(observer); }

private:
    double NowSeconds();
    void Announce(const ComponentMessage& message, int value);
    bool ResolveAddress();
    // Connects the game's peer when needed; true when it is connected now.
    bool ConnectForRegistration();
    void ConnectForQuery();
    // Whether the row changed from the one last sent.
    bool RebuildRow();
    bool SendRow(bool withIdentifier);
    void ReadHostList(const peer::Packet& packet);
    void Redirect(const peer::Packet& packet);
    void ShowMessage(const peer::Packet& packet);
    bool IsServer();
    NetworkManager& Game();

    peer::PeerClock* m_Clock = nullptr;
    std::unique_ptr<peer::Peer> m_QueryPeer;
    peer::LightweightDatabaseClient m_QueryPlugin;
    std::unique_ptr<peer::LightweightDatabaseClient> m_RegistrationPlugin;
    peer::Peer* m_RegistrationPeer = nullptr;
    bool m_QueryPluginAttached = false;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = 0;
    double m_LastQueryTime = 0;
    peer::SystemAddress m_MasterServerAddress;
    std::string m_DefaultHostName = "127.0.0.1";
    peer::ProtocolVersion m_Version{{2, 0, 0}};
    int m_UpdateInterval = 10;
    std::vector<peer::NamedTableCell> m_RowCells;
    bool m_DedicatedServer = false;
    AnnounceObserver m_AnnounceObserver;
    NetworkManager* m_Game = nullptr;
};

// The interface in its context slot, or null; made from code when asked to.
MasterServerInterface* GetMasterServerInterfacePtr();
MasterServerInterface& GetOrCreateMasterServerInterface();
void RegisterMasterServerInterfaceClass();

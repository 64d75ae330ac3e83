#include "Runtime/Networking/MasterServerInterface.h"

#include <algorithm>
#include <cstring>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/InterfaceAddresses.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"

namespace masterserverinterface_detail
{
constexpr uint8_t kHostIdentifierMessage = 200;
constexpr uint8_t kRedirectMessage = 201;
constexpr uint8_t kTextMessage = 202;
constexpr double kRegistrationThrottleSeconds = 2;
constexpr double kQueryIdleSeconds = 20;
// A message from the master server is logged up to this many bytes.
constexpr uint32_t kMaxLoggedMessage = 1024;

// Reply row cells: four of the service's, then the host's eight, then the host key.
enum ReplyCell
{
    kCellNat = 4,
    kCellGameName = 5,
    kCellConnectedPlayers = 6,
    kCellPlayerLimit = 7,
    kCellPasswordProtected = 8,
    kCellAddresses = 9,
    kCellPort = 10,
    kCellComment = 11,
    kCellHostKey = 12,
};

const char* const kColumnNames[] = {"NAT", "Game name", "Connected players", "Player limit",
                                    "Password protected", "IP address", "Port", "Comment"};

void RegisterMasterServerInterfaceRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kMasterServerInterfaceClassID, kGlobalGameManagerClassID, "MasterServerInterface",
                          sizeof(MasterServerInterface), ProduceObject<MasterServerInterface>, false);
}

peer::SystemAddress DefaultAddress()
{
    peer::SystemAddress address;
    address.binaryAddress = 0;
    address.port = MasterServerInterface::kDefaultPort;
    return address;
}

const peer::TableCell* CellAt(const peer::TableRow& row, int index, peer::TableCellType type)
{
    if (index >= static_cast<int>(row.cells.size()))
        return nullptr;
    const peer::TableCell& cell = row.cells[static_cast<size_t>(index)];
    return cell.present && cell.type == type ? &cell : nullptr;
}

int32_t NumberAt(const peer::TableRow& row, int index)
{
    const peer::TableCell* cell = CellAt(row, index, peer::kCellNumeric);
    if (cell == nullptr || !(cell->number > -2147483648.0 && cell->number < 2147483648.0))
        return 0;
    return static_cast<int32_t>(cell->number);
}

// Printable ASCII as it is; everything else as \xNN.
std::string Escaped(const uint8_t* bytes, uint32_t length)
{
    std::string text;
    for (uint32_t i = 0; i < length; ++i)
    {
        const uint8_t c = bytes[i];
        if (c >= 0x20 && c < 0x7F && c != '\\')
            text.push_back(static_cast<char>(c));
        else
        {
            char escaped[5];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            text += escaped;
        }
    }
    return text;
}
}  // namespace masterserverinterface_detail

using namespace masterserverinterface_detail;

MasterServerInterface::MasterServerInterface(MemoryLabel label)
    : GlobalGameManager(label), m_MasterServerAddress(DefaultAddress())
{
    UsePeerClock(peer::GetSystemPeerClock());
    m_RegistrationPlugin = std::make_unique<peer::LightweightDatabaseClient>();
}

MasterServerInterface::~MasterServerInterface()
{
    // The game's peer may be gone already; detaching from a peer that lives is enough.
    if (m_RegistrationPeer != nullptr)
    {
        NetworkManager* manager = m_Game != nullptr ? m_Game : GetNetworkManagerPtr();
        if (manager != nullptr && &manager->GetPeer() == m_RegistrationPeer)
            m_RegistrationPeer->DetachPlugin(m_RegistrationPlugin.get());
    }
    if (m_QueryPeer != nullptr)
    {
        m_QueryPeer->DetachPlugin(&m_QueryPlugin);
        m_QueryPeer->Shutdown(0);
    }
}

void MasterServerInterface::UsePeerClock(peer::PeerClock& clock)
{
    if (m_QueryPeer != nullptr && m_QueryPeer->IsActive())
        return;
    if (m_QueryPeer != nullptr)
        m_QueryPeer->DetachPlugin(&m_QueryPlugin);
    m_QueryPluginAttached = false;
    m_Clock = &clock;
    m_QueryPeer = std::make_unique<peer::Peer>(clock);
    m_LastQueryTime = NowSeconds();
}

double MasterServerInterface::NowSeconds()
{
    return static_cast<double>(m_Clock->NowMilliseconds()) / 1000.0;
}

void MasterServerInterface::Announce(const ComponentMessage& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToEveryone(message, data);
    if (m_AnnounceObserver)
        m_AnnounceObserver(message, value);
}

NetworkManager& MasterServerInterface::Game()
{
    return m_Game != nullptr ? *m_Game : GetOrCreateNetworkManager();
}

bool MasterServerInterface::IsServer()
{
    return Game().IsServer();
}

bool MasterServerInterface::ResolveAddress()
{
    if (m_MasterServerAddress.binaryAddress != 0)
        return true;
    if (peer::ResolveHostName(m_DefaultHostName.c_str(), m_MasterServerAddress))
        return true;
    NetworkLog(0, kNetLogError, 0,
               "Cannot resolve master server address, you must be connected to the internet before using it or set "
               "the address to something accessible to you.");
    return false;
}

// ---- Registration ----

bool MasterServerInterface::ConnectForRegistration()
{
    if (!ResolveAddress())
        return false;
    NetworkManager& manager = Game();
    peer::Peer& game = manager.GetPeer();
    if (m_RegistrationPeer != &game)
    {
        if (m_RegistrationPeer != nullptr)
            m_RegistrationPeer->DetachPlugin(m_RegistrationPlugin.get());
        game.AttachPlugin(m_RegistrationPlugin.get());
        m_RegistrationPeer = &game;
    }
    if (game.IsActive() && game.IsConnected(m_MasterServerAddress))
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!game.Connect(host.c_str(), m_MasterServerAddress.port, "", 0))
    {
        NetworkLog(0, kNetLogError, 0, "Internal error while attempting to connect to master server\n");
        Announce(kOnFailedToConnectToMasterServer, -5);
        return false;
    }
    NetworkLog(manager.GetDebugLevel(), kNetLogInfo, 0, "Attempting to connect to master server at %s:%d",
               host.c_str(), m_MasterServerAddress.port);
    m_RegistrationPending = true;
    return false;
}

bool MasterServerInterface::RebuildRow()
{
    NetworkManager& manager = Game();
    uint8_t addresses[kInterfaceAddressSlots * kInterfaceAddressSlotSize];
    const int count = GetInterfaceAddresses(addresses);
    if (count == 0)
        NetworkLog(0, kNetLogError, 0, "Could not retrieve internal IP address. Host registration failed.");
    const size_t addressBytes = static_cast<size_t>(count) * kInterfaceAddressSlotSize;
    const int self = m_DedicatedServer ? 0 : 1;
    const double values[] = {manager.IsUsingNat() ? 1.0 : 0.0,
                             0,
                             static_cast<double>(static_cast<int>(manager.GetPlayers().size()) + self),
                             static_cast<double>(manager.GetPlayerLimit() + self),
                             manager.HasIncomingPassword() ? 1.0 : 0.0,
                             0,
                             static_cast<double>(manager.GetOwnPort()),
                             0};
    std::vector<peer::NamedTableCell> cells(8);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        cells[i].columnName = kColumnNames[i];
        if (i == 1)
            cells[i].cell.SetText(m_GameName);
        else if (i == 5)
            cells[i].cell.SetBytes(addresses, addressBytes);
        else if (i == 7)
            cells[i].cell.SetText(m_Comment);
        else
            cells[i].cell.SetNumber(values[i]);
    }
    bool same = m_RowCells.size() == cells.size() && addressBytes > 0;
    for (size_t i = 0; same && i < cells.size(); ++i)
    {
        const peer::TableCell& a = m_RowCells[i].cell;
        const peer::TableCell& b = cells[i].cell;
        same = a.type == b.type && a.number == b.number && a.text == b.text && a.bytes == b.bytes;
    }
    if (same)
        return false;
    m_RowCells.swap(cells);
    return true;
}

bool MasterServerInterface::SendRow(bool withIdentifier)
{
    const int64_t rowId = withIdentifier && m_HostIdentifier >= 0 ? m_HostIdentifier : -1;
    return m_RegistrationPlugin->UpdateRow(m_Version, m_GameType, "", peer::kRowUpdateOrAdd, rowId, m_RowCells,
                                           m_MasterServerAddress, false);
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    if (m_RegistrationPending || NowSeconds() - m_LastUpdateTime < kRegistrationThrottleSeconds)
        return;
    NetworkManager& manager = Game();
    if (gameType.empty())
    {
        NetworkLog(0, kNetLogError, 0, "Empty game type given during host registration, aborting");
        Announce(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        NetworkLog(0, kNetLogError, 0, "Empty game name given during host registration, aborting");
        Announce(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager.GetOwnPort() == 0)
    {
        NetworkLog(0, kNetLogError, 0, "It's not possible to register a host until it is running.");
        Announce(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!ConnectForRegistration())
        return;
    RebuildRow();
    m_LastUpdateTime = NowSeconds();
    SendRow(false);
    m_Registered = true;
    NetworkLog(manager.GetDebugLevel(), kNetLogTrace, 0,
               "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, "
               "\"%s\"",
               m_RowCells[0].cell.number != 0 ? "" : "non-", m_GameName.c_str(), static_cast<int>(m_RowCells[2].cell.number),
               static_cast<int>(m_RowCells[3].cell.number),
               m_RowCells[4].cell.number != 0 ? "password protected" : "not password protected", m_Comment.c_str());
}

void MasterServerInterface::SendHostUpdate()
{
    if (!ConnectForRegistration())
        return;
    if (!RebuildRow())
        return;
    m_LastUpdateTime = NowSeconds();
    const int level = Game().GetDebugLevel();
    SendRow(true);
    if (m_HostIdentifier == -1)
        NetworkLog(level, kNetLogInfo, 0, "Sent new host update to master server");
    else
        NetworkLog(level, kNetLogInfo, 0, "Sent host update to master server with identifier %d", m_HostIdentifier);
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = m_Game != nullptr ? m_Game : GetNetworkManagerPtr();
    if (manager != nullptr && m_RegistrationPeer == &manager->GetPeer())
    {
        if (m_RegistrationPeer->IsConnected(m_MasterServerAddress) && m_HostIdentifier >= 0)
            m_RegistrationPlugin->RemoveRow(m_GameType, "", static_cast<uint32_t>(m_HostIdentifier),
                                            m_MasterServerAddress, false);
        if (manager->IsServer())
        {
            m_RegistrationPeer->DetachPlugin(m_RegistrationPlugin.get());
            m_RegistrationPeer = nullptr;
        }
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
    m_RowCells.clear();
}

// ---- Queries ----

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = NowSeconds();
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        NetworkLog(0, kNetLogError, 0, "Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress())
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
        m_QueryPlugin.QueryTable(m_Version, m_GameType, "", m_MasterServerAddress, false);
    else
        ConnectForQuery();
}

void MasterServerInterface::ConnectForQuery()
{
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
        Announce(kOnFailedToConnectToMasterServer, -2);
    if (!m_QueryPluginAttached)
    {
        m_QueryPeer->AttachPlugin(&m_QueryPlugin);
        m_QueryPluginAttached = true;
    }
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, "", 0))
    {
        if (m_QueryPeer->NumberOfConnections() >= m_QueryPeer->GetMaximumNumberOfPeers() && m_QueryPeer->IsActive())
            NetworkLog(0, kNetLogError, 0, "Internal error while connecting to master server. Too many connected peers.");
        else
        {
            NetworkLog(0, kNetLogError, 0, "Internal error while attempting to connect to master server.");
            Announce(kOnFailedToConnectToMasterServer, -3);
        }
        return;
    }
    m_QueryPending = true;
}

void MasterServerInterface::CloseQueryConnection()
{
    m_QueryPeer->Shutdown(200);
    if (m_QueryPluginAttached)
    {
        m_QueryPeer->DetachPlugin(&m_QueryPlugin);
        m_QueryPluginAttached = false;
    }
}

// ---- The frame and replies ----

void MasterServerInterface::NetworkUpdate()
{
    const double now = NowSeconds();
    if (m_UpdateInterval >= 1 && m_Registered && now - m_LastUpdateTime > m_UpdateInterval && m_GameName.size() >= 2 &&
        !m_RegistrationPending)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    if (!m_Registered && !m_RegistrationPending && now - m_LastQueryTime > kQueryIdleSeconds)
    {
        m_QueryPeer->Shutdown(50);
        return;
    }
    while (peer::Packet* packet = m_QueryPeer->Receive())
    {
        // Only the master server speaks to the query peer.
        if (packet->systemAddress == m_MasterServerAddress)
            HandlePacket(*packet);
        m_QueryPeer->DeallocatePacket(packet);
        if (!m_QueryPeer->IsActive())
            break;
    }
}

void MasterServerInterface::HandlePacket(const peer::Packet& packet)
{
    if (packet.length == 0)
        return;
    const NetworkManager* manager = m_Game != nullptr ? m_Game : GetNetworkManagerPtr();
    const int level = manager != nullptr ? manager->GetDebugLevel() : 0;
    const std::string sender = packet.systemAddress.ToString();
    switch (packet.data[0])
    {
    case peer::kIdConnectionRequestAccepted:
        NetworkLog(level, kNetLogInfo, 0, "Connected to master server at %s", sender.c_str());
        if (m_RegistrationPending)
        {
            m_RegistrationPending = false;
            RegisterHost(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
        }
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(std::string(m_GameType));
        }
        return;
    case peer::kIdConnectionAttemptFailed:
        NetworkLog(level, kNetLogError, 0, "Failed to connect to master server at %s", sender.c_str());
        Announce(kOnFailedToConnectToMasterServer, peer::kIdConnectionAttemptFailed);
        m_RegistrationPending = false;
        m_Registered = false;
        return;
    case peer::kIdAlreadyConnected:
        NetworkLog(level, kNetLogGatedError, 0,
                   "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
                   "disconnection.");
        Announce(kOnFailedToConnectToMasterServer, peer::kIdAlreadyConnected);
        m_QueryPending = false;
        return;
    case peer::kIdDisconnectionNotification:
        NetworkLog(level, kNetLogInfo, 0, "Disconnected from master server");
        Announce(kOnDisconnectedFromMasterServer, peer::kIdDisconnectionNotification);
        m_QueryPending = false;
        return;
    case peer::kIdConnectionLost:
        if (IsServer())
        {
            NetworkLog(level, kNetLogInfo, 0, "Lost connection to master server, reconnecting and resending host info");
            m_RegistrationPending = false;
            m_Registered = false;
            m_RowCells.clear();
            SendHostUpdate();
        }
        else
        {
            NetworkLog(level, kNetLogError, 0, "Connection with master server lost");
            Announce(kOnDisconnectedFromMasterServer, peer::kIdConnectionLost);
            m_QueryPending = false;
        }
        return;
    case peer::kIdConnectionBanned:
        NetworkLog(level, kNetLogError, 0, "Temporarily banned from the master server");
        Announce(kOnFailedToConnectToMasterServer, peer::kIdConnectionBanned);
        return;
    case peer::kIdDatabaseQueryReply:
        NetworkLog(level, kNetLogInfo, 0, "Incoming host list query response from master server.");
        ReadHostList(packet);
        Announce(kOnMasterServerEvent, kHostListReceived);
        return;
    case peer::kIdDatabaseUnknownTable:
        NetworkLog(level, kNetLogError, 0, "Unkown game type");
        return;
    case peer::kIdDatabaseIncorrectPassword:
        NetworkLog(level, kNetLogError, 0, "Incorrect master server password");
        return;
    case kHostIdentifierMessage:
    {
        peer::BitStream stream(packet.data, packet.length);
        stream.IgnoreBits(8);
        uint32_t identifier = 0;
        if (!stream.ReadUInt32(identifier) || identifier > 0x7FFFFFFFu)
        {
            NetworkLog(level, kNetLogGatedError, 0, "Malformed host identifier from master server ignored.");
            return;
        }
        NetworkLog(level, kNetLogInfo, 0, "Received identifier %u from master server", identifier);
        Announce(kOnMasterServerEvent, kRegistrationSucceeded);
        m_HostIdentifier = static_cast<int32_t>(identifier);
        return;
    }
    case kRedirectMessage:
        Redirect(packet);
        return;
    case kTextMessage:
        ShowMessage(packet);
        return;
    default:
        NetworkLog(level, kNetLogGatedError, 0, "Unknown message from master server (%s) %d", sender.c_str(),
                   packet.data[0]);
        return;
    }
}

void MasterServerInterface::ReadHostList(const peer::Packet& packet)
{
    peer::BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    peer::Table table;
    m_HostList.clear();
    if (!peer::ReadTable(stream, table))
        return;
    for (const peer::TableRow& row : table.rows)
    {
        const peer::TableCell* name = CellAt(row, kCellGameName, peer::kCellText);
        const peer::TableCell* addresses = CellAt(row, kCellAddresses, peer::kCellBinary);
        const peer::TableCell* key = CellAt(row, kCellHostKey, peer::kCellText);
        const int32_t port = NumberAt(row, kCellPort);
        if (name == nullptr || addresses == nullptr || addresses->bytes.empty() || port == 0 || key == nullptr)
        {
            NetworkLog(0, kNetLogError, 0, "Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = NumberAt(row, kCellNat);
        host.gameType = m_GameType;
        host.gameName = name->text;
        host.connectedPlayers = NumberAt(row, kCellConnectedPlayers);
        host.playerLimit = NumberAt(row, kCellPlayerLimit);
        host.port = port;
        host.passwordProtected = NumberAt(row, kCellPasswordProtected) != 0;
        if (const peer::TableCell* comment = CellAt(row, kCellComment, peer::kCellText))
            host.comment = comment->text;
        host.guid = key->text;
        const size_t length = addresses->bytes.size();
        if (length % kInterfaceAddressSlotSize != 0)
            NetworkLog(0, kNetLogError, 0, "Malformed data inside IP information packet. Size was %f",
                       static_cast<double>(length));
        else
            for (size_t slot = 0; slot < length / kInterfaceAddressSlotSize; ++slot)
            {
                const char* text = reinterpret_cast<const char*>(addresses->bytes.data()) + slot * kInterfaceAddressSlotSize;
                const size_t textLength = strnlen(text, kInterfaceAddressSlotSize);
                if (textLength == 0)
                    break;
                host.addresses.emplace_back(text, textLength);
            }
        m_HostList.push_back(std::move(host));
    }
}

void MasterServerInterface::Redirect(const peer::Packet& packet)
{
    peer::BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    peer::SystemAddress master, facilitator;
    if (!stream.ReadInvertedAddress(master) || !stream.ReadInvertedAddress(facilitator))
    {
        NetworkLog(0, kNetLogGatedError, 0, "Malformed redirect from master server ignored.");
        return;
    }
    NetworkManager& manager = Game();
    const peer::SystemAddress old = m_MasterServerAddress;
    manager.SetFacilitatorAddress(facilitator);
    manager.SetOldMasterServerAddress(old);
    m_MasterServerAddress = master;
    m_RegistrationPending = false;
    m_Registered = false;
    const int level = manager.GetDebugLevel();
    if (manager.IsServer())
    {
        manager.GetPeer().CloseConnection(old, true);
        NetworkLog(level, kNetLogInfo, 0, "Redirecting master server host updates to %s", master.ToString().c_str());
        NetworkLog(level, kNetLogInfo, 0, "Changing facilitator location to %s", facilitator.ToString().c_str());
        m_RowCells.clear();
        SendHostUpdate();
        return;
    }
    NetworkLog(level, kNetLogInfo, 0, "Redirecting master server host list queries to %s", master.ToString().c_str());
    NetworkLog(level, kNetLogInfo, 0, "Changing facilitator location to %s", facilitator.ToString().c_str());
    CloseQueryConnection();
    m_QueryPending = false;
    RefreshQuery();
}

void MasterServerInterface::ShowMessage(const peer::Packet& packet)
{
    peer::BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    int32_t length = 0;
    if (!stream.ReadInt32(length) || length <= 0)
        return;
    // The length comes from the wire: only the bytes the packet holds, and only so many of them.
    const uint32_t available = stream.GetNumberOfUnreadBits() / 8;
    const uint32_t shown = std::min({static_cast<uint32_t>(length), available, kMaxLoggedMessage});
    std::vector<uint8_t> text(shown);
    stream.ReadBytes(text.data(), shown);
    NetworkLog(0, kNetLogPlain, 0, "Message from master server: %s", Escaped(text.data(), shown).c_str());
}

void MasterServerInterface::NetworkShutdown()
{
    m_QueryPeer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress = DefaultAddress();
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_HostIdentifier = -1;
    m_Registered = false;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerPtrFromContext(ManagerContext::kMasterServerInterface));
}

MasterServerInterface& GetOrCreateMasterServerInterface()
{
    if (MasterServerInterface* existing = GetMasterServerInterfacePtr())
        return *existing;
    auto* created = static_cast<MasterServerInterface*>(CreateManagerFromCode(kMasterServerInterfaceClassID));
    SetManagerInContext(ManagerContext::kMasterServerInterface, created);
    return *created;
}

void RegisterMasterServerInterfaceClass()
{
    RegisterClassCallbacks(kMasterServerInterfaceClassID, RegisterMasterServerInterfaceRecord, nullptr, nullptr, nullptr);
}

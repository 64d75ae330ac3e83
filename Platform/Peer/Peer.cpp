/*
 * Runs connections over one ENet host with a handshake on top: the connecting side sends a hello,
 * the other answers with a welcome or a refusal, and only then is user data handed out. Receive
 * and ReceiveIgnoreRPC drive the work: they service ENet, run the timers, update the plugins and
 * then take packets from the queue, so connections progress only while the caller polls. Each
 * Remote is owned by m_Remotes and pointed to by its ENet peer's data field, which has to be
 * cleared before the Remote is freed. Messages, notices and injected packets share one queue.
 */
#include "Platform/Peer/Peer.h"

#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/PeerPlugin.h"

namespace peer
{
namespace
{
// The layer's own messages travel on a channel of their own past the ordering channels.
constexpr enet_uint8 kControlChannel = kOrderingChannelCount;
// ENet counts channels from 0, so 0 to 7 carry user data and 8 carries control messages, 9 in all.
constexpr size_t kChannelCount = kOrderingChannelCount + 1;
// Spare slots so that a full peer can still answer a connection it refuses.
constexpr size_t kSpareSlots = 2;
// Received packets beyond this size are dropped by ENet before anything is allocated for them.
constexpr size_t kMaximumPacketSize = 4 * 1024 * 1024;
// Also the delay between the end of the handshake and the first ping.
constexpr uint64_t kPingIntervalMilliseconds = 5000;

// First byte of a message on the control channel. The values and the field order after them travel
// between peers, so both ends have to agree on them.
enum ControlKind : uint8_t
{
    // GUID, sender's time, 16-bit password length, password bytes.
    kControlHello = 1,
    // GUID and sender's time.
    kControlWelcome = 2,
    // One byte, the identifier the refused side hands to its user.
    kControlRefuse = 3,
    // Sender's time, which the pong returns untouched.
    kControlPing = 4,
    // The echoed time, then the answering side's own time.
    kControlPong = 5,
};

// Disconnect codes carried by ENet's disconnect command.
constexpr enet_uint32 kDisconnectGraceful = 1;
// Differs from the graceful code, so an established connection that ended with it would be
// reported as lost.
constexpr enet_uint32 kDisconnectRefused = 2;

// ENet gives its intercept callback the host but no user pointer, so the peer being serviced is
// noted here. It is set only around servicing, and per thread so that peers serviced on different
// threads don't mix.
thread_local Peer* t_ServicingPeer = nullptr;

// Several peers may be built, on different threads too; the flag makes ENet's global set-up run
// once for all of them.
void InitializeENetOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

// Joins two 32-bit draws into one 64-bit value. All ones is replaced by 1, so it never becomes a
// peer's GUID.
uint64_t RandomGuid()
{
    std::random_device device;
    uint64_t value = (static_cast<uint64_t>(device()) << 32) | device();
    return value == ~uint64_t(0) ? 1 : value;
}

// ENet keeps the host in network byte order and the port in the machine's own order. Both are
// copied unchanged, here and in ToENet, so SystemAddress follows the same convention.
SystemAddress FromENet(const ENetAddress& address)
{
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

ENetAddress ToENet(const SystemAddress& address)
{
    ENetAddress result{};
    result.host = address.binaryAddress;
    result.port = address.port;
    return result;
}

// Finds the address to report when the socket is bound to every interface: the first IPv4 address
// of an interface that is up and not loopback. Loopback is the answer if the list can't be read or
// holds none. The result is in network byte order.
uint32_t FirstInterfaceAddress()
{
    uint32_t found = htonl(INADDR_LOOPBACK);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the null test has to come before the family
        // is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        break;
    }
    freeifaddrs(list);
    return found;
}

// ENet knows no finer grades of reliable delivery: the three reliable kinds all become its
// reliable, ordered send. No flag at all means unreliable but sequenced, so late packets are
// dropped.
enet_uint32 PacketFlags(PacketReliability reliability)
{
    switch (reliability)
    {
    case kUnreliable:
        return ENET_PACKET_FLAG_UNSEQUENCED;
    case kUnreliableSequenced:
        return 0;
    default:
        return ENET_PACKET_FLAG_RELIABLE;
    }
}
}  // namespace

// One connection or attempt. An outgoing one goes from kConnecting to kConnected on the welcome,
// an incoming one from kAwaitingHello to kConnected on a valid hello. Held by unique_ptr so that
// its address stays put while m_Remotes grows, as ENet keeps a raw pointer to it.
struct Peer::Remote
{
    enum State
    {
        kConnecting,   // outgoing, waiting for ENet and then for the welcome
        kAwaitingHello,  // incoming, waiting for the hello
        kConnected,
        kRefused,      // refused by either side; goes without a notice
    };

    // Belongs to the ENet host, not to this record.
    ENetPeer* enet = nullptr;
    SystemAddress address;
    PeerGuid guid;
    State state = kConnecting;
    bool incoming = false;
    std::string password;
    // Only read while kConnecting; Connect sets it.
    uint64_t deadline = 0;
    int64_t clockOffset = 0;  // remote clock minus local clock
    uint64_t nextPing = 0;
    // Round trip in milliseconds, -1 until the first pong arrives.
    int lastPing = -1;
    // Messages of other channels that overtook the handshake; handed out once it ends.
    std::vector<std::vector<uint8_t>> early;
};

Peer::Peer(PeerClock& clock) : m_Clock(clock)
{
    InitializeENetOnce();
    m_Guid.g = RandomGuid();
}

// Leaves without waiting: the other sides get one unacknowledged notice, and packets still queued
// are freed.
Peer::~Peer()
{
    Shutdown(0);
}

// Opens the socket and the ENet host. Fails if already started, if no connection is allowed, or if
// the bind address isn't a numeric IP; after a failure the peer is still stopped and may be
// started again.
bool Peer::Startup(unsigned maxConnections, uint16_t port, const char* bindAddress)
{
    if (m_Host != nullptr || maxConnections == 0)
        return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (bindAddress != nullptr && bindAddress[0] != '\0' && enet_address_set_host_ip(&address, bindAddress) != 0)
        return false;
    m_Host = enet_host_create(&address, maxConnections + kSpareSlots, kChannelCount, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_Host->intercept = &Peer::Intercept;
    m_Host->maximumPacketSize = kMaximumPacketSize;
    m_MaxConnections = maxConnections;
    // Bound to one address, that address is the internal one; bound to all, an interface has to be
    // looked up. The port is taken from the host, as the argument may be 0 to let the system
    // choose.
    m_InternalID.binaryAddress = address.host != ENET_HOST_ANY ? address.host : FirstInterfaceAddress();
    m_InternalID.port = m_Host->address.port;
    return true;
}

// Outgoing attempts count as well, so they reserve their place before the handshake ends. Incoming
// ones count only once accepted.
unsigned Peer::NumberOfConnections() const
{
    unsigned count = 0;
    for (const auto& remote : m_Remotes)
        if (remote->state == Remote::kConnected || remote->state == Remote::kConnecting)
            ++count;
    return count;
}

// Starts an attempt and returns at once; true means only that it is under way, and the outcome
// arrives as a notice. A target already connected gets an already-connected notice and true, one
// still being tried just true, so no second attempt is made.
bool Peer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, int attempts,
                   int intervalMilliseconds)
{
    if (m_Host == nullptr)
        return false;
    SystemAddress target;
    if (!ResolveHostName(host, target))
        return false;
    target.port = port;
    if (Remote* existing = FindRemote(target))
    {
        if (existing->state == Remote::kConnected)
            QueueNotice(kIdAlreadyConnected, existing->address, existing->guid);
        return existing->state == Remote::kConnected || existing->state == Remote::kConnecting;
    }
    if (NumberOfConnections() >= m_MaxConnections)
        return false;
    const ENetAddress enetAddress = ToENet(target);
    ENetPeer* enet = enet_host_connect(m_Host, &enetAddress, kChannelCount, 0);
    if (enet == nullptr)
        return false;
    // The attempt ends by the library clock, not by ENet's own time-out.
    enet_peer_timeout(enet, 0, 0xFFFFFFFFu / 2, 0xFFFFFFFFu / 2);
    auto remote = std::make_unique<Remote>();
    remote->enet = enet;
    remote->address = target;
    remote->address.systemIndex = static_cast<uint16_t>(enet->incomingPeerID);
    remote->state = Remote::kConnecting;
    if (password != nullptr && passwordLength > 0)
        remote->password.assign(password, static_cast<size_t>(passwordLength));
    // The whole attempt gets one time span, attempts times interval: 12 attempts of 500 ms give
    // 6000 ms. Values below 1 count as 1, so the deadline is always ahead. RunTimers enforces it.
    remote->deadline = GetTime() + static_cast<uint64_t>(std::max(attempts, 1)) *
                                       static_cast<uint64_t>(std::max(intervalMilliseconds, 1));
    // A non-null data field is how HandleEvent later tells this outgoing connection from an
    // incoming one.
    enet->data = remote.get();
    m_Remotes.push_back(std::move(remote));
    return true;
}

// Ends all connections and closes the socket; a no-op when not started. Plugins stay attached but
// aren't told of the closed connections. Packets already handed out stay valid, since the caller
// owns them.
void Peer::Shutdown(unsigned blockMilliseconds)
{
    if (m_Host == nullptr)
        return;
    if (blockMilliseconds == 0)
    {
        // The notice goes out at once, unacknowledged.
        for (const auto& remote : m_Remotes)
            if (remote->enet != nullptr)
                enet_peer_disconnect_now(remote->enet, kDisconnectGraceful);
    }
    else
    {
        for (const auto& remote : m_Remotes)
            if (remote->enet != nullptr)
                enet_peer_disconnect(remote->enet, kDisconnectGraceful);
        // Wait (on the socket) for the acknowledgements, at most the block time.
        const uint64_t start = GetSystemPeerClock().NowMilliseconds();
        // The time is taken from GetSystemPeerClock rather than m_Clock because enet_host_service
        // blocks in real time. Events don't reach HandleEvent here, so a late message is simply
        // freed.
        while (m_Host->connectedPeers > 0)
        {
            const uint64_t elapsed = GetSystemPeerClock().NowMilliseconds() - start;
            if (elapsed >= blockMilliseconds)
                break;
            ENetEvent event;
            t_ServicingPeer = this;
            const int serviced =
                enet_host_service(m_Host, &event, static_cast<enet_uint32>(blockMilliseconds - elapsed));
            t_ServicingPeer = nullptr;
            if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        enet_host_flush(m_Host);
    }
    // The records hold pointers into the host, so they are dropped while it still exists.
    DropAll();
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    m_InternalID = SystemAddress();
}

// Clears ENet's back pointers before the records go, so that no ENet peer is left pointing at a
// freed Remote.
void Peer::DropAll()
{
    for (const auto& remote : m_Remotes)
        if (remote->enet != nullptr)
            remote->enet->data = nullptr;
    m_Remotes.clear();
    m_Queue.clear();
}

// Closes one connection from this side, or abandons an attempt. With a notice the other side
// learns of it at once; without one it has to time out. No packet is queued for the local user;
// plugins are told, and only if the handshake had completed.
void Peer::CloseConnection(const SystemAddress& address, bool sendNotice)
{
    Remote* remote = FindRemote(address);
    if (remote == nullptr)
        return;
    const bool wasConnected = remote->state == Remote::kConnected;
    if (remote->enet != nullptr)
    {
        // The disconnect event that may still follow then finds no Remote and is ignored.
        remote->enet->data = nullptr;
        if (sendNotice)
            enet_peer_disconnect(remote->enet, kDisconnectGraceful);
        else
            enet_peer_reset(remote->enet);
    }
    // Copied because RemoveRemote frees the record they come from.
    const SystemAddress closed = remote->address;
    const PeerGuid guid = remote->guid;
    RemoveRemote(remote);
    if (wasConnected)
        for (PeerPlugin* plugin : m_Plugins)
            plugin->OnClosedConnection(closed, guid, false);
}

// An attempt counts only if asked for, and an incoming connection that hasn't passed its hello
// doesn't count even then.
bool Peer::IsConnected(const SystemAddress& address, bool includeInProgress, bool includeDisconnecting) const
{
    (void)includeDisconnecting;
    const Remote* remote = FindRemote(address);
    if (remote == nullptr)
        return false;
    return remote->state == Remote::kConnected || (includeInProgress && remote->state == Remote::kConnecting);
}

SystemAddress Peer::GetInternalID() const
{
    return m_InternalID;
}

PeerGuid Peer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Remote* remote = FindConnected(address);
    return remote != nullptr ? remote->guid : kUnassignedPeerGuid;
}

SystemAddress Peer::GetSystemAddressFromGuid(const PeerGuid& guid) const
{
    for (const auto& remote : m_Remotes)
        if (remote->state == Remote::kConnected && remote->guid == guid)
            return remote->address;
    return kUnassignedSystemAddress;
}

// Gives -1 for an unknown address as well as for a connection that has had no pong yet.
int Peer::GetLastPing(const SystemAddress& address) const
{
    const Remote* remote = FindConnected(address);
    return remote != nullptr ? remote->lastPing : -1;
}

// Without broadcast the address is the one receiver; with it, the one connection left out. True
// means ENet took the message for at least one receiver, not that it arrived.
bool Peer::Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                int orderingChannel, const SystemAddress& address, bool broadcast)
{
    (void)priority;
    if (m_Host == nullptr || data == nullptr || length == 0)
        return false;
    // Clamping keeps user data off the control channel: 12 becomes 7 and -3 becomes 0.
    const enet_uint8 channel = static_cast<enet_uint8>(std::clamp(orderingChannel, 0, kOrderingChannelCount - 1));
    bool sent = false;
    for (const auto& remote : m_Remotes)
    {
        if (remote->state != Remote::kConnected || remote->enet == nullptr)
            continue;
        if (broadcast ? remote->address == address : remote->address != address)
            continue;
        ENetPacket* packet = enet_packet_create(data, length, PacketFlags(reliability));
        if (packet == nullptr)
            continue;
        // ENet owns the packet once the send succeeds; after a failure it is still ours to free.
        if (enet_peer_send(remote->enet, channel, packet) != 0)
        {
            enet_packet_destroy(packet);
            continue;
        }
        sent = true;
        if (!broadcast)
            break;
    }
    return sent;
}

bool Peer::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int orderingChannel,
                const SystemAddress& address, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, address,
                broadcast);
}

// Sends what ENet has queued now instead of at the next Receive.
void Peer::Flush()
{
    if (m_Host != nullptr)
        enet_host_flush(m_Host);
}

Packet* Peer::Receive()
{
    return NextPacket(true);
}

Packet* Peer::ReceiveIgnoreRPC()
{
    return NextPacket(false);
}

// Does one round of work, then returns the first packet that neither a plugin nor the RPC dispatch
// consumes, or null. The caller has to give it back through DeallocatePacket.
Packet* Peer::NextPacket(bool dispatchRPC)
{
    if (m_Host == nullptr)
        return nullptr;
    Service();
    RunTimers();
    // Loops over a copy, as a plugin may attach or detach plugins from within its callback.
    for (PeerPlugin* plugin : std::vector<PeerPlugin*>(m_Plugins))
        plugin->Update();
    while (!m_Queue.empty())
    {
        std::unique_ptr<Packet> packet = std::move(m_Queue.front());
        m_Queue.pop_front();
        bool kept = false;
        for (PeerPlugin* plugin : std::vector<PeerPlugin*>(m_Plugins))
            if (plugin->OnReceive(*packet))
            {
                kept = true;
                break;
            }
        // A plugin may have shut the peer down, so the host is tested again. A packet a plugin
        // kept is freed here, so the plugin can't hold on to its bytes.
        if (kept || m_Host == nullptr)
            continue;
        if (dispatchRPC && packet->length > 0 && packet->data[0] == kIdRPC)
        {
            std::string error;
            HandleRPCPacket(packet->data, packet->length, packet->systemAddress, error);
            continue;
        }
        return packet.release();
    }
    return nullptr;
}

void Peer::DeallocatePacket(Packet* packet)
{
    delete packet;
}

// Sleeps until the socket has something to read or the time is up, but reads nothing itself;
// Receive still has to be called. Packets already queued return true at once, and a negative time
// counts as 0.
bool Peer::WaitForTraffic(int milliseconds)
{
    if (m_Host == nullptr)
        return false;
    if (!m_Queue.empty())
        return true;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    if (enet_socket_wait(m_Host->socket, &condition, static_cast<enet_uint32>(std::max(milliseconds, 0))) != 0)
        return false;
    return (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

// Null or a length below 1 stores an empty password. Compared when a hello arrives, so connections
// already accepted stay.
void Peer::SetIncomingPassword(const char* password, int length)
{
    m_IncomingPassword.assign(password != nullptr && length > 0 ? password : "",
                              password != nullptr && length > 0 ? static_cast<size_t>(length) : 0);
}

// An unassigned address applies the time to every connection. The value is stored in either case
// and used for connections made later. Attempts are skipped here because they run on their own
// deadline; they take the stored time on the welcome.
void Peer::SetTimeoutTime(unsigned milliseconds, const SystemAddress& address)
{
    m_TimeoutMilliseconds = milliseconds;
    for (const auto& remote : m_Remotes)
        if (remote->enet != nullptr && remote->state != Remote::kConnecting &&
            (address.IsUnassigned() || remote->address == address))
            enet_peer_timeout(remote->enet, 0, milliseconds, milliseconds);
}

// Handles ENet events until none is left. Up to 8 errors are tolerated per call, so a socket that
// keeps failing can't hold the loop forever.
void Peer::Service()
{
    ENetEvent event;
    t_ServicingPeer = this;
    for (int errors = 0; errors < 8;)
    {
        const int serviced = enet_host_service(m_Host, &event, 0);
        // A refused datagram (nobody listens at the other end) reads as an error once; go on.
        if (serviced < 0)
        {
            ++errors;
            continue;
        }
        if (serviced == 0)
            break;
        HandleEvent(event);
        // A plugin called from the event may have shut the peer down, and the host must not be
        // serviced after that.
        if (m_Host == nullptr)
            break;
    }
    t_ServicingPeer = nullptr;
}

// Turns an ENet event into state changes and queued packets. A peer without a Remote is a new
// incoming one on connect; on the other events it is one this side has already let go, and is
// ignored.
void Peer::HandleEvent(const ENetEvent& event)
{
    Remote* remote = event.peer != nullptr ? static_cast<Remote*>(event.peer->data) : nullptr;
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        if (remote != nullptr)
        {
            BitStream hello;
            hello.WriteUInt8(kControlHello);
            hello.WriteUInt64(m_Guid.g);
            hello.WriteUInt64(GetTime());
            // The length field has 16 bits, so a longer password is cut to 65535 bytes, the same
            // limit for the length and the bytes.
            hello.WriteUInt16(static_cast<uint16_t>(std::min<size_t>(remote->password.size(), 0xFFFF)));
            hello.WriteBytes(remote->password.data(), std::min<size_t>(remote->password.size(), 0xFFFF));
            SendControl(*remote, hello, true);
        }
        else
        {
            auto incoming = std::make_unique<Remote>();
            incoming->enet = event.peer;
            incoming->address = FromENet(event.peer->address);
            incoming->address.systemIndex = static_cast<uint16_t>(event.peer->incomingPeerID);
            incoming->state = Remote::kAwaitingHello;
            incoming->incoming = true;
            enet_peer_timeout(event.peer, 0, m_TimeoutMilliseconds, m_TimeoutMilliseconds);
            event.peer->data = incoming.get();
            m_Remotes.push_back(std::move(incoming));
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (remote != nullptr)
        {
            if (event.channelID == kControlChannel)
                HandleControl(*remote, event.packet->data, event.packet->dataLength);
            else if (event.packet->dataLength > 0)
            {
                // ENet orders messages only within a channel, so user data may arrive before the
                // hello or welcome on the control channel. Up to 64 such messages are kept per
                // connection; further ones are dropped, reliable or not.
                std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                if (remote->state == Remote::kConnected)
                    QueueData(*remote, std::move(bytes));
                else if ((remote->state == Remote::kConnecting || remote->state == Remote::kAwaitingHello) &&
                         remote->early.size() < 64)
                    remote->early.push_back(std::move(bytes));
            }
        }
        // A received packet belongs to the receiver, so it is freed whether or not it was used.
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (remote != nullptr)
        {
            event.peer->data = nullptr;
            const SystemAddress address = remote->address;
            const PeerGuid guid = remote->guid;
            const Remote::State state = remote->state;
            // The Remote is removed before anyone is told, so plugins asking about this address no
            // longer find the closed connection.
            remote->enet = nullptr;
            RemoveRemote(remote);
            if (state == Remote::kConnecting)
                QueueNotice(kIdConnectionAttemptFailed, address, guid);
            else if (state == Remote::kConnected)
            {
                // ENet reports a time-out with code 0, so everything but the graceful code counts
                // as lost. Connections in kAwaitingHello or kRefused end without a word to the
                // user.
                const bool lost = event.data != kDisconnectGraceful;
                QueueNotice(lost ? kIdConnectionLost : kIdDisconnectionNotification, address, guid);
                for (PeerPlugin* plugin : std::vector<PeerPlugin*>(m_Plugins))
                    plugin->OnClosedConnection(address, guid, lost);
            }
        }
        break;
    default:
        break;
    }
}

// Messages that are too short or don't fit the state are dropped, so a repeated hello or a stray
// welcome changes nothing. After a refusal the Remote no longer exists, and the caller must not
// touch it.
void Peer::HandleControl(Remote& remote, const uint8_t* data, size_t length)
{
    BitStream stream(data, length);
    uint8_t kind = 0;
    if (!stream.ReadUInt8(kind))
        return;
    switch (kind)
    {
    case kControlHello:
        if (remote.state == Remote::kAwaitingHello)
            HandleHello(remote, stream);
        break;
    case kControlWelcome:
    {
        uint64_t guid = 0, time = 0;
        if (remote.state != Remote::kConnecting || !stream.ReadUInt64(guid) || !stream.ReadUInt64(time))
            return;
        remote.guid.g = guid;
        // The subtraction wraps and the cast makes it signed: a remote time of 200 against a local
        // 500 gives -300. Travel time isn't counted yet; the first pong corrects that.
        remote.clockOffset = static_cast<int64_t>(time - GetTime());
        remote.state = Remote::kConnected;
        remote.nextPing = GetTime() + kPingIntervalMilliseconds;
        enet_peer_timeout(remote.enet, 0, m_TimeoutMilliseconds, m_TimeoutMilliseconds);
        QueueNotice(kIdConnectionRequestAccepted, remote.address, remote.guid);
        // After the notice, so that the user learns of the connection before getting its data.
        QueueEarly(remote);
        break;
    }
    case kControlRefuse:
    {
        uint8_t reason = 0;
        if (remote.state != Remote::kConnecting || !stream.ReadUInt8(reason))
            return;
        // The byte comes from the other side and becomes a packet identifier, so only known
        // reasons pass and the rest turn into a plain failure.
        if (reason != kIdInvalidPassword && reason != kIdNoFreeIncomingConnections && reason != kIdAlreadyConnected &&
            reason != kIdConnectionBanned)
            reason = kIdConnectionAttemptFailed;
        // Copied first, since the reference is dead after RemoveRemote.
        const SystemAddress address = remote.address;
        remote.enet->data = nullptr;
        enet_peer_disconnect_now(remote.enet, kDisconnectRefused);
        remote.enet = nullptr;
        RemoveRemote(&remote);
        QueueNotice(reason, address, kUnassignedPeerGuid);
        break;
    }
    case kControlPing:
    {
        uint64_t echo = 0;
        if (remote.state != Remote::kConnected || !stream.ReadUInt64(echo))
            return;
        BitStream pong;
        pong.WriteUInt8(kControlPong);
        pong.WriteUInt64(echo);
        pong.WriteUInt64(GetTime());
        SendControl(remote, pong, false);
        break;
    }
    case kControlPong:
    {
        uint64_t echo = 0, time = 0;
        if (remote.state != Remote::kConnected || !stream.ReadUInt64(echo) || !stream.ReadUInt64(time))
            return;
        const uint64_t now = GetTime();
        // An echo from the future would make the unsigned round trip wrap to a huge number.
        if (echo > now)
            return;
        const uint64_t roundTrip = now - echo;
        remote.lastPing = static_cast<int>(std::min<uint64_t>(roundTrip, 0x7FFFFFFF));
        // Assumes the answer was stamped halfway. Sent at 1000, back at 1040 with a remote time of
        // 6020: the round trip is 40 and the offset 6020 + 20 - 1040 = 5000.
        remote.clockOffset = static_cast<int64_t>(time + roundTrip / 2 - now);
        break;
    }
    default:
        break;
    }
}

// Decides on an incoming connection: a malformed hello is refused first, then an address already
// connected, a wrong password and a full peer. Only when all have passed does the Remote change
// state.
void Peer::HandleHello(Remote& remote, BitStream& stream)
{
    uint64_t guid = 0, time = 0;
    uint16_t passwordLength = 0;
    // The claimed length is checked against the bits that really follow, before a buffer of that
    // size is made and read into.
    if (!stream.ReadUInt64(guid) || !stream.ReadUInt64(time) || !stream.ReadUInt16(passwordLength) ||
        passwordLength * 8u > stream.GetNumberOfUnreadBits())
    {
        Refuse(remote, kIdConnectionAttemptFailed);
        return;
    }
    std::string password(passwordLength, '\0');
    stream.ReadBytes(password.data(), passwordLength);
    for (const auto& other : m_Remotes)
        if (other.get() != &remote && other->state == Remote::kConnected && other->address == remote.address)
        {
            Refuse(remote, kIdAlreadyConnected);
            return;
        }
    if (password != m_IncomingPassword)
    {
        Refuse(remote, kIdInvalidPassword);
        return;
    }
    unsigned incoming = 0;
    for (const auto& other : m_Remotes)
        if (other->incoming && other->state == Remote::kConnected)
            ++incoming;
    // The new Remote is still kAwaitingHello and not in either count, so reaching a limit already
    // means there is no room.
    if (incoming >= m_MaxIncoming || NumberOfConnections() >= m_MaxConnections)
    {
        Refuse(remote, kIdNoFreeIncomingConnections);
        return;
    }
    remote.guid.g = guid;
    remote.clockOffset = static_cast<int64_t>(time - GetTime());
    remote.state = Remote::kConnected;
    remote.nextPing = GetTime() + kPingIntervalMilliseconds;
    BitStream welcome;
    welcome.WriteUInt8(kControlWelcome);
    welcome.WriteUInt64(m_Guid.g);
    welcome.WriteUInt64(GetTime());
    SendControl(remote, welcome, true);
    QueueNotice(kIdNewIncomingConnection, remote.address, remote.guid);
    QueueEarly(remote);
}

// Disconnecting later lets ENet deliver the queued refusal first. Until its disconnect event the
// Remote stays as kRefused, which FindRemote skips, so the address can be used for a new attempt.
void Peer::Refuse(Remote& remote, uint8_t reason)
{
    BitStream refusal;
    refusal.WriteUInt8(kControlRefuse);
    refusal.WriteUInt8(reason);
    SendControl(remote, refusal, true);
    remote.state = Remote::kRefused;
    enet_peer_disconnect_later(remote.enet, kDisconnectRefused);
}

void Peer::SendControl(Remote& remote, const BitStream& stream, bool reliable)
{
    if (remote.enet == nullptr)
        return;
    ENetPacket* packet = enet_packet_create(stream.GetData(), stream.GetNumberOfBytesUsed(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet != nullptr && enet_peer_send(remote.enet, kControlChannel, packet) != 0)
        enet_packet_destroy(packet);
}

// Ends overdue attempts and sends due pings. After a removal the next Remote moves into the same
// index, so i advances only when nothing was removed.
void Peer::RunTimers()
{
    const uint64_t now = GetTime();
    for (size_t i = 0; i < m_Remotes.size();)
    {
        Remote& remote = *m_Remotes[i];
        if (remote.state == Remote::kConnecting && now >= remote.deadline)
        {
            const SystemAddress address = remote.address;
            if (remote.enet != nullptr)
            {
                remote.enet->data = nullptr;
                enet_peer_reset(remote.enet);
            }
            RemoveRemote(&remote);
            QueueNotice(kIdConnectionAttemptFailed, address, kUnassignedPeerGuid);
            continue;
        }
        // The flag stops only our own pings, and with them new round trips and clock corrections;
        // pings from the other side are still answered.
        if (m_OccasionalPing && remote.state == Remote::kConnected && now >= remote.nextPing)
        {
            remote.nextPing = now + kPingIntervalMilliseconds;
            BitStream ping;
            ping.WriteUInt8(kControlPing);
            ping.WriteUInt64(now);
            SendControl(remote, ping, false);
        }
        ++i;
    }
}

// The bytes must not be empty, since the first is read as the identifier; HandleEvent lets no
// empty message through.
void Peer::QueueData(Remote& remote, std::vector<uint8_t> bytes)
{
    auto packet = std::make_unique<Packet>();
    packet->storage = std::move(bytes);
    packet->systemAddress = remote.address;
    packet->guid = remote.guid;
    // The sender's time becomes ours.
    if (packet->storage[0] == kIdTimestamp && packet->storage.size() >= 9)
    {
        BitStream time(&packet->storage[1], 8);
        uint64_t remoteTime = 0;
        time.ReadUInt64(remoteTime);
        // With an offset of 5000 a remote time of 6020 becomes 1020. A negative offset works too,
        // as the unsigned arithmetic wraps back.
        const uint64_t local = remoteTime - static_cast<uint64_t>(remote.clockOffset);
        // Written back over the same 8 bytes, highest byte first.
        for (int i = 0; i < 8; ++i)
            packet->storage[1 + i] = static_cast<uint8_t>(local >> (56 - 8 * i));
    }
    QueuePacket(std::move(packet));
}

// Swaps the list out and queues it in order of arrival. It has to run after the clock offset is
// set, as QueueData converts timestamps with it.
void Peer::QueueEarly(Remote& remote)
{
    std::vector<std::vector<uint8_t>> early;
    early.swap(remote.early);
    for (auto& bytes : early)
        QueueData(remote, std::move(bytes));
}

// A notice is a packet of one byte, its identifier, and reaches plugins and user like a received
// one.
void Peer::QueueNotice(uint8_t identifier, const SystemAddress& address, const PeerGuid& guid)
{
    auto packet = std::make_unique<Packet>();
    packet->storage.assign(1, identifier);
    packet->systemAddress = address;
    packet->guid = guid;
    QueuePacket(std::move(packet));
}

// The data pointer refers to the packet's own storage, so the storage has to be final by now.
// Moving the unique_ptr doesn't move the packet, and the pointer stays valid.
void Peer::QueuePacket(std::unique_ptr<Packet> packet)
{
    packet->data = packet->storage.data();
    packet->length = static_cast<uint32_t>(packet->storage.size());
    packet->bitSize = packet->length * 8;
    m_Queue.push_back(std::move(packet));
}

Peer::Remote* Peer::FindRemote(const SystemAddress& address) const
{
    for (const auto& remote : m_Remotes)
        if (remote->address == address && remote->state != Remote::kRefused)
            return remote.get();
    return nullptr;
}

Peer::Remote* Peer::FindConnected(const SystemAddress& address) const
{
    Remote* remote = FindRemote(address);
    return remote != nullptr && remote->state == Remote::kConnected ? remote : nullptr;
}

// Destroys the record, so pointers and references to it die here. Callers clear the ENet back
// pointer beforehand.
void Peer::RemoveRemote(Remote* remote)
{
    m_Remotes.erase(std::remove_if(m_Remotes.begin(), m_Remotes.end(),
                                   [remote](const std::unique_ptr<Remote>& r) { return r.get() == remote; }),
                    m_Remotes.end());
}

// Without a connection to the sender no offset is known, and the time is returned unchanged.
uint64_t Peer::ToLocalTime(const SystemAddress& sender, uint64_t remoteTime) const
{
    const Remote* remote = FindConnected(sender);
    return remote != nullptr ? remoteTime - static_cast<uint64_t>(remote->clockOffset) : remoteTime;
}

// ENet calls this for each datagram before parsing it. Returning 1 means it was consumed here, 0
// lets ENet go on with it.
int Peer::Intercept(_ENetHost* host, _ENetEvent* event)
{
    (void)event;
    Peer* self = t_ServicingPeer;
    if (self == nullptr || self->m_Host != host)
        return 0;
    return self->HandleDatagram(FromENet(host->receivedAddress), host->receivedData, host->receivedDataLength) ? 1
                                                                                                                : 0;
}

// Lets a plugin place a packet in the queue as if it came from the given sender. It passes the
// plugins' OnReceive like any other; an empty one is dropped, as it would have no identifier.
void Peer::InjectPacket(const BitStream& stream, const SystemAddress& from, const PeerGuid& guid)
{
    if (stream.GetNumberOfBytesUsed() == 0)
        return;
    auto packet = std::make_unique<Packet>();
    packet->storage.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    packet->systemAddress = from;
    packet->guid = guid;
    QueuePacket(std::move(packet));
}

// The peer keeps only the pointer, so the plugin has to live until it is detached. Plugins see
// packets in the order attached, and attaching one twice has no effect.
void Peer::AttachPlugin(PeerPlugin* plugin)
{
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(*this);
}

void Peer::DetachPlugin(PeerPlugin* plugin)
{
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    // Removed before OnDetach, so the plugin is already off the list while it cleans up.
    m_Plugins.erase(found);
    plugin->OnDetach();
}
}  // namespace peer

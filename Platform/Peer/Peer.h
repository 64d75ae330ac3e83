#pragma once
// A peer: one UDP socket (over ENet) with connections to other peers. It has no thread: every
// Receive services the socket, runs the timers by the library clock (connect attempts, the
// occasional ping) and hands out the next packet. Connecting sends the GUID and password in the
// first reliable message; the accepting side answers with its GUID or refuses (bad password, no
// free slot, already connected). What happens reaches the user as notices by role
// (MessageIdentifiers.h) with the other side's address and GUID.
//
// Packets that start with the timestamp identifier carry an 8-byte library time after it, which
// the receiver rewrites to its own clock by the offset it keeps per connection (from the
// connection's first messages and the pings every 5 s). Datagrams outside any connection (pings,
// NAT probes) share the socket. Main thread (or whichever single thread owns the peer).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Peer/PacketPriority.h"
#include "Platform/Peer/PeerClock.h"
#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/RpcParameters.h"
#include "Platform/Peer/SystemAddress.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace peer
{
class BitStream;
class PeerPlugin;
struct Packet;

class Peer
{
public:
    explicit Peer(PeerClock& clock = GetSystemPeerClock());
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Binds the port (0: any free one) on the address (null or empty: all) with room for
    // maxConnections connections. False when already active or the socket cannot be had.
    bool Startup(unsigned maxConnections, uint16_t port, const char* bindAddress = nullptr);
    // Incoming connections beyond this many are refused with "no free incoming connections" (0 at start).
    void SetMaximumIncomingConnections(unsigned count) { m_MaxIncoming = count; }
    unsigned GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    unsigned GetMaximumNumberOfPeers() const { return m_MaxConnections; }
    // Connections established or being established.
    unsigned NumberOfConnections() const;

    // Starts connecting: false when not active, the host cannot be resolved or no slot is free.
    // The attempt gives up (connection attempt failed) after attempts x interval ms of library time.
    // To an address already connected: true, and the notice "already connected".
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, int attempts = 12,
                 int intervalMilliseconds = 500);
    // Closes every connection with notice, waits up to blockMilliseconds for the notices to be
    // acknowledged, and releases the socket. Queued packets are dropped.
    void Shutdown(unsigned blockMilliseconds);
    // With notice the other side hears of a disconnection, else it loses the connection later.
    void CloseConnection(const SystemAddress& address, bool sendNotice);

    bool IsActive() const { return m_Host != nullptr; }
    bool IsConnected(const SystemAddress& address, bool includeInProgress = false,
                     bool includeDisconnecting = false) const;
    // This peer's own address (its first IPv4 interface address, or 127.0.0.1) and bound port;
    // unassigned when not active.
    SystemAddress GetInternalID() const;
    PeerGuid GetGuid() const { return m_Guid; }
    PeerGuid GetGuidFromSystemAddress(const SystemAddress& address) const;
    SystemAddress GetSystemAddressFromGuid(const PeerGuid& guid) const;
    // Round trip in milliseconds of the connection's last ping, -1 when not connected.
    int GetLastPing(const SystemAddress& address) const;
    uint64_t GetTime() { return m_Clock.NowMilliseconds(); }
    PeerClock& GetClock() { return m_Clock; }

    // To one connected address, or with broadcast to every connection but that address (an
    // unassigned address: to all). False when nothing could be sent.
    bool Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              int orderingChannel, const SystemAddress& address, bool broadcast);
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int orderingChannel,
              const SystemAddress& address, bool broadcast);
    // Sends what is queued now rather than at the next Receive.
    void Flush();

    // The next packet for the user, or null. RPC packets are run through their handlers (Receive)
    // or handed out like any other (ReceiveIgnoreRPC).
    Packet* Receive();
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);
    // Waits up to the time for the socket to have something to read (true) or not.
    bool WaitForTraffic(int milliseconds);

    void SetIncomingPassword(const char* password, int length);
    const std::string& GetIncomingPassword() const { return m_IncomingPassword; }
    // No encryption exists here; kept so that callers can say what they want.
    void DisableSecurity() {}
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }
    // How long a silent connection lives before it counts as lost.
    void SetTimeoutTime(unsigned milliseconds, const SystemAddress& address);

    // RPC by name: the call is the name, an optional timestamp and the parameter bits.
    void RegisterRPC(const char* name, RpcHandler handler, void* userData);
    void UnregisterRPC(const char* name);
    bool RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
             int orderingChannel, const SystemAddress& address, bool broadcast, const uint64_t* timestamp);
    // The same call wrapped for a proxy: identifier 134, the destination's inverted address, the call.
    bool RPCThroughProxy(const char* name, const BitStream* parameters, PacketPriority priority,
                         PacketReliability reliability, int orderingChannel, const SystemAddress& proxy,
                         const SystemAddress& destination, const uint64_t* timestamp);
    // Runs an RPC packet (identifier 11 first) as coming from the sender; false with the reason.
    bool HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender, std::string& error);
    // Writes an RPC packet for the name and parameters into the stream (for relays and tests).
    static void WriteRPCPacket(BitStream& stream, const char* name, const BitStream* parameters,
                               const uint64_t* timestamp);

    // An unconnected ping; its pong arrives as a packet (identifier 28, the ping's time).
    bool Ping(const char* host, uint16_t port);
    // A datagram outside any connection; the other peer's user (or plugin) gets it as a packet.
    bool SendUnconnected(const SystemAddress& address, const uint8_t* data, uint32_t length);

    // For plugins: a packet for the user as if it came from the address.
    void InjectPacket(const BitStream& stream, const SystemAddress& from, const PeerGuid& guid);

    void AttachPlugin(PeerPlugin* plugin);
    void DetachPlugin(PeerPlugin* plugin);

    // For tests: a fixed GUID in place of the random one.
    void SetGuid(const PeerGuid& guid) { m_Guid = guid; }

private:
    struct Remote;
    struct RpcEntry
    {
        RpcHandler handler = nullptr;
        void* userData = nullptr;
    };

    Packet* NextPacket(bool dispatchRPC);
    void Service();
    void HandleEvent(const _ENetEvent& event);
    void HandleControl(Remote& remote, const uint8_t* data, size_t length);
    void HandleHello(Remote& remote, BitStream& stream);
    void Refuse(Remote& remote, uint8_t reason);
    bool HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length);
    void RunTimers();
    void SendControl(Remote& remote, const BitStream& stream, bool reliable);
    void QueueData(Remote& remote, std::vector<uint8_t> bytes);
    void QueueEarly(Remote& remote);
    void QueueNotice(uint8_t identifier, const SystemAddress& address, const PeerGuid& guid);
    void QueuePacket(std::unique_ptr<Packet> packet);
    Remote* FindRemote(const SystemAddress& address) const;
    Remote* FindConnected(const SystemAddress& address) const;
    void RemoveRemote(Remote* remote);
    void DropAll();
    uint64_t ToLocalTime(const SystemAddress& sender, uint64_t remoteTime) const;
    static int Intercept(_ENetHost* host, _ENetEvent* event);

    PeerClock& m_Clock;
    _ENetHost* m_Host = nullptr;
    PeerGuid m_Guid;
    SystemAddress m_InternalID;
    unsigned m_MaxConnections = 0;
    unsigned m_MaxIncoming = 0;
    std::string m_IncomingPassword;
    bool m_OccasionalPing = false;
    unsigned m_TimeoutMilliseconds = 10000;
    std::vector<std::unique_ptr<Remote>> m_Remotes;
    std::deque<std::unique_ptr<Packet>> m_Queue;
    std::vector<PeerPlugin*> m_Plugins;
    std::map<std::string, RpcEntry> m_Rpcs;
};
}  // namespace peer

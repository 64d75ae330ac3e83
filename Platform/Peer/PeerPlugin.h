#pragma once
// A plugin rides on a peer: it sees every packet before the user does (and may keep it), is told
// when a connection closes, and runs each time the peer is polled.
#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
class Peer;
struct Packet;

class PeerPlugin
{
public:
    virtual ~PeerPlugin() = default;
    virtual void OnAttach(Peer& owner) { m_Peer = &owner; }
    virtual void OnDetach() { m_Peer = nullptr; }
    // True keeps the packet from the user (the peer frees it).
    virtual bool OnReceive(Packet& packet)
    {
        (void)packet;
        return false;
    }
    virtual void OnClosedConnection(const SystemAddress& address, const PeerGuid& guid, bool lost)
    {
        (void)address, (void)guid, (void)lost;
    }
    virtual void Update() {}

    Peer* GetPeer() const { return m_Peer; }

protected:
    Peer* m_Peer = nullptr;
};
}  // namespace peer

#pragma once
// NAT punch-through, client side. Asked to open NAT towards a GUID through a facilitator this peer
// is connected to, it sends the request; the facilitator answers both sides with the other's
// address, and both send probes on their game sockets until one arrives. The outcome reaches the
// user as a packet from the target: 74 (succeeded; byte 1 non-zero on the side that asked) or 73
// (failed; a bit: this side asked). The facilitator's 69 (target not connected) and 71 (target
// lost) pass through to the user as they are.
#include <cstdint>
#include <vector>

#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/PeerPlugin.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
// Probes on the game socket, between the two sides.
constexpr uint8_t kIdNatProbe = 68;

class NatPunchthroughClient : public PeerPlugin
{
public:
    // How long the two sides probe before giving up, and how often.
    static constexpr uint64_t kAttemptMilliseconds = 5000;
    static constexpr uint64_t kProbeIntervalMilliseconds = 100;

    bool OpenNAT(const PeerGuid& target, const SystemAddress& facilitator);

    bool OnReceive(Packet& packet) override;
    void Update() override;
    void OnDetach() override;

private:
    struct Attempt
    {
        PeerGuid target;
        SystemAddress address;
        bool initiator = false;
        uint64_t deadline = 0;
        uint64_t nextProbe = 0;
    };

    void SendProbe(const Attempt& attempt, bool acknowledge);
    void Finish(size_t index, bool succeeded);

    std::vector<Attempt> m_Attempts;
};
}  // namespace peer

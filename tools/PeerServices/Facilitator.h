#pragma once
// The NAT facilitator: peers stay connected to it; one that asks to reach another by GUID gets the
// other's address (and the other gets its), so that both can probe each other. A target that is
// not connected is answered with 69; one that leaves while a peer is trying to reach it, with 71.
#include <cstdint>
#include <vector>

#include "Platform/Peer/Peer.h"
#include "tools/PeerServices/PeerService.h"

namespace peerservices
{
class Facilitator : public PeerService
{
public:
    explicit Facilitator(peer::PeerClock& clock = peer::GetSystemPeerClock()) : PeerService(clock) {}
    // Handles everything that has arrived.
    void Poll();

private:
    // A request recently answered; its asker hears if the target leaves within a while.
    struct Pairing
    {
        peer::PeerGuid asker;
        peer::PeerGuid target;
        uint64_t until;
    };
    static constexpr uint64_t kPairingMilliseconds = 10000;

    void HandleRequest(const peer::SystemAddress& from, const peer::PeerGuid& asker, peer::BitStream& stream);
    void HandleLeaving(const peer::PeerGuid& left);

    std::vector<Pairing> m_Pairings;
};
}  // namespace peerservices

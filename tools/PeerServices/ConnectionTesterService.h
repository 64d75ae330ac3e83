#pragma once
// The connection tester. A peer connected to it may ask two things:
// - its NAT type (107 with its own address): answered with 108 and the type, 0 when the address it
//   connects from is its own (or loopback with the same port), else 3 (port restricted); a test
//   may fix the answer;
// - whether its listening port can be reached (253 with the port): the tester connects to that port
//   at the address it sees; a connection that is accepted is closed again (the peer saw it arrive),
//   one that fails or is refused is reported to the asker with 254.
#include <cstdint>
#include <vector>

#include "Platform/Peer/Peer.h"
#include "tools/PeerServices/PeerService.h"

namespace peerservices
{
class ConnectionTesterService : public PeerService
{
public:
    explicit ConnectionTesterService(peer::PeerClock& clock = peer::GetSystemPeerClock()) : PeerService(clock) {}
    void Poll();

    // Every NAT type answer is this value (0 to 255) from now on; -1 works it out again.
    void SetReportedNatType(int type) { m_ReportedNatType = type; }

private:
    struct Reachability
    {
        peer::SystemAddress asker;
        peer::SystemAddress target;
    };

    void HandleNatTypeRequest(const peer::SystemAddress& from, peer::BitStream& stream);
    void HandleReachabilityRequest(const peer::SystemAddress& from, peer::BitStream& stream);
    void FinishReachability(const peer::SystemAddress& target, bool reached);

    int m_ReportedNatType = -1;
    std::vector<Reachability> m_Tests;
};
}  // namespace peerservices

#pragma once
// NAT type detection, client side: asks a detection service this peer is connected to which kind of
// address translation stands between them. The answer comes as a packet from the service:
// identifier 108, then one byte, the NAT type (0 none, 1 full cone, 2 address restricted,
// 3 port restricted, 4 symmetric).
#include "Platform/Peer/PeerPlugin.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
class NatTypeDetectionClient : public PeerPlugin
{
public:
    // The request carries this peer's own address, which the service compares with what it sees.
    bool DetectNATType(const SystemAddress& service);
};
}  // namespace peer

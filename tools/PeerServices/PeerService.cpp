#include "tools/PeerServices/PeerService.h"

#include "tools/PeerServices/ServiceDefaults.h"

namespace peerservices
{
bool PeerService::Start(uint16_t port, const char* bindAddress)
{
    if (!m_Peer.Startup(kServiceConnections, port, bindAddress))
        return false;
    m_Peer.SetMaximumIncomingConnections(kServiceConnections);
    return true;
}
}  // namespace peerservices

/*
 * Sends one reliable request holding the peer's internal address to a service that must already be
 * connected; without a peer or that connection it returns false and sends nothing.
 */
#include "Platform/Peer/NatTypeDetectionClient.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"

namespace peer
{
bool NatTypeDetectionClient::DetectNATType(const SystemAddress& service)
{
    if (m_Peer == nullptr || !m_Peer->IsConnected(service))
        return false;
    BitStream request;
    request.WriteUInt8(kIdNatTypeDetectionRequest);
    request.WriteInvertedAddress(m_Peer->GetInternalID());
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, service, false);
}
}  // namespace peer

#pragma once
// The services' default ports. Their host names are settings of the clients.
#include <cstdint>

namespace peerservices
{
constexpr uint16_t kFacilitatorPort = 50005;
constexpr uint16_t kConnectionTesterPort = 10737;
constexpr uint16_t kProxyServerPort = 10746;
constexpr uint16_t kMasterServerPort = 23466;
// Connections each service takes at most.
constexpr unsigned kServiceConnections = 64;
}  // namespace peerservices

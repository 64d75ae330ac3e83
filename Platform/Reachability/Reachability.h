#pragma once
// How the device reaches the internet, as the ad requests report it. Linux
// has no such flag: the kernel's routing table stands in. A default route
// whose interface is a mobile broadband modem (its device type "wwan") means
// cellular; any other readable table means Wi-Fi, also when it holds no
// default route. Tests script the answer. Any thread.

#include <optional>
#include <string>

namespace reachability
{
enum class NetworkType
{
    Unknown,  // nothing could be read
    WiFi,
    Cellular,
};

NetworkType GetNetworkType();

// From now on GetNetworkType answers this; nullopt reads the system again.
void SetScriptedNetworkType(std::optional<NetworkType> type);

// The system's files are read below this folder ("" for "/"), so tests can
// give the reader a routing table and interfaces of their own.
void SetSystemRoot(const std::string& root);

// The interface of the first default route of a /proc/net/route text; "" when none.
std::string DefaultRouteInterface(const std::string& routeTable);
}  // namespace reachability

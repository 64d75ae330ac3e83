#pragma once
// The classes of the five outside ad networks (Corvel, Meshgate, Ringlet,
// Vireo and our own ZelvoAds), found by name once registered. Nothing
// registers them unless the application turns outside networks on. Main thread.

namespace svc {
namespace ads {

void registerAdNetworkClasses();
void unregisterAdNetworkClasses();

}
}

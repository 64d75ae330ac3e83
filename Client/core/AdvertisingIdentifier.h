#pragma once
// The device's advertising identifier for ads and analytics requests.

#include <string>

namespace svc {
namespace ads {

// UUID text; "" when the identifier service is missing or answers none.
std::string getAdvertisingIdentifier();
// False when the identifier service is missing.
bool isAdvertisingTrackingEnabled();
// True when the identifier service is there and the player turned ad tracking off. Every
// identifier that can follow the device across apps or installations (the advertising and vendor
// identifiers, the device identifier and any hash of them) then stays out of every request; those
// of the player's own account and session do not. Read anew for each request.
bool isAdvertisingTrackingLimited();

}
}

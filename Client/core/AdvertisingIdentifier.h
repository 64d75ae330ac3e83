#pragma once
// The device's advertising identifier for ads and analytics requests.

#include <string>

namespace svc {
namespace ads {

// UUID text; "" when the identifier service is missing or answers none.
std::string getAdvertisingIdentifier();
// False when the identifier service is missing.
bool isAdvertisingTrackingEnabled();

}
}

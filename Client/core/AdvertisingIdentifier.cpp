/*
 * Each function asks for the state anew and trusts its fields only when the service is available.
 * Without the service, enabled and limited are both false, so one is not the negation of the
 * other.
 */
#include "Client/core/AdvertisingIdentifier.h"

#include "Platform/AdvertisingId/AdvertisingId.h"

namespace svc {
namespace ads {

// Does not look at the tracking setting; a caller must ask isAdvertisingTrackingLimited itself.
std::string getAdvertisingIdentifier()
{
    const advertising::AdvertisingState state = advertising::GetAdvertisingState();
    return state.serviceAvailable ? state.identifier : std::string();
}

bool isAdvertisingTrackingEnabled()
{
    const advertising::AdvertisingState state = advertising::GetAdvertisingState();
    return state.serviceAvailable && state.trackingEnabled;
}

bool isAdvertisingTrackingLimited()
{
    const advertising::AdvertisingState state = advertising::GetAdvertisingState();
    return state.serviceAvailable && !state.trackingEnabled;
}

}
}

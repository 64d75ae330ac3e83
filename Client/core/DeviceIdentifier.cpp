#include "Client/core/DeviceIdentifier.h"

#include "Client/core/AdvertisingIdentifier.h"
#include "Quillon/source/pf/DeviceID.h"

namespace svc {

std::string getDeviceId()
{
    return pf::DeviceID().getDeviceID();
}

std::string getTrackableDeviceId()
{
    return ads::isAdvertisingTrackingLimited() ? std::string() : getDeviceId();
}

}

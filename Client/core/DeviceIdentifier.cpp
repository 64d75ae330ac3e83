#include "Client/core/DeviceIdentifier.h"

#include "Quillon/source/pf/DeviceID.h"

namespace svc {

std::string getDeviceId()
{
    return pf::DeviceID().getDeviceID();
}

}

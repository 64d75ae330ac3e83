#include "Client/identity/TestDevice.h"

#include "Client/core/Crc32.h"
#include "Client/core/DeviceIdentifier.h"
#include "Quillon/source/util/BaseN.h"

namespace svc {

std::string TestDevice::getTestDeviceId()
{
    static const std::string identifier = getDeviceId();
    return testDeviceIdOf(identifier);
}

std::string testDeviceIdOf(const std::string& deviceIdentifier)
{
    const uint32_t crc = crc32(deviceIdentifier);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((crc >> shift) & 0xFF);
    return util::encodeBase64Url(bytes).substr(0, 6);
}

}

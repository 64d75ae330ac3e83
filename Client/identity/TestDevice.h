#pragma once
// Test devices: the short id by which the server knows this device.

#include <string>

namespace svc {

class TestDevice
{
public:
    // The id of this device's identifier, which is taken once per process.
    static std::string getTestDeviceId();
};

// The first six characters of the URL-safe base 64 of the identifier's CRC-32,
// least significant byte first ("abc" gives "wkEkNQ").
std::string testDeviceIdOf(const std::string& deviceIdentifier);

}

#pragma once
// Facts of the device for login and ad requests: the system's name and
// version, the device model, its maker and the main screen's density. New
// values on every call; any thread.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class DeviceInfo : public lang::Object
{
public:
    class DeviceInfoImpl;

    DeviceInfo();
    ~DeviceInfo() override;

    // "iOS": the system name the services know.
    std::string getOSName();
    // The kernel's release text.
    std::string getOSVersion();
    // The kernel's machine name; "" when it cannot be read.
    std::string getModel();
    // "Apple": the maker the services know.
    std::string getManufacturer();
    // Pixels per inch: 160 times the main screen's scale, truncated.
    int32_t getDPI();

private:
    lang::Ptr<DeviceInfoImpl> m_impl;
};

}

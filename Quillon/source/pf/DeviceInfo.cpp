#include "Quillon/source/pf/DeviceInfo.h"

#include <sys/utsname.h>

#include "Platform/UIKit/Screen.h"

namespace pf {

class DeviceInfo::DeviceInfoImpl : public lang::Object
{
public:
    static bool system(utsname& names) { return ::uname(&names) == 0; }

    std::string getModel()
    {
        utsname names;
        return system(names) ? std::string(names.machine) : std::string();
    }

    std::string getOSVersion()
    {
        utsname names;
        return system(names) ? std::string(names.release) : std::string();
    }
};

DeviceInfo::DeviceInfo() : m_impl(new DeviceInfoImpl()) {}
DeviceInfo::~DeviceInfo() = default;

std::string DeviceInfo::getOSName()
{
    return "iOS";
}

std::string DeviceInfo::getOSVersion()
{
    return m_impl->getOSVersion();
}

std::string DeviceInfo::getModel()
{
    return m_impl->getModel();
}

}

namespace pf {

std::string DeviceInfo::getManufacturer()
{
    return "Apple";
}

int32_t DeviceInfo::getDPI()
{
    return static_cast<int32_t>(160.0 * uikit::Screen::Main().GetScale());
}

}

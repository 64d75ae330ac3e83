#include "Quillon/source/pf/DeviceInfo.h"

#include <sys/utsname.h>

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

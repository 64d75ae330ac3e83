#include "Platform/UIKit/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <memory>

namespace uikit
{
namespace
{
std::unique_ptr<DeviceProfile> g_Profile;
bool g_GeneratingOrientationNotifications = false;

}  // namespace

DeviceProfile MakeDefaultDeviceProfile()
{
    DeviceProfile profile;
    utsname names = {};
    if (uname(&names) == 0)
        profile.model = names.machine;
    profile.systemName = "Linux";
    profile.systemVersion = "9.0";
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        profile.physicalMemoryBytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    return profile;
}

const DeviceProfile& GetDeviceProfile()
{
    if (!g_Profile)
        g_Profile = std::make_unique<DeviceProfile>(MakeDefaultDeviceProfile());
    return *g_Profile;
}

void SetDeviceProfile(const DeviceProfile& profile) { g_Profile = std::make_unique<DeviceProfile>(profile); }

bool IsGeneratingDeviceOrientationNotifications() { return g_GeneratingOrientationNotifications; }
void BeginGeneratingDeviceOrientationNotifications() { g_GeneratingOrientationNotifications = true; }
void EndGeneratingDeviceOrientationNotifications() { g_GeneratingOrientationNotifications = false; }
}  // namespace uikit

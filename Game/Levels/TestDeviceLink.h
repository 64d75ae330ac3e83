#pragma once
// TestDeviceLink: what the test-device overlay needs of the cloud services: whether they are
// ready, whether the test-device service exists, the device's test name, and the registration of
// the device under that name. The cloud services' set-up installs one; until then there is none
// and the overlay draws nothing. Results reach the callback on the main thread.
#include <functional>
#include <string>

namespace Game
{
class TestDeviceLink
{
public:
    virtual ~TestDeviceLink() = default;

    virtual bool IsReady() = 0;
    virtual bool HasTestDevice() = 0;
    virtual std::string GetTestDeviceName() = 0;
    virtual void RegisterDevice(const std::string& name, std::function<void(bool success)> done) = 0;
    // A link that cannot take a registration back fails at once.
    virtual void UnregisterDevice(const std::string& name, std::function<void(bool success)> done) { done(false); }

    // The installed link, or null.
    static TestDeviceLink* Get();
    // Installs one (null: none); returns the one it replaces.
    static TestDeviceLink* Install(TestDeviceLink* link);
};
}  // namespace Game

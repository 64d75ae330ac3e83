#pragma once
// CloudTestDeviceLink: the test-device overlay's link to the cloud client. The device's test name
// is its six-character code, and its registration goes through the client's test device
// (Svc.TestDevice over the online services' identity); the result reaches the callback on the main
// thread, from the client's tick. The online services install one while the client runs with the
// debug flag set.
#include <functional>
#include <string>

#include "Bindings/script/TestDevice.h"
#include "Game/Levels/TestDeviceLink.h"

namespace Game
{
class CloudTestDeviceLink final : public TestDeviceLink
{
public:
    explicit CloudTestDeviceLink(managed::Ref<Svc::TestDevice> device);
    ~CloudTestDeviceLink() override;

    bool IsReady() override;
    bool HasTestDevice() override;
    std::string GetTestDeviceName() override;
    // A registration after Close, or without a device, fails at once.
    void RegisterDevice(const std::string& name, std::function<void(bool success)> done) override;
    // The device goes; its results still queued never run.
    void Close();

private:
    managed::Ref<Svc::TestDevice> m_Device;
};
}  // namespace Game

/*
 * Forwards the overlay's calls to one test device and lets go of it in Close, from when on a null
 * m_Device marks the link as ended.
 */
#include "Game/Services/CloudTestDeviceLink.h"

#include <utility>

#include "Game/Services/OnlineServices.h"

namespace Game
{
CloudTestDeviceLink::CloudTestDeviceLink(managed::Ref<Svc::TestDevice> device) : m_Device(std::move(device)) {}

CloudTestDeviceLink::~CloudTestDeviceLink() { Close(); }

bool CloudTestDeviceLink::IsReady() { return OnlineServices::IsReady(); }

bool CloudTestDeviceLink::HasTestDevice() { return static_cast<bool>(m_Device); }

// Comes from a static call, so the name can be read without a device and after Close.
std::string CloudTestDeviceLink::GetTestDeviceName() { return Svc::TestDevice::getDeviceCode()->ToUtf8(); }

void CloudTestDeviceLink::RegisterDevice(const std::string& name, std::function<void(bool success)> done)
{
    if (!m_Device)
    {
        if (done)
            done(false);
        return;
    }
    m_Device->registerDevice(managed::String::FromUtf8(name),
                             Svc::TestDevice::ResultCallback::FromCallable(this, [done = std::move(done)](bool success) {
                                 if (done)
                                     done(success);
                             }));
}

void CloudTestDeviceLink::Close()
{
    // The null test lets the destructor call Close again after an explicit Close without a second
    // Dispose.
    if (m_Device)
        m_Device->Dispose();
    m_Device = nullptr;
}
}  // namespace Game

#pragma once
// Svc.TestDevice: registers the running device as a named test device of the application and
// removes it again, gives the device's six-character code and sends tagged lines to the server
// log. Written by hand over the generated stubs (Bindings/declarations/TestDevice.decl): unlike a
// service, the proxy owns its native device, which is always a director, and connects the
// director to its own entry. A result runs its delegate on the thread that pumps the client;
// disposing the device drops the results still queued for it.
#include <cstdint>

#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Svc {

struct TestDevice_ResultCallbackName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "TestDevice/ResultCallback";
};
// What the game passes to registerDevice and unregisterDevice: true on success.
using TestDevice_ResultCallback = managed::Delegate<void(bool), TestDevice_ResultCallbackName>;

class TestDevice final : public Proxy {
    MANAGED_CLASS(TestDevice, Proxy)
public:
    using ResultCallback = TestDevice_ResultCallback;

    TestDevice() = default;
    // A new test device for the identity, owned by this proxy (argument-null for no identity).
    explicit TestDevice(const managed::Ref<Svc::Identity>& identity);
    // Wraps a native test device made as a director; with `owns` the proxy deletes it.
    TestDevice(void* native, bool owns);
    static void* getNativePtr(const managed::Ref<TestDevice>& proxy) { return NativePtrOf(proxy.Get()); }

    // Argument-null "null string" for a null name; the callback then never runs.
    void registerDevice(const managed::Ref<managed::String>& name, const managed::Ref<ResultCallback>& callback);
    void unregisterDevice(const managed::Ref<managed::String>& name, const managed::Ref<ResultCallback>& callback);
    // The same six characters on every call for one device.
    static managed::Ref<managed::String> getDeviceCode();
    // The message goes as it is (never as a format); nothing is sent while the server log is off.
    static void log(const managed::Ref<managed::String>& tag, int32_t level, const managed::Ref<managed::String>& message);

protected:
    void DeleteNative(void* native) override;

private:
    void ConnectDirector();
    static void EntryResult(void* handle, int32_t success);
    static void OnResult(void* handle, bool success);

    // The director's entry, kept as long as the device.
    managed::Ref<managed::Delegate<void(void*, int32_t)>> m_ResultEntry;
};

}  // namespace Svc

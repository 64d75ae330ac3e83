/*
 * Lets script code register and unregister a test device, read its code and write log lines
 * through native stubs. Both constructors that take arguments connect the native director to
 * EntryResult. A result then travels from there to OnResult, which finds the delegate by the
 * callback handle and invokes it.
 */
#include "Bindings/script/TestDevice.h"

#include "Bindings/generated/script/TestDevice.h"
#include "Bindings/script/BridgeSupport.h"

namespace Svc {

TestDevice::TestDevice(const managed::Ref<Svc::Identity>& identity)
    : Proxy(SvcNative::new_TestDevice(Svc::Identity::getNativePtr(identity)), true) {
    // Comes before ConnectDirector, so a refused identity is reported before any entry is made.
    RaisePendingException();
    ConnectDirector();
}

TestDevice::TestDevice(void* native, bool owns) : Proxy(native, owns) { ConnectDirector(); }

void TestDevice::registerDevice(const managed::Ref<managed::String>& name, const managed::Ref<ResultCallback>& callback) {
    // Taken before the callback handle is made, so a proxy without a native device is refused
    // while there is no handle to free.
    void* self = RequireNative();
    SvcNative::TestDevice_registerDevice(self, name, NewCallbackHandle(callback));
    RaisePendingException();
}

// Shares its delegate type and result entry with registerDevice; the handle alone leads a result
// to the right callback.
void TestDevice::unregisterDevice(const managed::Ref<managed::String>& name, const managed::Ref<ResultCallback>& callback) {
    void* self = RequireNative();
    SvcNative::TestDevice_unregisterDevice(self, name, NewCallbackHandle(callback));
    RaisePendingException();
}

managed::Ref<managed::String> TestDevice::getDeviceCode() {
    managed::Ref<managed::String> code = SvcNative::TestDevice_getDeviceCode();
    RaisePendingException();
    return code;
}

void TestDevice::log(const managed::Ref<managed::String>& tag, int32_t level, const managed::Ref<managed::String>& message) {
    SvcNative::TestDevice_log(tag, level, message);
    RaisePendingException();
}

// Gives Proxy the matching native delete for a device it owns.
void TestDevice::DeleteNative(void* native) { SvcNative::delete_TestDevice(native); }

void TestDevice::ConnectDirector() {
    if (m_NativePtr == nullptr) return;
    // Kept in a field because the director goes on using its function pointer after this method
    // returns.
    m_ResultEntry = managed::Delegate<void(void*, int32_t)>::FromFunction(&EntryResult);
    SvcNative::TestDevice_director_connect(m_NativePtr, EntryAddress(m_ResultEntry->GetFunctionPointer()));
}

// Any nonzero value counts as success.
void TestDevice::EntryResult(void* handle, int32_t success) {
    NativeThreadScope thread;
    OnResult(handle, success != 0);
}

// Makes no pending check before the callback, unlike most of the social results.
void TestDevice::OnResult(void* handle, bool success) {
    managed::Ref<ResultCallback> callback = HandlerOfCallbackHandle<ResultCallback>(handle);
    RequireHandler(callback);
    callback->Invoke(success);
}

}  // namespace Svc

MANAGED_REGISTER(Svc::TestDevice, Svc::kSvcImage, "Svc", "TestDevice")
{
    builder.Sealed();
    MANAGED_FIELD(m_ResultEntry).Private();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(registerDevice);
    MANAGED_METHOD(unregisterDevice);
    MANAGED_METHOD(getDeviceCode);
    MANAGED_METHOD(log);
    // Registered as private, so it is known to the runtime without being part of the public script
    // interface.
    MANAGED_METHOD(OnResult).Private();
}

#pragma once
// Svc.SdkGlobals: the binding's module class. Its once-only initialisation registers the
// exception callbacks and then the string callback with the native side; every call stub runs
// it first (EnsureBindingRegistered), so no wrapper is reached before its callbacks exist.
#include "Bindings/script/SvcImage.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Svc {

class VersionInfo;

// Registers the callbacks; returns true. Run once, through EnsureBindingRegistered.
bool RegisterBindingCallbacks();

inline void EnsureBindingRegistered() {
    static const bool s_Registered = RegisterBindingCallbacks();
    static_cast<void>(s_Registered);
}

class SdkGlobals final : public managed::Object {
    MANAGED_CLASS(SdkGlobals, managed::Object)
public:
    // The game's first call at start-up, before it makes the service manager: the client's
    // application record and folders (Svc.Cloud::initialize).
    static void StartApp(const managed::Ref<managed::String>& publisherName, const managed::Ref<managed::String>& productName);
    // The client's SDK and framework version records, borrowed: disposing the proxy leaves the
    // record, and each read gives a new proxy over the same record. Null for a null record.
    static managed::Ref<VersionInfo> get_SdkVersion();
    static managed::Ref<VersionInfo> get_FrameworkVersion();
};

}  // namespace Svc

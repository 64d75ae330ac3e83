#include "Bindings/script/SdkGlobals.h"

#include "Bindings/generated/script/VersionInfo.h"
#include "Bindings/native/Director.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/ExceptionCallbackRegistrar.h"
#include "Bindings/script/StringCallbackRegistrar.h"

namespace Svc {

bool RegisterBindingCallbacks() {
    ExceptionCallbackRegistrar::Register();
    StringCallbackRegistrar::Register();
    svcbind_RegisterCallbackHandleRelease(&ReleaseCallbackHandle);
    svc::bind::setDirectorErrorReporter(&ReportDirectorError);
    return true;
}

namespace {

managed::Ref<VersionInfo> Borrowed(void* record) {
    if (record == nullptr) return {};
    return managed::New<VersionInfo>(record, false);
}

}  // namespace

managed::Ref<VersionInfo> SdkGlobals::get_SdkVersion() { return Borrowed(SvcNative::SdkVersion_get()); }

managed::Ref<VersionInfo> SdkGlobals::get_FrameworkVersion() { return Borrowed(SvcNative::FrameworkVersion_get()); }

}  // namespace Svc

MANAGED_REGISTER(Svc::SdkGlobals, Svc::kSvcImage, "Svc", "SdkGlobals")
{
    builder.Sealed().Abstract();
    MANAGED_METHOD(get_SdkVersion);
    MANAGED_METHOD(get_FrameworkVersion);
}

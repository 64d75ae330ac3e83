#include "Bindings/script/SdkGlobals.h"

#include "Bindings/generated/script/Cloud.h"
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

void SdkGlobals::StartApp(const managed::Ref<managed::String>& publisherName, const managed::Ref<managed::String>& productName) {
    Cloud::initialize(publisherName, productName);
}

managed::Ref<VersionInfo> SdkGlobals::get_SdkVersion() { return Borrowed(SvcNative::SdkVersion_get()); }

managed::Ref<VersionInfo> SdkGlobals::get_FrameworkVersion() { return Borrowed(SvcNative::FrameworkVersion_get()); }

}  // namespace Svc

MANAGED_REGISTER(Svc::SdkGlobals, Svc::kSvcImage, "Svc", "SdkGlobals")
{
    builder.Sealed().Abstract();
    MANAGED_METHOD(StartApp);
    MANAGED_METHOD(get_SdkVersion);
    MANAGED_METHOD(get_FrameworkVersion);
}

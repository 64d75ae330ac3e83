#include "Bindings/script/BindingScriptClasses.h"

#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/generated/script/VersionInfo.h"
#include "Bindings/script/Proxy.h"
#include "Bindings/script/SdkGlobals.h"

const std::vector<managed::Class*>& RegisterBindingScriptClasses() {
    static const std::vector<managed::Class*> s_Classes = {
        Svc::Proxy::StaticClass(),
        Svc::SdkGlobals::StaticClass(),
        Svc::VersionInfo::StaticClass(),
        Svc::ServiceManager_Params::StaticClass(),
        Svc::ServiceManager::StaticClass(),
    };
    return s_Classes;
}

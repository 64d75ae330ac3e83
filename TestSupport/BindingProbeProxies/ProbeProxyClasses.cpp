#include "TestSupport/BindingProbeProxies/ProbeProxyClasses.h"

#include "TestSupport/generated/script/Probe.h"

namespace testsupport {

const std::vector<managed::Class*>& RegisterProbeProxyClasses() {
    static const std::vector<managed::Class*> s_Classes = {Svc::Probe::StaticClass(), Svc::Probe_Record::StaticClass()};
    return s_Classes;
}

}  // namespace testsupport

#include "TestSupport/BindingProbeProxies/ProbeProxyClasses.h"

#include "TestSupport/generated/script/Probe.h"

namespace testsupport {

const std::vector<managed::Class*>& RegisterProbeProxyClasses() {
    static const std::vector<managed::Class*> s_Classes = {Svc::Probe::StaticClass(), Svc::Probe_Record::StaticClass(),
                                                           managed::ClassOf<Svc::Probe_Code>(), Svc::ProbeCodes::StaticClass(),
                                                           Svc::ProbeCodesEnumerator::StaticClass()};
    return s_Classes;
}

}  // namespace testsupport

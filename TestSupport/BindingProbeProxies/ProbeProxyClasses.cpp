/*
 * Gathers the class objects of the generated probe proxies into one list, which covers the probe,
 * its record, code enumeration and map, and the caller with its handlers.
 */
#include "TestSupport/BindingProbeProxies/ProbeProxyClasses.h"

#include "TestSupport/generated/script/Probe.h"
#include "TestSupport/generated/script/ProbeCaller.h"

namespace testsupport {

const std::vector<managed::Class*>& RegisterProbeProxyClasses() {
    // The static local is filled on the first call, and C++ makes that initialization thread-safe;
    // later calls return the same vector. The enumeration goes through ClassOf, while the others
    // supply their own StaticClass.
    static const std::vector<managed::Class*> s_Classes = {Svc::Probe::StaticClass(), Svc::Probe_Record::StaticClass(),
                                                           managed::ClassOf<Svc::Probe_Code>(), Svc::ProbeCodes::StaticClass(),
                                                           Svc::ProbeCodesEnumerator::StaticClass(), Svc::Caller::StaticClass(),
                                                           Svc::ServiceCaller::StaticClass(),
                                                           Svc::ServiceCaller_AnsweredHandler::StaticClass(),
                                                           Svc::ServiceCaller_ToldHandler::StaticClass(),
                                                           Svc::ServiceCaller_CountedHandler::StaticClass(),
                                                           Svc::ServiceCaller_CodedHandler::StaticClass()};
    return s_Classes;
}

}  // namespace testsupport

#pragma once
// The probe's proxy classes, registered (see BindingScriptClasses.h).
#include <vector>

namespace managed {
class Class;
}

namespace testsupport {

const std::vector<managed::Class*>& RegisterProbeProxyClasses();

}  // namespace testsupport

#pragma once

#include <string>

namespace svc {

// The device identifier text of the framework (40 hexadecimal characters):
// the same for every call and across restarts of one installation. Any thread.
std::string getDeviceId();

}

#pragma once

#include <string>

namespace svc {

// The device identifier text of the framework (40 hexadecimal characters):
// the same for every call and across restarts of one installation. Any thread.
std::string getDeviceId();
// The device identifier a request may carry: "" while ad tracking is limited
// (ads::isAdvertisingTrackingLimited), when the request leaves it out.
std::string getTrackableDeviceId();

}

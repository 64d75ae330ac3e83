#pragma once

#include <cstdint>
#include <string>

namespace svc {
namespace analytics {

// Wall-clock milliseconds since 1970 as local time with the zone's offset:
// "2015-06-11T08:20:00.123+0300"; "" when the time cannot be written.
std::string eventTimestamp(int64_t millis);

}
}

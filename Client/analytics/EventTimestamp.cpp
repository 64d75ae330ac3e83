/*
 * Splits the time into seconds and milliseconds, then lets strftime write the local time.
 */
#include "Client/analytics/EventTimestamp.h"

#include <cstdio>
#include <ctime>

namespace svc {
namespace analytics {

std::string eventTimestamp(int64_t millis)
{
    // Floor division, so that times before 1970 keep milliseconds 0 to 999.
    int64_t seconds = millis / 1000;
    int64_t rest = millis % 1000;
    if (rest < 0)
    {
        // For -1 ms the division gives 0 and -1, corrected here to second -1 and 999 ms.
        rest += 1000;
        --seconds;
    }
    char format[50];
    // strftime has no field for milliseconds, so they go into its pattern first; each doubled
    // percent sign becomes a single one.
    std::snprintf(format, sizeof(format), "%%Y-%%m-%%dT%%H:%%M:%%S.%3.3lld%%z", static_cast<long long>(rest));
    const time_t when = static_cast<time_t>(seconds);
    std::tm local;
    if (localtime_r(&when, &local) == nullptr)
        return "";
    char text[50];
    const size_t length = std::strftime(text, sizeof(text), format, &local);
    return std::string(text, length);
}

}
}

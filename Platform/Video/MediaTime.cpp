/*
 * Converts between seconds and value/timescale pairs, and orders such pairs without rounding.
 */
#include "Platform/Video/MediaTime.h"

#include <cmath>

namespace video
{
double MediaTime::Seconds() const
{
    return IsValid() ? double(value) / double(timescale) : 0.0;
}

MediaTime MakeTimeWithSeconds(double seconds, int32_t timescale)
{
    if (timescale < 1 || !std::isfinite(seconds))
        return MediaTime{};
    const double units = std::trunc(seconds * double(timescale));
    // 2^63 is exact as a double; anything at or past it does not fit.
    if (!(units > -9223372036854775808.0 && units < 9223372036854775808.0))
        return MediaTime{};
    return MediaTime{int64_t(units), timescale};
}

int CompareTimes(MediaTime a, MediaTime b)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid() ? 0 : (a.IsValid() ? 1 : -1);
    // Valid timescales are positive, so cross-multiplying keeps the order: 1/2 against 500/1000
    // gives 1000 and 1000, equal. The products can exceed 64 bits, hence the wider type.
    const __int128 left = __int128(a.value) * b.timescale;
    const __int128 right = __int128(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}
}  // namespace video

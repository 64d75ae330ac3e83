#pragma once
// A time as a media layer counts it: a value in units of 1/timescale seconds, exact for frame
// times such as 0.04 s. A timescale of 0 or less marks an invalid time (a duration not yet known).

#include <cstdint>

namespace video
{
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;

    bool IsValid() const { return timescale > 0; }
    // 0 for an invalid time.
    double Seconds() const;
};

inline MediaTime MakeTime(int64_t value, int32_t timescale) { return MediaTime{value, timescale}; }
inline MediaTime ZeroTime() { return MediaTime{0, 1}; }
// The seconds cut toward zero to whole units of the timescale, so a timescale of 1 gives whole
// seconds; invalid for a timescale below 1 or seconds that are not finite or do not fit.
MediaTime MakeTimeWithSeconds(double seconds, int32_t timescale);
// -1, 0 or 1; an invalid time comes before every valid one and equals another invalid one.
int CompareTimes(MediaTime a, MediaTime b);
inline bool operator==(MediaTime a, MediaTime b) { return CompareTimes(a, b) == 0; }
inline bool operator<(MediaTime a, MediaTime b) { return CompareTimes(a, b) < 0; }
inline bool operator>(MediaTime a, MediaTime b) { return CompareTimes(a, b) > 0; }
inline bool operator<=(MediaTime a, MediaTime b) { return CompareTimes(a, b) <= 0; }
inline bool operator>=(MediaTime a, MediaTime b) { return CompareTimes(a, b) >= 0; }
}  // namespace video

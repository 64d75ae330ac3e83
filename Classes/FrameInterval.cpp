/*
 * Truncation favours the faster rate: 25 gives 60 / 25 = 2.4, so 2 refreshes.
 */
#include "Classes/FrameInterval.h"

int FrameIntervalForStartup(int clampedRate)
{
    return static_cast<int>(60.0f / static_cast<float>(clampedRate));
}

int FrameIntervalForRateChange(int rate)
{
    if (rate < 1)
        return 1;
    const int interval = static_cast<int>(60.0f / static_cast<float>(rate));
    // A rate of 120 truncates to 0, raised to 1.
    return interval < 1 ? 1 : interval;
}

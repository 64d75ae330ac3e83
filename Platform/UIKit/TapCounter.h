#pragma once
// Counts repeated taps, as the touch hardware would: a touch that comes down
// soon after the last tap ended and close to where it ended continues the
// count; any other touch starts again at 1. A touch that wandered away from
// where it came down is no tap.

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class TapCounter
{
public:
    // The longest pause between two taps of one count, in seconds.
    static constexpr double kMultiTapInterval = 0.35;
    // How far (points) a tap may lie from the previous one, and move while down.
    static constexpr double kMultiTapDistance = 20.0;

    // The tap count of a touch coming down here and now.
    int Began(Point location, double timestamp);
    // A touch with that count lifted; it began at start.
    void Ended(Point start, Point location, double timestamp, int tapCount);
    void Reset() { m_LastCount = 0; }

private:
    int m_LastCount = 0;
    double m_LastTime = 0.0;
    Point m_LastLocation;
};
}  // namespace uikit

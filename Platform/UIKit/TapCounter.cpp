/*
 * Measures each touch-down against the last tap that Ended stored. Began stores nothing, so its
 * result must be handed back to Ended.
 */
#include "Platform/UIKit/TapCounter.h"

#include <cmath>

namespace uikit
{
namespace
{
bool Near(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) <= TapCounter::kMultiTapDistance; }
}  // namespace

int TapCounter::Began(Point location, double timestamp)
{
    // After a tap ending at 1.0 s, a near touch at 1.3 continues; one at 1.4 starts again.
    const bool continues = m_LastCount > 0 && timestamp >= m_LastTime &&
                           timestamp - m_LastTime <= kMultiTapInterval && Near(location, m_LastLocation);
    return continues ? m_LastCount + 1 : 1;
}

void TapCounter::Ended(Point start, Point location, double timestamp, int tapCount)
{
    if (!Near(start, location))
    {
        m_LastCount = 0;
        return;
    }
    m_LastCount = tapCount;
    m_LastTime = timestamp;
    m_LastLocation = location;
}
}  // namespace uikit

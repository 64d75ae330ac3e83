#include "Platform/UIKit/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uikit
{
DisplayLink::DisplayLink(Action action, double refreshRate)
    : m_Action(std::move(action)), m_Period(refreshRate > 0.0 ? 1.0 / refreshRate : 0.0)
{
}

DisplayLink::~DisplayLink() { Invalidate(); }

void DisplayLink::AddToRunLoop(RunLoop& loop)
{
    Invalidate();
    m_Loop = &loop;
    loop.AddTimer(this);
}

void DisplayLink::Invalidate()
{
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(this);
    m_Loop = nullptr;
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
    m_Scheduled = false;
}

void DisplayLink::SetPaused(bool paused)
{
    m_Paused = paused;
    m_Scheduled = false;
}

double DisplayLink::RefreshAtOrAfter(double time) const
{
    // Refreshes fall on whole multiples of the period of the clock.
    return std::ceil(time / m_Period - 1e-9) * m_Period;
}

double DisplayLink::GetNextFireTime(double now)
{
    if (m_Paused)
        return std::numeric_limits<double>::infinity();
    if (m_Period == 0.0)
        return now;
    if (!m_Scheduled)
    {
        double earliest = now;
        if (m_HasFired)
            earliest = std::max(earliest, m_LastFire + m_FrameInterval * m_Period);
        m_NextFire = RefreshAtOrAfter(earliest);
        m_Scheduled = true;
    }
    return m_NextFire;
}

void DisplayLink::Fire(double now)
{
    m_HasFired = true;
    m_LastFire = m_Period == 0.0 ? now : m_NextFire;
    m_Scheduled = false;
    ++m_FireCount;
    m_Action();
}
}  // namespace uikit

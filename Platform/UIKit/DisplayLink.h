#pragma once
// A timer paced by the screen's refresh: it fires on every frameInterval-th
// refresh. While paused it does not fire, and refreshes missed while paused or
// during a long frame are skipped, never made up. With a refresh rate of 0 (a
// headless screen) it fires on every run-loop turn while it is not paused.

#include <functional>

#include "Platform/UIKit/RunLoop.h"

namespace uikit
{
class DisplayLink : public RunLoopTimer
{
public:
    typedef std::function<void()> Action;

    DisplayLink(Action action, double refreshRate);
    ~DisplayLink() override;
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void AddToRunLoop(RunLoop& loop);
    void Invalidate();

    // Refreshes per firing, at least 1.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }
    int GetFireCount() const { return m_FireCount; }

    double GetNextFireTime(double now) override;
    void Fire(double now) override;
    void RunLoopGone() override { m_Loop = nullptr; }

private:
    // The first refresh at or after the time.
    double RefreshAtOrAfter(double time) const;

    Action m_Action;
    double m_Period;
    RunLoop* m_Loop = nullptr;
    int m_FrameInterval = 1;
    bool m_Paused = false;
    bool m_HasFired = false;
    double m_LastFire = 0.0;
    // The refresh the next firing waits for, once worked out.
    bool m_Scheduled = false;
    double m_NextFire = 0.0;
    int m_FireCount = 0;
};
}  // namespace uikit

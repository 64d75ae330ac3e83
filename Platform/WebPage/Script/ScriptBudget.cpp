/*
 * Adds the time between BeginRun and EndRun to the current frame's total, with RunIsOver polled in
 * between. A new frame time clears that total, while the count of frames over budget carries on.
 */
#include "Platform/WebPage/Script/ScriptBudget.h"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace webpage
{
namespace
{
std::mutex g_ClockMutex;
ScriptBudget::Clock g_Clock;

double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

void ScriptBudget::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(g_ClockMutex);
    g_Clock = std::move(clock);
}

double ScriptBudget::Now()
{
    {
        std::lock_guard<std::mutex> lock(g_ClockMutex);
        // The clock runs with the mutex held, so it must not call SetClock or Now itself.
        if (g_Clock)
            return g_Clock();
    }
    return ThreadProcessorSeconds();
}

void ScriptBudget::EnterFrame(double frameTime)
{
    if (m_HasFrame && frameTime == m_Frame)
        return;
    // Only a frame that spent time without going over ends the row; one with nothing spent leaves
    // it.
    if (m_HasFrame && !m_FrameWentOver && m_Spent > 0.0)
        m_FramesOver = 0;
    m_HasFrame = true;
    m_Frame = frameTime;
    m_Spent = 0.0;
    m_FrameWentOver = false;
}

void ScriptBudget::BeginRun(double frameTime, double frameSeconds, double sliceSeconds)
{
    EnterFrame(frameTime);
    m_Start = Now();
    // With 5 ms a frame, 4.5 ms spent and a 1 ms slice, the run gets 1 ms, not 0.5.
    m_End = m_Start + std::max(frameSeconds - m_Spent, sliceSeconds);
}

bool ScriptBudget::RunIsOver()
{
    if (Now() < m_End)
        return false;
    // Later polls and runs in the same frame must not count it again.
    if (!m_FrameWentOver)
        ++m_FramesOver;
    m_FrameWentOver = true;
    return true;
}

void ScriptBudget::EndRun() { m_Spent += std::max(0.0, Now() - m_Start); }

bool ScriptBudget::FrameIsSpent(double frameTime, double frameSeconds) const
{
    return m_HasFrame && frameTime == m_Frame && (m_FrameWentOver || m_Spent >= frameSeconds);
}
}  // namespace webpage

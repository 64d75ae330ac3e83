#pragma once
// The time a page's scripts may take from each frame of the player. Every
// script and timer of one page in one frame (one time of the player's clock,
// PageTasks.h) shares the frame's budget, measured by the budget's own clock:
// by default the processor time of the thread that runs the scripts, which a
// loaded machine does not make longer, so that a page runs the same in every
// run. A run that starts once the frame's budget is spent still gets a small
// slice (the native side's own calls into the page must not be refused); the
// page's timers then wait for the next frame. A frame in which some run went
// past its end counts as a frame over budget; frames over budget in a row are
// counted until a frame whose runs all ended in time. Tests set the clock.

#include <functional>

namespace webpage
{
class ScriptBudget
{
public:
    typedef std::function<double()> Clock;
    // Seconds; null puts the thread's processor time back.
    static void SetClock(Clock clock);
    static double Now();

    // A run starts in the frame of that time of the player's clock.
    void BeginRun(double frameTime, double frameSeconds, double sliceSeconds);
    // Reads the clock: true once the run is past its end (and so is the frame).
    bool RunIsOver();
    void EndRun();
    // Nothing more may run in this frame without going over.
    bool FrameIsSpent(double frameTime, double frameSeconds) const;
    double SpentInFrame() const { return m_Spent; }
    int FramesOverInARow() const { return m_FramesOver; }

private:
    void EnterFrame(double frameTime);

    bool m_HasFrame = false;
    double m_Frame = 0.0;
    double m_Spent = 0.0;
    bool m_FrameWentOver = false;
    int m_FramesOver = 0;
    double m_Start = 0.0;
    double m_End = 0.0;
};
}  // namespace webpage

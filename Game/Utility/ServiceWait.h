#pragma once
// ServiceWait: a wait for something with a time limit in seconds, counted from the frame times
// handed to it (unscaled time, so that a paused game still gives up). It also times how long a
// note that tells of a failure stays up.
namespace Game
{
struct ServiceWait
{
    float limit = 10.0f;
    float waited = 0.0f;
    bool waiting = false;

    void Begin()
    {
        waiting = true;
        waited = 0.0f;
    }
    void End() { waiting = false; }
    // Adds the frame's time: true once, on the frame the limit passes, which ends the wait.
    bool TimedOut(float frameTime)
    {
        if (!waiting)
            return false;
        waited += frameTime;
        if (waited < limit)
            return false;
        waiting = false;
        return true;
    }
};
}  // namespace Game

#pragma once
// What the crowd update tells its caller while it runs: five profiling hooks (the fourth and fifth
// time the labelled stretches of the update) and one query. May be called from job threads.

class dtContext
{
public:
    virtual ~dtContext() = default;

    virtual void resetLog() {}
    virtual void log(const char* message) { (void)message; }
    virtual void resetTimers() {}
    virtual void startTimer(int label) { (void)label; }
    virtual void stopTimer(int label) { (void)label; }
    // -1 when not measured.
    virtual int accumulatedTime(int label) const
    {
        (void)label;
        return -1;
    }

    bool logEnabled = true;
    // The crowd calls the timer hooks only while this is set.
    bool timerEnabled = true;
};

// The stretches of the crowd update that are timed.
inline constexpr int kCrowdTimerPathRequests = 6;
inline constexpr int kCrowdTimerNeighbourGrid = 4;

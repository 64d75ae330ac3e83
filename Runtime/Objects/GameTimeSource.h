#pragma once
// The game clock as the scene services read it: the current time of the
// active clock (the fixed-step clock inside a fixed step, else the frame
// clock) and the frame count. The time manager installs itself; without a
// source the time is 0 and the frame count 0.

class GameTimeSource
{
public:
    virtual ~GameTimeSource() = default;
    virtual double GetCurTime() const = 0;
    virtual int GetFrameCount() const = 0;
};

// Null uninstalls. The source must outlive its installation.
void SetGameTimeSource(GameTimeSource* source);
double GetCurrentGameTime();
int GetCurrentFrameCount();

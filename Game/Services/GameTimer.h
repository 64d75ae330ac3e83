#pragma once
// GameTimer: the timed double-reward bonus, as far as the rewards need it: the bonus runs while its
// end time lies after the real time since start-up. What starts it (a watched video and its
// cooldown) comes with the rewarded-video work; until then only code that grants the bonus sets it.
#include "Platform/Managed/Managed.h"

namespace Game
{
class GameTimer final : public managed::Object
{
    MANAGED_CLASS(GameTimer, managed::Object)
public:
    // Real time since start-up at which the bonus ends; never running by default.
    static double EndRealtime;

    static bool IsRunning();
    static double GetRemainingSeconds();
    // Runs the bonus for that many seconds from now (0 or less ends it).
    static void RunFor(double seconds);
};
}  // namespace Game

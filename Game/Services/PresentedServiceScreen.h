#pragma once
// PresentedServiceScreen: the player services' own achievements or leaderboards screen while it is
// presented over the game's view. The platform's view tree lays it out and takes every touch while
// it is up but draws nothing, so the game draws it; this says which one is up and where its Done
// button lies (window points), and presses Done for the back key. Main thread.
#include "Game/Services/ResultSharing.h"

namespace Game
{
class PresentedServiceScreen
{
public:
    enum Kind
    {
        kNone = 0,
        kAchievements = 1,
        kLeaderboards = 2,
    };

    static Kind Shown();
    // Not shown while no screen is up.
    static SharingPlace DoneButton();
    // What a tap on Done does; false while no screen is up.
    static bool PressDone();
};
}  // namespace Game

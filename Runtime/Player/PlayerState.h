#pragma once
// The process-wide state of the player between start-up and shut-down.

#include "Runtime/Player/FrameTimings.h"
#include "Runtime/Player/LoadedLevelInfo.h"

enum PlayerPauseState
{
    kPlayerRunning = 0,
    // Paused without telling scripts.
    kPlayerPausedSilently = 1,
    kPlayerPausedByShell = 2,
};

struct PlayerState
{
    // The re-entry guard of PlayerLoop.
    bool inPlayerLoop = false;
    bool frameRenderedNotPresented = false;
    bool presentedOnce = false;
    // The last frame's cameras were not drawn (the shell's views hid it): no renderer was seen in
    // it, and none became invisible by that.
    bool lastFrameHidden = false;
    int pauseState = kPlayerRunning;
    // The shell's hardware report request; released at shut-down.
    void* hardwareReport = nullptr;
    FrameTimings timings;
    LoadedLevelInfo loadedLevel;
};

PlayerState& GetPlayerState();

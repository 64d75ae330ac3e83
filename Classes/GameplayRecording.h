#pragma once
// The player's gameplay recorder (Platform/VideoRecorder/GameplayRecorder.h), installed by the
// player program at start-up: its recordings go into the save's folder, it hears each frame the
// main view presents while it records (read back as the PNG frames are, the views over the game
// included), its frame rate is the player's, its replay covers the root view, its lines go to the
// engine's log, and the back key closes its replay first. Main thread, but for the frames, which
// come from the thread that presents.

#include "Platform/GLES/DrawableLayer.h"

struct GameplayRecordingOptions
{
    // Headless, frames wait for room in the queue instead of being dropped: such a run is not held
    // to the wall clock and must record the same every time. Its frames are a 60th of a second
    // apart without -fixedDeltaTime, a window's as its display link's.
    bool headless = false;
};

void InstallGameplayRecorder(const GameplayRecordingOptions& options);
// Finishes what is being recorded and waits for it (at exit).
void RemoveGameplayRecorder();
bool GameplayRecorderWantsFrames();
// The frame the layer just presented, from its observer, once everything else there has read it:
// its pixels are handed over to the recorder when it has a buffer to swap in, else copied.
void OfferPresentedFrame(gles::DrawableLayer& layer, const gles::DrawableLayer::Image& image);
// The back key went down: true when it closed the replay.
bool PressBackOnGameplayReplay();

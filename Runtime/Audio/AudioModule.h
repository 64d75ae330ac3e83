#pragma once
// The audio module's face to the player: the fixed-step and per-frame updates and the global pause
// go to the audio manager. Without a manager the pause is still kept for the sources' clocks.

#include "Runtime/Modules/IAudio.h"

class AudioModule : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void OnLevelLoad() override {}
};

#pragma once
// The audio module's face to the player until the audio engine exists: every step it is asked for
// does nothing but keep the global pause.

#include "Runtime/Modules/IAudio.h"

class NullAudio : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void OnLevelLoad() override {}
};

#pragma once
// What the core asks of the audio module. The module publishes its
// implementation when the module list is built; an empty slot means audio is
// not linked, and every caller then skips the call.

class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    // Once per fixed step.
    virtual void FixedUpdate() = 0;
    // Once per frame, after LateUpdate.
    virtual void Update() = 0;
    // At quit.
    virtual void StopVideoTextures() = 0;
    // Once per frame while the graphics device is valid.
    virtual void UpdateVideoTextures() = 0;
    // After a single (non-additive) level load.
    virtual void OnLevelLoad() = 0;

protected:
    // The slot never owns the module.
    ~IAudio() = default;
};

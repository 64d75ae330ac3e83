#pragma once
// AudioAction: runs an audio action (Act) on one of two start-up messages: on Awake in mode 0, on
// Start in mode 1. The base action only looks for the object's audio source.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AudioAction : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AudioAction, ZelvoEngine::MonoBehaviour)
public:
    int32_t Mode = 0;

    // Awake and Start.
    void RunOnModeZero();
    void RunOnModeOne();
    void Awake() { RunOnModeZero(); }
    void Start() { RunOnModeOne(); }
    virtual void Act();
};

// RandomPitch: the object's audio source gets a random pitch between MinPitch and MaxPitch, both
// first kept within [-3, 3] and in order (a minimum above the maximum ends at the maximum).
class RandomPitch final : public AudioAction
{
    MANAGED_CLASS(RandomPitch, AudioAction)
public:
    float MinPitch = 1.0f;
    float MaxPitch = 1.0f;

    void Act() override;
};
}  // namespace Game

#pragma once
// EnginePart: the engine (kinds 16, 25 and 26). It counts as activatable and powered, so the engine
// button and the group power logic switch it; once released from its holder it stays off for good.
// While on it shakes its first child, plays its kind's engine loop and its two particle effects.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class SoundPlayer;

class EnginePart : public PartBase
{
    MANAGED_CLASS(EnginePart, PartBase)
public:
    bool isOn = false;
    managed::Ref<ZelvoEngine::Transform> shakeTarget;
    ZelvoEngine::Vector3 shakeBasePosition;
    bool isBroken = false;
    managed::Ref<ZelvoEngine::GameObject> loopObject;
    managed::Ref<ZelvoEngine::AudioSource> loopSoundPrefab;
    managed::Ref<SoundPlayer> soundPlayer;
    managed::Ref<ZelvoEngine::ParticleSystem> effectA;
    managed::Ref<ZelvoEngine::ParticleSystem> effectB;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return isOn; }
    bool HasPower() override { return true; }
    int32_t GetButtonIndex() override { return 1; }
    bool CanBeHeld() override { return true; }
    // A held engine counts as structural.
    bool IsStructural() override;
    void OnContraptionStart() override;
    void OnReleasedFromHolder() override;
    void UpdatePart() override;
    void Toggle() override;
    void SetOn(bool on) override;
    void Start();

    // The loop's pitch with n engines at work: 0.9 alone, 1.0 from two on.
    static float LoopPitch(int32_t liveEngines);

private:
    // Hands the running loop back to the sound player.
    void StopLoop();
};
}  // namespace Game

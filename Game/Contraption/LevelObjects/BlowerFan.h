#pragma once
// BlowerFan: a level machine blowing along its up axis through a box zone. It rests, spins up, blows
// and spins down in a cycle, follows play, stop and pause, and while it spins pushes every body it
// collected in the zone by where the body is and how fast the rotor turns. Its sounds play only when
// the level's listener is near.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

namespace Game
{
class PartBase;
class SoundPlayer;

enum class FanState : int32_t
{
    Resting = 0,
    WaitingToStart = 1,
    SpinningUp = 2,
    SpinningDown = 3,
    Blowing = 4,
};
MANAGED_ENUM_DECL(FanState)

class BlowerFan : public BaseBehaviour
{
    MANAGED_CLASS(BlowerFan, BaseBehaviour)
public:
    static constexpr float kMaxSetting = 1.0e6f;

    managed::Ref<ZelvoEngine::GameObject> rotor;
    managed::Ref<ZelvoEngine::ParticleSystem> windParticles;
    float maxSpin = 0;
    managed::Ref<ZelvoEngine::AnimationCurve> strengthAlong;
    managed::Ref<ZelvoEngine::AnimationCurve> strengthAcross;
    managed::Ref<ZelvoEngine::AnimationCurve> spinUpCurve;
    bool alwaysOn = false;
    float startDelay = 0;
    float spinUpTime = 0;
    float offTime = 0;
    float onTime = 0;
    float hearingDistance = 1000;
    float timer = 0;
    float spinSpeed = 0;
    bool isSpinning = false;
    bool isSuspended = false;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Rigidbody>>> bodies;
    managed::Ref<managed::List<managed::Ref<PartBase>>> pendingParts;
    ZelvoEngine::Vector3 spinStep;
    managed::Ref<ZelvoEngine::BoxCollider> zone;
    managed::Ref<ZelvoEngine::AudioSource> loopSound;
    managed::Ref<ZelvoEngine::AudioSource> loopSource;
    managed::Ref<SoundPlayer> soundPlayer;
    ZelvoEngine::Vector3 zoneEnd;
    ZelvoEngine::Vector3 zoneAxis;
    bool geometryCached = false;
    float loopVolume = 0;
    managed::Ref<ZelvoEngine::Transform> listener;
    FanState state = FanState::Resting;
    managed::Ref<ZelvoEngine::AnimationCurve> spinDownCurve;
    float remainingTurn = 0;

    void Awake();
    void Start();
    void OnDestroy();
    void Update();
    void FixedUpdate();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    void OnUiEvent(UiEvent event);
    void FitZoneTo(ZelvoEngine::Vector3 target);

    static bool IsWindDriven(managed::Ref<PartBase> part);
    ZelvoEngine::Vector3 ForceAt(ZelvoEngine::Vector3 point);
    void StartBlowing();
    void StopBlowing();
    bool ListenerIsNear();

private:
    void CheckSettings();
    void CacheGeometry();
    void StepCycle(float dt);
    void StepSpinDown(float dt);
    void TurnRotor(float degrees);
    void DropPendingParts();
    managed::IEnumerator FadeInSound();
    managed::IEnumerator FadeOutSound();
};
}  // namespace Game

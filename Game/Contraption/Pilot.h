#pragma once
// Pilot: the contraption's driver, its core part (kind 10). Its face picks an expression from the
// contraption's motion, blinks, looks at points of interest and reacts to moods raised and lowered by
// game events; it squashes while it powers its group by hand. It keeps the distances travelled with
// and without a holder, reports a contraption stuck for 5 s and ends the run when it leaves the level.
#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class EyeTracker;
class VisualStateSwitcher;

class ExpressionSoundSet : public managed::Object
{
    MANAGED_CLASS(ExpressionSoundSet, managed::Object)
public:
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> voices;
};

// How much an event id raises or lowers the moods.
class MoodReaction : public managed::Object
{
    MANAGED_CLASS(MoodReaction, managed::Object)
public:
    int32_t id = 0;
    float joy = 0;
    float fear = 0;
};

class Pilot : public PartBase
{
    MANAGED_CLASS(Pilot, PartBase)
public:
    static constexpr const char* kDistanceAloneKey = "PilotDistanceAlone";
    static constexpr const char* kDistanceAboardKey = "PilotDistanceAboard";
    // The share of the view's height that the level's top row and the run's legend cover, with room
    // for what a part draws above its cell (a balloon on its cord).
    static constexpr float kTopControlsShare = 0.35f;

    managed::Ref<managed::Array<managed::Ref<ExpressionSoundSet>>> expressionSounds;
    managed::Ref<managed::Array<managed::Ref<MoodReaction>>> reactions;
    float fallSpeedThreshold = 0;
    float lowSpeedThreshold = 0;
    float highSpeedThreshold = 0;
    int32_t expression = 0;
    float expressionChangeTime = 0;
    managed::Ref<ZelvoEngine::AudioSource> voice;
    float blinkTimer = 0;
    bool expressionLocked = false;
    managed::Ref<ZelvoEngine::Transform> face;
    managed::Ref<ZelvoEngine::Transform> pupil;
    managed::Ref<VisualStateSwitcher> faceAnimator;
    managed::Ref<ZelvoEngine::ParticleSystem> impactEffect;
    managed::Ref<ZelvoEngine::ParticleSystem> workEffect;
    managed::Ref<ZelvoEngine::ParticleSystem> shockEffect;
    float shockTimer = 0;
    float distanceAlone = 0;
    float distanceAboard = 0;
    managed::Ref<EyeTracker> eyeController;
    ZelvoEngine::Vector2 eyeOffset;
    ZelvoEngine::Vector2 lookTarget;
    float nextWanderTime = 0;
    bool hasInterest = false;
    ZelvoEngine::Vector3 interestPosition;
    bool lookingAtInterest = false;
    float interestRange = 0;
    float interestTimer = 0;
    ZelvoEngine::Vector3 pendingInterestPosition;
    float pendingInterestTime = -1000;
    bool moodRaisePending = false;
    int32_t moodRaiseId = 0;
    bool moodLowerPending = false;
    int32_t moodLowerId = 0;
    float joy = 0;
    float fear = 0;
    bool idleReactionsArmed = false;
    float nextIdleReactionTime = 0;
    ZelvoEngine::Vector3 lastPosition;
    float stillTime = 0;
    bool stuckReported = false;
    bool eyeRatesScaled = false;
    float workTime = 0.5f;
    bool isDetached = false;
    bool checkBounds = true;
    float speed = 0;
    float lastSpeed = 0;

    bool IsBoundsCheckEnabled() const { return checkBounds; }
    void SetBoundsCheckEnabled(bool value) { checkBounds = value; }
    float GetDistanceAlone() const { return distanceAlone; }
    float GetDistanceAboard() const { return distanceAboard; }

    // A pilot sits in holder parts; a held one counts as structure.
    bool CanBeHeld() override { return true; }
    bool IsStructural() override { return static_cast<bool>(holder); }
    void OnReleasedFromHolder() override;
    void SetupRigidbody() override;
    void Toggle() override;
    void UpdatePart() override;
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision) override;

    void Awake();
    void Start();
    void FixedUpdate();

    void SetExpression(int32_t e);
    void ShowExpressionFor(int32_t e, float seconds);
    // The expression the motion asks for, velocity v, the group without ground contact for `airborne` s.
    int32_t ExpressionFromMotion(ZelvoEngine::Vector3 v, float airborne) const;

    // ---- what game events tell the pilot ----
    void OnStuckCleared();
    void OnInterestShown(ZelvoEngine::Vector3 position);
    void OnInterestRangeReset();
    void OnMoodRaise(ZelvoEngine::Vector3 position, int32_t id);
    void OnMoodLower(int32_t id);
    void OnCheer();

    // ---- the per-frame steps, in their order ----
    void UpdateMoodAndGaze(float dt);
    // True when it blinked.
    bool UpdateBlink(float dt);
    // True when the level-bounds rule sent the game back to building.
    bool CheckStuckAndBounds(float dt);
    // Whether a point is outside the level bounds (x, y top, width, height), its top lowered by
    // `topRoom`.
    static bool IsOutside(ZelvoEngine::Vector3 point, ZelvoEngine::Rect bounds, float topRoom = 0);
    // How far below the level's top this machine's core leaves it over the top: the band of the
    // game camera's view that the level's controls cover, and the machine's parts above the core.
    float TopRoom();
    // Thresholds and settings from stored prefabs: finite (one error each).
    void CheckSettings();

private:
    managed::IEnumerator ShowFor(int32_t e, float seconds);
    void ShowState(int32_t e);
    void PlayVoice(int32_t e);
    void Wander(float dt, ZelvoEngine::Vector3 v);
    void Look(float dt);
    void ApplyReaction(int32_t id, float sign, float* entryFear);
    void ReactWhileLooking();
    void ReactIdle();
    void UpdateHandPowering(float dt);
    void UpdateShockEffect(float dt);
    bool CanReact() const;
    ZelvoEngine::Vector3 Velocity() const;
};
}  // namespace Game

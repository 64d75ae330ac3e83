#pragma once
// NoiseCritter: a level creature beside a slingshot. It sleeps until the sounds played near it add
// up; then it watches the contraption's core, and once it has seen it long enough it jumps into the
// sling, aims at where the core will be (by simulating its own launch and flight), pulls the bands
// back, shoots itself at the contraption, may split into three on the way, and lands. It announces
// its first disturbance with PartAlerted.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collider;
class Collision;
class GameObject;
}  // namespace ZelvoEngine

namespace Game
{
class EyeTracker;
class LauncherBands;
class PartBase;
class VisualStateSwitcher;

class NoiseCritter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NoiseCritter, ZelvoEngine::MonoBehaviour)
public:
    // Fixed names of the level content.
    static constexpr const char* kAlertName = "Alert";
    static constexpr const char* kEyesPath = "Head/Eyes";
    static constexpr const char* kSightLayer = "Ground";
    static constexpr const char* kLandedLayer = "FixedProp";
    static constexpr const char* kJumpClip = "CritterJump";
    static constexpr const char* kSleepingState = "Sleeping";
    static constexpr const char* kListeningState = "Listening";
    static constexpr const char* kAwakeState = "Awake";
    static constexpr const char* kJumpState = "Jump";
    static constexpr const char* kFlyingState = "Flying";
    static constexpr const char* kImpactState = "Impact";
    static constexpr const char* kTargetHitKey = "CritterHitTarget";
    static constexpr const char* kTargetHitAchievement = "CritterHitTarget";
    static constexpr const char* kCleanLandingKey = "CritterCleanLanding";
    static constexpr const char* kCleanLandingAchievement = "CritterCleanLanding";
    // Noise levels: listening from 1, awake from 2.5.
    static constexpr float kListeningNoise = 1.0f;
    static constexpr float kWakingNoise = 2.5f;
    static constexpr float kPouchHeight = 2.25f;
    static constexpr float kCritterZ = -0.2f;
    static constexpr float kMaxPull = 3.5f;
    static constexpr float kFullPull = 3.499f;
    static constexpr float kAimDt = 0.02f;
    static constexpr float kGravity = -9.81f;
    static constexpr float kAimPull = 3.2f;
    static constexpr float kHardImpactDrop = 5.0f;
    static constexpr float kLandingSpeed = 0.75f;

    // What the aim simulation knows of the critter.
    struct AimModel
    {
        float mass = 1;
        float drag = 0;
        float launchForce = 75;
        float nearBoost = 1;
    };

    int32_t variant = 0;
    float launchScale = 1.0f;
    float nearBoost = 1.0f;
    float splitSetting = 0;
    managed::Ref<VisualStateSwitcher> visualStates;
    managed::Ref<PartBase> target;
    int32_t state = 0;
    float stateTime = 0;
    ZelvoEngine::Vector3 aim;
    ZelvoEngine::Vector3 startPosition;
    managed::Ref<LauncherBands> slingshot;
    ZelvoEngine::Vector3 pouchPosition;
    ZelvoEngine::Vector3 launchDirection;
    ZelvoEngine::Vector3 lastTargetVelocity;
    ZelvoEngine::Vector3 targetAcceleration;
    float launchForce = 300.0f;
    float noise = 0;
    bool listening = false;
    managed::Ref<EyeTracker> eyes;
    float smoothedSpeed = 0;
    bool landed = false;
    float lastSpeed = 0;
    bool boosted = false;
    bool split = false;
    float baseRadius = 1.0f;
    float slingshotDistance = 0;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Collider>>> ignoredColliders;
    bool taggedContact = false;
    bool facingFlipped = false;
    managed::Ref<ZelvoEngine::GameObject> alertMarker;
    float alertTime = 0;
    bool hardImpact = false;

    void Construct();
    // Read by the level interface.
    int32_t Variant() const { return variant; }
    bool IsAsleep() const { return state == 0; }
    bool IsAwake() const { return state != 6 && !(state == 0 && noise < kListeningNoise); }
    bool IsBusy() const { return state != 0 && state != 6; }
    bool IsEngaged() const { return state >= 2 && state <= 5; }
    float NoiseLevel() const;
    float BaseRadius() const { return baseRadius; }
    bool HadHardImpact() const { return hardImpact; }

    void Start();
    void FixedUpdate();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    // One step of the state dispatcher of `dt` seconds.
    void Step(float dt);
    void EnterState(int32_t next);
    void SetAlert(bool show);
    void IgnoreCollisionWith(managed::Ref<ZelvoEngine::Collider> other);
    void InitAsCopy(managed::Ref<NoiseCritter> source);
    managed::IEnumerator PlayStateDelayed(managed::Ref<managed::String> stateName, float delay);

    static float NoiseAt(ZelvoEngine::Vector3 position);
    static float NoiseOf(managed::Ref<ZelvoEngine::GameObject> object, ZelvoEngine::Vector3 position);
    // The noise after `dt` seconds of `heard` noise.
    static float AccumulateNoise(float noise, float heard, float dt);
    // The pull after `seconds` in the pulling state.
    static float PullAt(float seconds);
    // The closest approach of the flying critter to the moving target (relative to the pouch).
    static float Simulate(const AimModel& model, ZelvoEngine::Vector3 pull, ZelvoEngine::Vector3 target,
                          ZelvoEngine::Vector3 targetVelocity, ZelvoEngine::Vector3 targetHalfAcceleration);
    // A pull vector of length 3.2 that brings the critter closest to the target.
    static ZelvoEngine::Vector3 SolveAim(const AimModel& model, ZelvoEngine::Vector3 target, ZelvoEngine::Vector3 velocity,
                                         ZelvoEngine::Vector3 halfAcceleration);

private:
    void StepAsleep(float dt);
    void StepWatching(float dt);
    void StepJumping(float dt);
    void StepPulling(float dt);
    void StepLaunching();
    void StepFlying();
    void Land();
    void Split();
    void SetVisualState(const char* name);
    void PlaySound(bool launch);
    void ReportOnce(const char* key, const char* achievement);
    AimModel Model() const;
    void FindSlingshot();
};
}  // namespace Game

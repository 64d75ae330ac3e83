#pragma once
// GrapplingHook: a part that shoots a hook on a rope in its facing direction. The hook sticks to what
// it hits and the rope (a configurable joint from the hook to the part) reels in to its minimum
// length; a second activation, an overlong rope or a timeout releases it, and it is pulled back and
// re-armed. States: 0 armed, 1 flying, 2 attached, 3 retracting, 4 re-arming.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"

namespace Game
{
class HookProjectile;

class GrapplingHook : public PartBase
{
    MANAGED_CLASS(GrapplingHook, PartBase)
public:
    static constexpr int32_t kArmed = 0, kFlying = 1, kAttached = 2, kRetracting = 3, kRearming = 4;
    static constexpr const char* kLoadedHookName = "LoadedHook";
    static constexpr const char* kRopeVisualName = "Rope";
    static constexpr const char* kMountNames[8] = {"Mount1", "Mount2", "Mount3", "Mount4",
                                                   "Mount5", "Mount6", "Mount7", "Mount8"};
    static constexpr const char* kSwingAchievement = "HookSwing";
    static constexpr const char* kSwingWithKind32Achievement = "HookSwingTwice";

    float ropeVisualDepth = 0;
    int32_t solverIterations = -1;
    managed::Ref<ZelvoEngine::GameObject> loadedHook;
    managed::Ref<ZelvoEngine::GameObject> ropeVisual;
    managed::Ref<ZelvoEngine::GameObject> hookObject;
    managed::Ref<HookProjectile> hook;
    managed::Ref<ZelvoEngine::GameObject> hookPrefab;
    bool isFired = false;
    bool canFire = true;
    int32_t state = kArmed;
    float retractTimeout = 4.0f;
    float flightTimeout = 2.5f;
    ZelvoEngine::Vector3 fireDirection = ZelvoEngine::Vector3(1, 0, 0);
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> mountVisuals;
    managed::Ref<ZelvoEngine::AudioSource> reelSound;
    managed::Ref<ZelvoEngine::ConfigurableJoint> ropeJoint;
    float fireTime = 0;
    float releaseTime = 0;
    float attachLength = 0;
    float ropeSpring = 0;
    float minRopeLength = 0;
    float maxRopeLength = 0;
    float reelSpeed = 0;
    float reloadDelay = 0.1f;
    float lastRearmTime = 0;

    bool CanActivate() override { return canFire; }
    bool IsToggleable() override { return false; }
    bool IsOn() override { return isFired; }
    bool HasPower() override { return false; }
    int32_t GetButtonIndex() override { return rotation % 8; }
    void OnContraptionStart() override;
    void SetupRigidbody() override;
    void OnNeighbourChanged() override;
    void OnCreatedForPlacement() override;
    void Toggle() override;

    void Awake();
    void FixedUpdate();
    void Update();

    float RopeLength();
    void SetupRope();
    void IgnoreHookCollisions();
    // Rope lengths, spring, speeds and times from stored prefabs: finite and not negative, and the
    // minimum no longer than the maximum (one error each).
    void CheckSettings();
    // The brackets shown for the neighbour reports n[k] of the directions (rotation + k) mod 4.
    static void MountsShown(int32_t rotation, const bool n[4], bool shown[8]);

private:
    void Fire();
    void Release();
    void ReportSwing();
    void StopReel();
    void PlayAt(const managed::Ref<ZelvoEngine::AudioSource>& sound, ZelvoEngine::Vector3 at);
    void SetRopeLimit(float limit);
    void LimitRope();
    void StepAttached();
    void StepRetracting();
    void Rearm();
    ZelvoEngine::Vector3 HookPosition();
};
}  // namespace Game

#pragma once
// MotorWheelPart: the pressing motor wheel. Like the motor wheel it finds the ground with one ray per
// fixed step toward its last contact and pushes along the ground tangent, fading toward its top
// speed (15 x the power factor) and pushing a free ground body back; the ray skips the
// contraption's own layers. While it stays attached to other parts it also presses itself onto
// static ground, and every ground hit resists its sliding along the tangent. Its motor sound's pitch
// follows the speed, and driving upside down on the ground for three seconds reports an achievement.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class MotorWheelPart : public PartBase
{
    MANAGED_CLASS(MotorWheelPart, PartBase)
public:
    // Children by name, as the motor wheel's: the hub (ray origin and spinning visual), the face and
    // an inner collider whose contacts and ray hits are ignored.
    static constexpr const char* kHubName = "Hub";
    static constexpr const char* kFaceName = "Face";
    static constexpr const char* kInnerName = "InnerCollider";
    // The ray skips these layers (the first is the wheel's own); the wheel does not press on the last.
    static constexpr const char* kIgnoredLayerNames[3] = {kPartLayer, kProxyLayer, kAltPartLayer};
    static constexpr const char* kNoPressLayerName = kSpecialSurfaceLayer;
    static constexpr const char* kUpsideDownAchievement = "WheelUpsideDown";
    static constexpr float kTopSpeedPerPower = 15.0f;
    static constexpr float kUpsideDownSeconds = 3.0f;

    // The designed fields, in order; the motor wheel's list shares many (see MotorWheel.h for why
    // they are not shared).
    float driveSetting = 0;
    bool motorOn = false;
    float maxSpeed = 0;
    float pressForce = 200;
    float driveForce = 0;
    ZelvoEngine::Vector3 centre;
    ZelvoEngine::Vector3 contactDirection;
    float radius = 0;
    float circumference = 0;
    managed::Ref<ZelvoEngine::Transform> hub;
    managed::Ref<ZelvoEngine::Transform> face;
    float surfaceSpeed = 0;
    ZelvoEngine::Vector3 groundTangent;
    float spinAngle = 0;
    managed::Ref<ZelvoEngine::Collider> innerCollider;
    bool grounded = true;
    float driveRamp = 0;
    float rampTime = 0;
    managed::Ref<ZelvoEngine::Rigidbody> groundBody;
    managed::Ref<ZelvoEngine::AudioSource> motorSound;
    bool hasTraction = false;
    ZelvoEngine::Vector3 pressVector;
    int32_t ignoredLayers = 0;
    int32_t wheelLayer = 0;
    int32_t noPressLayer = 0;
    float gripFactor = 0.1f;
    float upsideDownTime = 0;
    bool achievementDone = false;
    bool rayHit = false;
    bool attached = false;

    bool CanActivate() override { return maxSpeed > 0; }
    bool NeedsPower() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return motorOn; }
    void OnGroupsChanged() override;
    void SetOn(bool on) override;
    void Toggle() override { SetOn(!motorOn); }
    void OnCollisionStay(managed::Ref<ZelvoEngine::Collision> collision) override;
    // Visuals and the achievement; the part base's per-frame step is not run.
    void UpdatePart() override;
    // The motor sound.
    void OnPartUpdate() override;

    void Start();
    void FixedUpdate();
    // Whether another part is in this part's group or in one reachable from it.
    void UpdateAttached();
    float SpeedAlong(ZelvoEngine::Vector3 direction);
    bool IsGroundLayer(int32_t layer) const { return (ignoredLayers & LayerBit(layer)) == 0; }
    static int32_t LayerBit(int32_t layer) { return static_cast<int32_t>(1u << (layer & 31)); }

private:
    bool IsRunning();
    bool Reversed();
};
}  // namespace Game

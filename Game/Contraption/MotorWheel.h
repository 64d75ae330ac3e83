#pragma once
// MotorWheel: the powered wheel (kind 23). Its sphere collider rolls under the physics engine; while
// it runs and a ray from its hub along the last contact direction finds ground, it pushes its own
// body along the ground tangent at the hit point and the ground's body (unless kinematic) back. The
// push ramps up over the first second after switching on (rampTime^0.4), falls off with the square
// root of the speed left below its top speed (15 x the group's power factor), turns round while its
// group's control part is on, and on slippery ground runs from a quarter at rest to three quarters
// at full speed. The hub and face children spin with the wheel's surface speed; a rolling loop
// follows it, and on slippery ground a spin-out one-shot, then a spin-out loop, play.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Physics/RaycastHit.h"

namespace Game
{
class MotorWheel : public PartBase
{
    MANAGED_CLASS(MotorWheel, PartBase)
public:
    // Children by name: the spinning visual (and the ground ray's origin), a wobbling face and an
    // inner collider whose contacts and ray hits are ignored.
    static constexpr const char* kHubName = "Hub";
    static constexpr const char* kFaceName = "Face";
    static constexpr const char* kInnerName = "InnerCollider";
    static constexpr const char* kSlipperyTag = kSlideTag;
    static constexpr float kTopSpeedPerPower = 15.0f;

    // The designed fields, in order. MotorWheelPart has many of the same, but both derive from
    // PartBase: a base of their own would stand between, so each class keeps and registers its list.
    float driveSetting = 0;
    bool motorOn = false;
    float maxSpeed = 0;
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
    managed::Ref<ZelvoEngine::AudioSource> rollSound;
    managed::Ref<ZelvoEngine::AudioSource> spinLoopSound;
    managed::Ref<ZelvoEngine::AudioSource> spinStartSound;
    bool hasTraction = false;
    managed::Ref<ZelvoEngine::Rigidbody> wheelBody;
    bool onSlipperyGround = false;
    bool spinOutActive = false;
    bool lastReversed = false;
    float spinOutTime = 0;

    bool IsGrounded() const { return grounded; }

    bool CanActivate() override { return maxSpeed > 0; }
    bool NeedsPower() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return motorOn; }
    void OnGroupsChanged() override;
    void Toggle() override;
    void SetOn(bool on) override;
    // A new run starts without a spin-out.
    void OnContraptionStart() override;
    void OnCollisionStay(managed::Ref<ZelvoEngine::Collision> collision) override;
    void UpdatePart() override;
    // The sounds: rolling and spin-out loops and the spin-out one-shot, from the sound library.
    void OnPartUpdate() override;

    void Start();
    void FixedUpdate();

    // The push at surface speed s: none at or beyond the top speed; on slippery ground scaled from
    // a quarter (at rest) to three quarters (at full speed).
    static float DriveForceAt(float s, float maxSpeed, float ramp, float force, bool slippery);

private:
    bool IsRunning();
    // The wheel's velocity less the ground body's (when it is still there).
    ZelvoEngine::Vector3 RelativeVelocity();
    bool ControlPartOn();
    void DriveOn(const ZelvoEngine::RaycastHit& hit, bool running);
    // Starts a loop of the library entry on this part at volume 0 unless it is still playing.
    void EnsureLoop(managed::Ref<ZelvoEngine::AudioSource>& loop, const managed::Ref<ZelvoEngine::AudioSource>& entry);
    void DropSpinStart();
    // The spin-out sounds' volume: lower the faster the wheel moves the way it drives.
    float SpinOutVolume();
};
}  // namespace Game

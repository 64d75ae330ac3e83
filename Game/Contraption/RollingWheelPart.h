#pragma once
// RollingWheelPart: a free-rolling wheel with no drive of its own. Each physics step it casts a ray
// from its wheel toward the last contact, keeping the ground's tangent, whether it is grounded and
// the body it rolls on (unless that is the static ground); each frame it turns its visual by the
// distance rolled relative to that body and sets the volume of the rolling loop of its kind
// (7 and 38 share one, 19 and 27 have their own).
#include "Game/Contraption/PartBase.h"

namespace Game
{
class RollingWheelPart : public PartBase
{
    MANAGED_CLASS(RollingWheelPart, PartBase)
public:
    // Children by name: the spinning visual, the wobbling visual and the wheel's own collider.
    static constexpr const char* kSpinVisualName = "Hub";
    static constexpr const char* kWobbleVisualName = "Face";
    static constexpr const char* kWheelColliderName = "WheelCollider";

    ZelvoEngine::Vector3 wheelCenter;
    ZelvoEngine::Vector3 groundDirection;
    float radius = 0;
    float circumference = 0;
    managed::Ref<ZelvoEngine::Transform> spinVisual;
    managed::Ref<ZelvoEngine::Transform> wobbleVisual;
    managed::Ref<ZelvoEngine::Transform> wheelVisual;
    float rollSpeed = 0;
    ZelvoEngine::Vector3 groundTangent;
    float spinAngle = 0;
    managed::Ref<ZelvoEngine::AudioSource> rollLoop;
    managed::Ref<ZelvoEngine::Collider> wheelCollider;
    managed::Ref<ZelvoEngine::Rigidbody> groundBody;
    bool grounded = false;

    void OnContraptionStart() override;
    void OnCollisionStay(managed::Ref<ZelvoEngine::Collision> collision) override;
    // Spins the visuals, then the sound; the part base's per-frame step is not run.
    void UpdatePart() override;
    void OnPartUpdate() override;

    void FixedUpdate();
    void StartRollSound();
    // The part's speed along the tangent, relative to the body it rolls on.
    float SurfaceSpeed(ZelvoEngine::Vector3 tangent);
    // The rolling loop's volume at a roll speed: (|speed| - 1) x 0.2 above 1, else 0.
    static float LoopVolume(float rollSpeed);

private:
    bool IsRunning();
};
}  // namespace Game

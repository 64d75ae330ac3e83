#pragma once
// BalloonPart: a lifting part on a string from the part above it, or when there is none from the
// part below or beside it. When the run is prepared it turns into a light sphere hung on a spring
// joint from that part (or left free when there is nothing it may hang on); a part standing for
// several balloons splits into one balloon per unit.
// The balloons' control lets one go: its joint and string go and it flies off. The lift itself
// comes from the balloon's prefab and layer, not from forces applied here; the prefab's lift is
// switched on with the body.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class BalloonPart : public PartBase
{
    MANAGED_CLASS(BalloonPart, PartBase)
public:
    static constexpr int32_t kBalloonKind = 9;
    static constexpr float kStringSpring = 100;
    static constexpr float kStringDamper = 10;
    // The impulses of a release: the carrier up, the balloon down.
    static constexpr float kCarrierKick = 5;
    static constexpr float kBalloonKick = 4;
    // The balloon's body: a small sphere a little below its middle, slowed hard, kept in the
    // contraption's plane and turning only about the view axis.
    static constexpr float kBodyRadius = 0.13f;
    static constexpr ZelvoEngine::Vector3 kBodyCentre = ZelvoEngine::Vector3(0, -0.1f, 0);
    static constexpr float kDrag = 1;
    static constexpr float kAngularDrag = 10;
    static constexpr ZelvoEngine::RigidbodyConstraints kConstraints = static_cast<ZelvoEngine::RigidbodyConstraints>(
        static_cast<int32_t>(ZelvoEngine::RigidbodyConstraints::FreezePositionZ) |
        static_cast<int32_t>(ZelvoEngine::RigidbodyConstraints::FreezeRotationX) |
        static_cast<int32_t>(ZelvoEngine::RigidbodyConstraints::FreezeRotationY));
    // The string, for a carrier above: tied this far below the carrier's centre, at this height
    // above the balloon's, and drawn from this height above it, this wide. For a carrier on another
    // side the string turns to that side.
    static constexpr float kTieDrop = 0.5f;
    static constexpr float kStringAnchorHeight = 0.5f;
    static constexpr float kStringTopHeight = 0.4f;
    static constexpr float kStringWidth = 0.05f;
    // In the run a balloon lies this far behind the parts (its stack's places keep their order), so
    // that one floating up over its carrier is drawn behind it, not over the core's face.
    static constexpr float kDepthBehindParts = 0.1f;
    // The engine component of the prefab that lifts the balloon once the run gives it a body.
    static constexpr const char* kLiftComponent = "ConstantForce";

    int32_t balloonCount = 1;
    bool released = false;
    managed::Ref<ZelvoEngine::Material> stringMaterial;
    managed::Ref<ZelvoEngine::GameObject> runVisual;
    managed::Ref<ZelvoEngine::GameObject> buildVisual;
    managed::Ref<PartBase> carrier;
    ZelvoEngine::Vector3 carrierAnchor;
    // From the balloon's cell to its carrier's, one cell: up unless the carrier is on another side.
    ZelvoEngine::Vector3 carrierSide = ZelvoEngine::Vector3(0, 1, 0);

    void Awake();

    bool IsAttached() const { return !released; }
    bool IsReleased() const { return released; }
    // A balloon never counts as powered.
    bool HasPower() override { return false; }
    void OnContraptionStart() override;
    void Toggle() override { Release(); }
    // The part frame step, then the string drawn from the balloon to its carrier.
    void UpdatePart() override;
    void Release();

    // The balloon's place from its cell, and its string's length, for a balloon count.
    static ZelvoEngine::Vector3 OffsetForCount(int32_t count);
    static float StringLengthForCount(int32_t count);

private:
    void ShowRunVisual(bool run);
    void FindCarrier();
    void SetUpBody();
    void StartLift();
    void HangOnCarrier();
    void MoveToFreeLayer();
};
}  // namespace Game

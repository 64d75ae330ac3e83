#pragma once
// WingPart: a wing that lifts the contraption by the air it meets. Its lift curve stalls above 15
// degrees of attack. Its box collider and its two edge shapes follow which neighbours it joins: a
// deep collider with the lower shape when it joins below or to the left, a thin upper one otherwise.
#include "Game/Contraption/LiftCurve.h"
#include "Game/Contraption/PartBase.h"

namespace Game
{
class WingPart : public PartBase
{
    MANAGED_CLASS(WingPart, PartBase)
public:
    static constexpr const char* kTopShapeName = "WingTop";
    static constexpr const char* kBottomShapeName = "WingBottom";

    float liftFactor = 0.8f;
    managed::Ref<LiftCurve> curve;

    void Construct();
    bool IsPlacementValid() override;
    void SetupRigidbody() override;
    void OnNeighbourChanged() override;

    void Start();
    void FixedUpdate();
    // The curve's points, coefficient over the angle of attack in degrees.
    static void FillCurve(LiftCurve& curve);
};
}  // namespace Game

#pragma once
// TiltWingPart: a wing with a coarser lift curve that measures its angle of attack against a chord
// turned by half of its own tilt less 30 degrees, so a turned tilt wing meets the air more gently.
#include "Game/Contraption/LiftCurve.h"
#include "Game/Contraption/PartBase.h"

namespace Game
{
class TiltWingPart : public PartBase
{
    MANAGED_CLASS(TiltWingPart, PartBase)
public:
    float liftFactor = 0;
    managed::Ref<LiftCurve> curve;

    void Construct();
    bool IsPlacementValid() override;
    void SetupRigidbody() override;

    void Start();
    void FixedUpdate();
    // The chord for the part's right axis and forward axis.
    static ZelvoEngine::Vector3 Chord(ZelvoEngine::Vector3 right, ZelvoEngine::Vector3 forward, bool flipped);
    static void FillCurve(LiftCurve& curve);
};
}  // namespace Game

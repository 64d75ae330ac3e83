#pragma once
// WingLift: what the two wing parts share: the lift force from the air velocity and the lift curve,
// the placement rule of levels that demand a connected layout, and their heavier-damped rigidbody.
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class LiftCurve;
class PartBase;

constexpr float kWingMaxLift = 100.0f;

// The angle of attack in degrees of air velocity v on chord c, mirrored for a flipped part.
float WingAngleOfAttack(ZelvoEngine::Vector3 v, ZelvoEngine::Vector3 chord, bool flipped);
// The lift for air velocity v: perpendicular to v in the view plane, k × liftFactor × |v|², at most
// kWingMaxLift long.
ZelvoEngine::Vector3 WingLiftForce(ZelvoEngine::Vector3 v, ZelvoEngine::Vector3 forward, float k, float liftFactor);
// One fixed step of a wing with the chord: the lift from the body's velocity less the part's wind,
// which is then cleared.
void ApplyWingLift(PartBase& part, ZelvoEngine::Vector3 chord, LiftCurve& curve, float liftFactor);
// Valid unless the level demands a connected layout; then valid only beside a structural part.
bool IsWingPlacementValid(PartBase& part);
// The part's rigidbody for a wing: drag 1.0, angular drag 0.2, interpolated, in the view plane.
void SetupWingRigidbody(PartBase& part);
}  // namespace Game

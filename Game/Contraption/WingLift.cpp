/*
 * Turns the air a wing meets into a force on its rigidbody. ApplyWingLift is the step: it takes
 * the velocity relative to the wind, gets a signed angle from WingAngleOfAttack, looks up a
 * coefficient on the part's curve and passes it to WingLiftForce. The rigidbody must have been set
 * up first, or the step does nothing.
 */
#include "Game/Contraption/WingLift.h"

#include "Game/Contraption/AnchoredPartBase.h"
#include "Game/Contraption/LiftCurve.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

float WingAngleOfAttack(Vector3 v, Vector3 chord, bool flipped)
{
    // Angle alone is unsigned, so the sign of the cross product's z tells the two sides of the
    // chord apart.
    const float mirror = flipped ? -1.0f : 1.0f;
    return mirror * ZelvoEngine::Mathf::Sign(Vector3::Cross(v, chord).z) * Vector3::Angle(v, chord);
}

Vector3 WingLiftForce(Vector3 v, Vector3 forward, float k, float liftFactor)
{
    // With k 1.5 and liftFactor 0.8, speed 5 gives 1.5 × 0.8 × 25 = 30; speed 10 gives 120, which
    // is cut to 100.
    const Vector3 lift = Vector3::Cross(forward, v.get_normalized()) * (k * liftFactor * Vector3::SqrMagnitude(v));
    return Vector3::ClampMagnitude(lift, kWingMaxLift);
}

void ApplyWingLift(PartBase& part, Vector3 chord, LiftCurve& curve, float liftFactor)
{
    if (!part.body)
        return;
    const Vector3 v = part.body->get_velocity() - part.GetWindVelocity();
    // Cleared only after it was read above, so one step's wind does not act again in the next.
    part.SetWindVelocity(Vector3::get_zero());
    const float k = curve.Evaluate(WingAngleOfAttack(v, chord, part.get_flipped()));
    part.body->AddForce(WingLiftForce(v, part.get_transform()->get_forward(), k, liftFactor));
}

bool IsWingPlacementValid(PartBase& part)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The neighbour test needs a director, its rule flag and a contraption; lacking one, the part
    // may stand anywhere.
    if (!director || !director->get_PartRuleFlag() || !part.contraption)
        return true;
    return AnchoredPartBase::HasStructuralNeighbour(part.contraption, part.gridX, part.gridY);
}

void SetupWingRigidbody(PartBase& part)
{
    Ref<ZelvoEngine::GameObject> object = part.get_gameObject();
    // An existing body is reused, so a repeated setup does not add a second one.
    part.body = object->GetComponent<ZelvoEngine::Rigidbody>();
    if (!part.body)
        part.body = object->AddComponent<ZelvoEngine::Rigidbody>();
    if (!part.body)
        return;
    part.body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
    part.body->set_mass(part.mass);
    part.body->set_drag(1.0f);
    part.body->set_angularDrag(0.2f);
    part.body->set_interpolation(static_cast<ZelvoEngine::RigidbodyInterpolation>(1));
}
}  // namespace Game

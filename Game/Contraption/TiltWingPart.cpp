/*
 * Construct creates the lift curve, Start fills it, and FixedUpdate passes it with the current
 * chord to the shared wing lift code while the contraption runs. Placement and body set-up are
 * handed to shared wing functions too.
 */
#include "Game/Contraption/TiltWingPart.h"

#include "Game/Contraption/WingLift.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::TiltWingPart, Game::kGameImage, "", "TiltWingPart")
{
    MANAGED_FIELD(liftFactor);
    MANAGED_FIELD(curve).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
}

namespace Game
{
using ZelvoEngine::Vector3;

void TiltWingPart::Construct()
{
    PartBase::Construct();
    curve = managed::New<LiftCurve>();
}

void TiltWingPart::FillCurve(LiftCurve& target)
{
    // Each pair is an angle and its curve value, in rising order of angle. The curve is not
    // symmetric: -10 gives 0, but 10 gives 1.
    static constexpr float kPoints[][2] = {{-180, 0}, {-135, -1.5f}, {-90, 0}, {-45, -1.5f}, {-10, 0},
                                           {10, 1.0f}, {45, 1.5f},    {90, 0},  {135, -1.5f}, {180, 0}};
    for (const auto& point : kPoints)
        target.Add(point[0], point[1]);
}

void TiltWingPart::Start() { FillCurve(*curve); }

bool TiltWingPart::IsPlacementValid() { return IsWingPlacementValid(*this); }

void TiltWingPart::SetupRigidbody() { SetupWingRigidbody(*this); }

Vector3 TiltWingPart::Chord(Vector3 right, Vector3 forward, bool flipped)
{
    const Vector3 level(flipped ? -1.0f : 1.0f, 0, 0);
    // Angle has no sign, so the cross product's z supplies it. An unflipped wing tilted by 50
    // degrees has its chord turned a further (50 - 30) x 0.5 = 10 degrees; a level one has it
    // turned by -15.
    const float tilt =
        Vector3::Angle(level, right) * ZelvoEngine::Mathf::Sign(Vector3::Cross(Vector3(1, 0, 0), right).z);
    return ZelvoEngine::Quaternion::AngleAxis((tilt - 30) * 0.5f, forward) * right;
}

void TiltWingPart::FixedUpdate()
{
    if (!contraption || !contraption->IsRunning())
        return;
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    ApplyWingLift(*this, Chord(own->get_right(), own->get_forward(), flipped), *curve, liftFactor);
}
}  // namespace Game

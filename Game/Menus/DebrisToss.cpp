/*
 * Gives the object one random sideways throw at its start and sets its removal in the same call.
 */
#include "Game/Menus/DebrisToss.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/PhysicsEnums.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::DebrisToss, Game::kGameImage, "", "DebrisToss")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(TossDirection);
}

namespace Game
{
// Turns the up vector about the z axis, so the result has length 1 and the throw's strength comes
// from kForce alone. An angle of 30 gives about (-0.5, 0.87, 0) for a side of 0.2 and (0.5, 0.87,
// 0) for 0.7.
ZelvoEngine::Vector3 DebrisToss::TossDirection(float angle, float side)
{
    const float signedAngle = side < 0.5f ? angle : -angle;
    return ZelvoEngine::Quaternion::AngleAxis(signedAngle, ZelvoEngine::Vector3{0, 0, 1}) * ZelvoEngine::Vector3{0, 1, 0};
}

void DebrisToss::Start()
{
    const float angle = ZelvoEngine::Random::Range(kMinAngle, kMaxAngle);
    const ZelvoEngine::Vector3 direction = TossDirection(angle, ZelvoEngine::Random::get_value());
    if (managed::Ref<ZelvoEngine::Rigidbody> body = GetComponent<ZelvoEngine::Rigidbody>())
    {
        body->AddForce(direction * kForce, ZelvoEngine::ForceMode::Impulse);
        body->AddTorque(ZelvoEngine::Vector3{0, 0, kSpin}, ZelvoEngine::ForceMode::Impulse);
    }
    // Stands outside the body check, so an object without a rigidbody is removed too.
    ZelvoEngine::Object::Destroy(get_gameObject().Get(), kLifetime);
}
}  // namespace Game

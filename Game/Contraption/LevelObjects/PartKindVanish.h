#pragma once
// PartKindVanish: removes its prop from the world when one particular part kind hits it, without
// counting it as broken.
#include "Game/Contraption/LevelObjects/PhysicsProp.h"

namespace Game
{
class PartKindVanish : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PartKindVanish, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kVanishingKind = 45;

    managed::Ref<ZelvoEngine::Rigidbody> body;
    managed::Ref<PhysicsProp> prop;

    void Awake();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
};
}  // namespace Game

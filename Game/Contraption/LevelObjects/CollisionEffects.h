#pragma once
// CollisionEffects: plays a list of effects (particles, a one-shot, a particle system, a prefab, a
// sound) where an object is hit hard enough, on its masked layers and not too soon after the last hit.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/ContactPoint.h"

namespace ZelvoEngine
{
class Collision;
}  // namespace ZelvoEngine

namespace Game
{
// The effect kinds listed in `CollisionEffects::effects`.
struct CollisionEffectKind
{
    static constexpr int32_t SpawnParticles = 0;
    static constexpr int32_t PlayPooledEffect = 1;
    static constexpr int32_t PlayParticleSystem = 2;
    static constexpr int32_t SpawnPrefab = 3;
    static constexpr int32_t PlaySound = 4;
};

// Which collision message the component reacts to.
struct CollisionPhase
{
    static constexpr int32_t Enter = 0;
    static constexpr int32_t Stay = 1;
    static constexpr int32_t Exit = 2;
};

class CollisionEffects : public BaseBehaviour
{
    MANAGED_CLASS(CollisionEffects, BaseBehaviour)
public:
    bool effectsEnabled = true;
    float lastEffectTime = 0;
    managed::Ref<managed::List<int32_t>> effects;
    managed::Ref<ZelvoEngine::GameObject> effectObject;
    managed::Ref<ZelvoEngine::AudioSource> sound;
    ZelvoEngine::LayerMask layerMask;
    float cooldown = 0;
    bool allContacts = false;
    int32_t phase = CollisionPhase::Enter;
    float minRelativeSpeed = 0;
    float zOffset = 0;
    bool missingObjectReported = false;

    void Construct();
    void Start();
    bool IsEffectsEnabled() const { return effectsEnabled; }
    void SetEffectsEnabled(bool enabled);
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    void OnCollisionStay(managed::Ref<ZelvoEngine::Collision> collision);
    void OnCollisionExit(managed::Ref<ZelvoEngine::Collision> collision);
    void HandleCollision(int32_t messagePhase, managed::Ref<ZelvoEngine::Collision> collision);
    // True when the caller must stop at this contact.
    bool HandleContact(const ZelvoEngine::ContactPoint& contact, const managed::Ref<ZelvoEngine::Collision>& collision);

private:
    void PlayEffect(int32_t kind, ZelvoEngine::Vector3 at);
    void CheckSettings();
};
}  // namespace Game

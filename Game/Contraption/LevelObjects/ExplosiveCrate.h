#pragma once
// ExplosiveCrate: a level crate that explodes once when hit hard enough. The blast pushes every body
// in its radius away (each collider inside adds its body's share, so a body wholly inside gets one
// impulse), shows an effect and a sound, counts the explosion for the achievements, and removes the
// crate after its debris animation. It sets off the contraption's explosive parts in range; other
// crates only through their own impacts.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace ZelvoEngine
{
class Collision;
}  // namespace ZelvoEngine

namespace Game
{
class ColliderSetup;

class ExplosiveCrate : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ExplosiveCrate, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kExplosionCountKey = "CrateExplosions";
    static constexpr const char* kAchievementId1 = "CrateExplosions1";
    static constexpr const char* kAchievementId2 = "CrateExplosions2";
    static constexpr const char* kAchievementId3 = "CrateExplosions3";
    // The effect is spawned this far towards the viewer.
    static constexpr float kEffectDepth = 12.0f;
    // Bounds for level data: the blast looks no further and pushes no harder.
    static constexpr float kMaxRadius = 1000.0f;
    static constexpr float kMaxForce = 1.0e6f;

    bool exploded = false;
    float force = 0;
    float radius = 0;
    float impactThreshold = 0;
    managed::Ref<ZelvoEngine::GameObject> effectPrefab;

    void Start();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    void Explode();
    // The blast itself: every body in the radius pushed, every explosive part in it set off.
    void PushBodiesInRange();
    static managed::Ref<ZelvoEngine::GameObject> FindBody(managed::Ref<ZelvoEngine::GameObject> object);
    static int32_t CountColliders(managed::Ref<ZelvoEngine::GameObject> object, int32_t count);
    void PushBody(managed::Ref<ZelvoEngine::GameObject> body, float share);
    // The blast rule shared with the contraption's explosive part: offset d from the blast, the
    // collider's share of its body; none when the result is not finite.
    static bool BlastImpulse(ZelvoEngine::Vector3 d, float force, float share, float mass, ZelvoEngine::Vector3& impulse);
    static void RecordExplosion();

private:
    managed::IEnumerator DebrisSequence();
    void ShowEffectAndSound();
    void DestroyCrate();
    void CheckSettings();
    void PushFrom(ZelvoEngine::Vector3 at, const managed::Ref<ZelvoEngine::Rigidbody>& rigidbody, float share);
};
}  // namespace Game

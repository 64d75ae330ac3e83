#pragma once
// ExplosivePart: a contraption part that blows up when fired or hit hard. The blast pushes the bodies
// in its radius by the crate's rule, sets off other explosive parts in range at once, plays its sound
// and effect, leaves the contraption, is counted for the achievements and goes after its blast look.
#include <initializer_list>

#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
// The explosion count checked against an achievement's threshold: reached only when strictly above.
class ExplosionCountCheck final : public managed::Object
{
    MANAGED_CLASS(ExplosionCountCheck, managed::Object)
public:
    int32_t count = 0;

    ExplosionCountCheck() = default;
    explicit ExplosionCountCheck(int32_t value) : count(value) {}

    bool IsExceeded(int32_t threshold) { return count > threshold; }
    // Reports the first identifier whose threshold the count exceeds; true when one was reported.
    bool Report(std::initializer_list<const char*> identifiers);
};

class ExplosivePart : public PartBase
{
    MANAGED_CLASS(ExplosivePart, PartBase)
public:
    static constexpr const char* kExplosionCountKey = "PartExplosions";
    static constexpr const char* kAchievementId1 = "PartExplosions1";
    static constexpr const char* kAchievementId2 = "PartExplosions2";
    static constexpr const char* kAchievementId3 = "PartExplosions3";
    static constexpr float kEffectDepth = 12.0f;

    float blastForce = 0;
    float blastRadius = 0;
    float triggerSpeed = 0;
    bool exploded = false;
    managed::Ref<ZelvoEngine::GameObject> blastEffect;

    bool CanActivate() override { return true; }
    void OnContraptionStart() override;
    void Toggle() override;
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision) override;
    // Explosives have nothing to do when a neighbour changes.
    void OnNeighbourChanged() override {}

    void Awake();
    void OnDestroy();
    void Start();
    void OnDrawGizmos();
    void Explode();
    static void CountExplosion();
    // The live explosive part on the object, or none; a blast asks this of every collider it finds.
    static managed::Ref<ExplosivePart> FindOn(const managed::Ref<ZelvoEngine::GameObject>& object);

    static managed::Ref<managed::List<managed::Ref<ExplosivePart>>> live;

private:
    managed::IEnumerator BlastSequence();
    void DestroyPart();
    void CheckSettings();
    void ShowBlast();
};
}  // namespace Game

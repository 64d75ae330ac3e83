#pragma once
// WatchingCreature: a level character that follows the contraption's core with its eyes, blinks now
// and then and may hold an item. A contraption part's sensor reaching it knocks it out: it vanishes
// with a sound and particles, drops its item and counts towards an achievement. Every run start and
// every return to building brings it back.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class ColliderSetup;
class NamedListLookup;
struct GameStateChange;

class WatchingCreature : public BaseBehaviour
{
    MANAGED_CLASS(WatchingCreature, BaseBehaviour)
public:
    static constexpr const char* kItemMountName = "ItemMount";
    static constexpr const char* kVisualName = "Visual";
    static constexpr const char* kEyesName = "Eyes";
    static constexpr const char* kPupilName = "Pupil";
    static constexpr const char* kKnockParticlesName = "KnockParticles";
    static constexpr const char* kOpenEyesEntry = "Open";
    static constexpr const char* kBlinkEntry = "Blink";
    static constexpr const char* kKnockCountKey = "CreaturesKnocked";
    static constexpr const char* kKnockAchievement = "CreaturesKnocked";
    static constexpr float kPupilTravel = 0.035f;
    static constexpr float kMinBlinkSeconds = 3.0f;
    static constexpr float kMaxBlinkSeconds = 6.0f;
    static constexpr int32_t kCorePartKind = 10;
    static constexpr int32_t kCountingSceneKind = 4;

    managed::Ref<ZelvoEngine::GameObject> itemPrefab;
    managed::Ref<ZelvoEngine::GameObject> heldItem;
    managed::Ref<ZelvoEngine::GameObject> itemMount;
    managed::Ref<ZelvoEngine::GameObject> visual;
    managed::Ref<ZelvoEngine::GameObject> eyes;
    managed::Ref<ZelvoEngine::GameObject> pupil;
    managed::Ref<ZelvoEngine::GameObject> lookTarget;
    managed::Ref<ZelvoEngine::ParticleSystem> knockParticles;
    bool isKnocked = false;
    managed::Ref<NamedListLookup> lookSelector;
    float blinkTimer = 0;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> samplePoints;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;
    int32_t lastGameState = 0;

    void Start();
    void OnDestroy();
    void Update();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerStay(managed::Ref<ZelvoEngine::Collider> other);
    void OnGameStateChanged(GameStateChange change);
    void Reset();
    void AttachItem();
    void Knock();
    // The pupil's offset for a look from here to `target`.
    static ZelvoEngine::Vector3 PupilOffset(ZelvoEngine::Vector3 from, ZelvoEngine::Vector3 target);

private:
    void FindChildren();
    void BuildSamplePoints();
    void TestKnock(const managed::Ref<ZelvoEngine::Collider>& other);
    bool ConeReaches(const ColliderSetup& sensor, ZelvoEngine::Vector3 from);
    void ClearItem();
    void SetColliderEnabled(bool enabled);
    void CountKnock();
};
}  // namespace Game

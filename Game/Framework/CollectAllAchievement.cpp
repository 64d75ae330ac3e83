/*
 * Counts a set of collectibles against those picked and reports full progress when a pick makes
 * the counts meet. Awake drops the game object if there is nothing to achieve; Start then resolves
 * the names, counts earlier finds and subscribes to the rest. Each pick event takes its
 * collectible off targets and raises collectedCount, so targets holds those still subscribed to,
 * which OnDestroy then releases.
 */
#include "Game/Framework/CollectAllAchievement.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::CollectAllAchievement, Game::kGameImage, "", "CollectAllAchievement")
{
    MANAGED_FIELD(targetName);
    MANAGED_FIELD(achievementId);
    MANAGED_FIELD(targetCount).Private().NotSerialized();
    MANAGED_FIELD(collectedCount).Private().NotSerialized();
    MANAGED_FIELD(targetNames).Private().NotSerialized();
    MANAGED_FIELD(targets).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnTargetCollected);
}

namespace Game
{
using managed::Ref;
using managed::String;
using Handler = CollectibleBase::PickedEvent;

void CollectAllAchievement::Construct()
{
    MonoBehaviour::Construct();
    targetNames = managed::New<managed::List<Ref<String>>>();
}

void CollectAllAchievement::Awake()
{
    Ref<SecondaryXmlStore> progress = SecondaryXmlStore::instance;
    if (!progress || !achievementId || progress->DictionaryLookupOrDefault(achievementId).Completed)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void CollectAllAchievement::CollectNames()
{
    targetNames->Clear();
    // A name other than the marker is the whole set, even when null: Watch skips a null, the count
    // stays 0 and Start removes the object.
    if (!targetName || targetName->ToUtf8() != kGroupMarker)
    {
        targetNames->Add(targetName);
        return;
    }
    Ref<ZelvoEngine::GameObject> group = ZelvoEngine::GameObject::Find(String::FromUtf8(kGroupObjectName));
    Ref<managed::Array<Ref<CollectibleBase>>> found =
        group ? group->GetComponentsInChildren<CollectibleBase>(true) : nullptr;
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
        targetNames->Add((*found)[i]->get_gameObject()->get_name());
}

void CollectAllAchievement::Watch(const Ref<String>& name, const Ref<String>& level)
{
    if (!name)
        return;
    // An earlier find raises both counts and needs no subscription: in a set of 5 with 2 found
    // before, the counts start at 5 and 2, and 3 picks finish it.
    if (level && ProgressStore::Store && ProgressStore::IsCollectibleFound(level, name))
    {
        ++targetCount;
        ++collectedCount;
        return;
    }
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Find(name);
    Ref<CollectibleBase> collectible = object ? object->GetComponent<CollectibleBase>() : nullptr;
    // A name without a collectible in the scene counts on neither side, or the set could not be
    // finished.
    if (!collectible)
        return;
    targets->Add(collectible);
    collectible->add_Picked(Handler::FromMethod(Ref<CollectAllAchievement>(this), &CollectAllAchievement::OnTargetCollected));
    ++targetCount;
}

void CollectAllAchievement::Start()
{
    targetCount = 0;
    CollectNames();
    // Must exist before Watch adds to it; until then it is null, which OnDestroy allows for.
    targets = managed::New<managed::List<Ref<CollectibleBase>>>();
    Ref<String> level = CollectibleBase::CurrentLevelName();
    for (int32_t i = 0; i < targetNames->get_Count(); ++i)
        Watch(targetNames->get_Item(i), level);
    if (targetCount == 0)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void CollectAllAchievement::OnTargetCollected(Ref<CollectibleBase> collectible)
{
    // Remove fails for a collectible already taken off, so a repeated event counts once.
    if (!targets || !targets->Remove(collectible))
        return;
    // A new handler is built to unsubscribe, so removal relies on handlers matching by object and
    // method.
    collectible->remove_Picked(Handler::FromMethod(Ref<CollectAllAchievement>(this), &CollectAllAchievement::OnTargetCollected));
    ++collectedCount;
    if (collectedCount >= targetCount && AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(achievementId, 100.0);
}

void CollectAllAchievement::OnDestroy()
{
    // Collectibles destroyed earlier test as null here and are skipped.
    for (int32_t i = 0; targets && i < targets->get_Count(); ++i)
        if (Ref<CollectibleBase> collectible = targets->get_Item(i))
            collectible->remove_Picked(
                Handler::FromMethod(Ref<CollectAllAchievement>(this), &CollectAllAchievement::OnTargetCollected));
}
}  // namespace Game

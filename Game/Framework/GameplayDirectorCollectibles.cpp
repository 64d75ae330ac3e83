// The gameplay director's collectibles: a random placement on the level's spawn points, saved and
// restored on later visits until every item is picked, and the bookkeeping of a pickup.
#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/CollectibleSpawnPoint.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/GameAnalytics.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
using managed::Ref;
using managed::String;
using namespace directortext;
using ZelvoEngine::GameObject;

// Static, so it is shared by all directors and outlives a level: once the achievement report has
// gone through, it is not sent again in this run.
bool GameplayDirector::s_FirstCollectibleReported = false;

namespace collectibleplacement
{
using Prefabs = GameDataRegistry::Prefabs;

Ref<Prefabs> CollectiblePrefabs()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data ? data->collectiblePrefabs : nullptr;
}

// Gives an empty string for a null prefab or one without a CollectibleItem.
std::string ItemIdOf(const Ref<GameObject>& prefab)
{
    Ref<CollectibleItem> item = prefab ? prefab->GetComponent<CollectibleItem>() : nullptr;
    return item ? Utf8(item->itemKey) : std::string();
}

// The first collectible prefab whose item id is `id`, or none.
Ref<GameObject> PrefabForItem(const Ref<Prefabs>& prefabs, const std::string& id)
{
    for (int32_t i = 0; prefabs && i < prefabs->get_Count(); ++i)
        if (Ref<GameObject> prefab = prefabs->get_Item(i); prefab && ItemIdOf(prefab) == id)
            return prefab;
    return nullptr;
}

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// ResolvePiece rejects such pieces later.
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// One saved entry, resolved against the level: the spawn point and the prefab it names.
struct SavedPlacement
{
    std::string spawnName;
    std::string itemId;
    Ref<ZelvoEngine::Transform> spawn;
    Ref<GameObject> prefab;
};

// Splits "name:id" at the first colon, so an id may contain colons but a spawn point's name may
// not. A missing colon or an empty side fails, as does a name or id that the level or the prefab
// list no longer knows.
bool ResolvePiece(const std::string& piece, const Ref<GameObject>& root, const Ref<Prefabs>& prefabs, SavedPlacement& out)
{
    const size_t colon = piece.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == piece.size())
        return false;
    out.spawnName = piece.substr(0, colon);
    out.itemId = piece.substr(colon + 1);
    out.spawn = root->get_transform()->Find(String::FromUtf8(out.spawnName));
    out.prefab = PrefabForItem(prefabs, out.itemId);
    return out.spawn && out.prefab;
}

// The item's copy at the place, named after its prefab and standing on the spawn point.
void PlaceItem(const Ref<GameObject>& prefab, const Ref<ZelvoEngine::Transform>& at, const Ref<CollectibleSpawnPoint>& spawnPoint)
{
    Ref<GameObject> placed = managed::As<GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), at->get_position(), at->get_rotation()));
    if (!placed)
        return;
    // A copy does not keep the prefab's plain name by itself.
    placed->set_name(prefab->get_name());
    placed->SetActive(true);
    // This link lets OnCollectiblePicked find the saved entry that belongs to the picked item.
    if (Ref<CollectibleItem> item = placed->GetComponent<CollectibleItem>())
        item->spawnPoint = spawnPoint;
}
}  // namespace collectibleplacement

using namespace collectibleplacement;

// The level's name is part of the key, so each level keeps its own placement.
Ref<String> GameplayDirector::CollectiblePlacementKey() { return Joined(LevelName(), kCollectiblePlacementSuffix); }

// Writes the placements as "name:id" pairs joined by semicolons, such as "SpawnA:gem;SpawnB:coin".
// When the last item has been picked the text is empty, which RestoreCollectibles treats as
// nothing saved, so the next visit draws a new placement.
void GameplayDirector::SaveCollectiblePlacements()
{
    std::string joined;
    Ref<managed::List<Ref<String>>> names = collectiblePlacements->get_Keys();
    for (int32_t i = 0; i < names->get_Count(); ++i)
    {
        const Ref<String> name = names->get_Item(i);
        if (i > 0)
            joined += ';';
        joined += Utf8(name) + ':' + Utf8(collectiblePlacements->get_Item(name));
    }
    ProgressStore::SetString(CollectiblePlacementKey(), String::FromUtf8(joined), ProgressStore::LocalStore);
}

// With force set, the feature switch and the saved placement are ignored and every spawn point is
// used.
void GameplayDirector::PlaceCollectibles(bool force)
{
    if (!force && !ProgressStore::GetBool(Text(kCollectiblesFeatureKey), false, ProgressStore::LocalStore, nullptr))
        return;
    Ref<GameObject> root = GameObject::Find(Text(kCollectibleRootName));
    if (!root)
        return;
    if (!force && RestoreCollectibles(root))
        return;
    collectiblePlacements->Clear();
    auto found = ZelvoEngine::Object::FindObjectsOfType<CollectibleSpawnPoint>();
    const int32_t count = found ? found->GetLength() : 0;
    Ref<Prefabs> prefabs = CollectiblePrefabs();
    const int32_t prefabCount = prefabs ? prefabs->get_Count() : 0;
    if (count == 0 || prefabCount == 0)
        return;
    // The shuffle works on this copy, so the array returned by the search keeps its order.
    std::vector<Ref<CollectibleSpawnPoint>> points(found->Data(), found->Data() + count);
    // The last spawn point never moves: the shuffle starts one before it.
    for (int32_t i = count - 2; i >= 1; --i)
        std::swap(points[i], points[ZelvoEngine::Random::Range(0, i + 1)]);
    const int32_t limit = get_CollectibleCount();
    // With 5 spawn points, a limit of 3 places 3 items and a limit of 8 places 5. Since the last
    // point is not shuffled, it gets an item only when all points are used.
    const int32_t placed = force || limit > count ? count : limit;
    // The upper bound of Range is exclusive, so the roll is one of 0 to 99 and a rare item appears
    // in one placement out of a hundred. The value -1 matches no index in the loop.
    const int32_t rareIndex = ZelvoEngine::Random::Range(0, 100) == 50 ? ZelvoEngine::Random::Range(0, placed) : -1;
    // With one prefab only, it stands for the common and the rare item alike.
    const int32_t commonCount = prefabCount > 1 ? prefabCount - 1 : 1;
    for (int32_t j = 0; j < placed; ++j)
    {
        // The rare item is the last prefab in the list: with 4 prefabs, common items are drawn
        // from 0 to 2 and the rare one is 3. The order of the list therefore matters.
        Ref<GameObject> prefab =
            prefabs->get_Item(j == rareIndex ? prefabCount - 1 : ZelvoEngine::Random::Range(0, commonCount));
        if (!prefab)
            continue;
        PlaceItem(prefab, points[j]->get_transform(), points[j]);
        // Entries are keyed by the spawn point's name, which is also how they are found again on
        // restoring, so names must be distinct within a level.
        collectiblePlacements->set_Item(points[j]->get_gameObject()->get_name(), String::FromUtf8(ItemIdOf(prefab)));
    }
    if (collectiblePlacements->get_Count() > 0)
        SaveCollectiblePlacements();
}

bool GameplayDirector::RestoreCollectibles(Ref<GameObject> root)
{
    collectiblePlacements->Clear();
    const std::string saved = Utf8(ProgressStore::GetString(CollectiblePlacementKey(), nullptr, ProgressStore::LocalStore, nullptr));
    if (saved.empty() || !root)
        return false;
    Ref<Prefabs> prefabs = CollectiblePrefabs();
    std::vector<SavedPlacement> entries;
    // All entries are resolved before any item is placed. One bad entry makes the whole restore
    // fail with nothing spawned, and PlaceCollectibles then draws a new placement without
    // leftovers.
    for (const std::string& piece : SplitAt(saved, ';'))
    {
        SavedPlacement entry;
        if (!ResolvePiece(piece, root, prefabs, entry))
            return false;
        entries.push_back(entry);
    }
    for (const SavedPlacement& entry : entries)
    {
        collectiblePlacements->set_Item(String::FromUtf8(entry.spawnName), String::FromUtf8(entry.itemId));
        PlaceItem(entry.prefab, entry.spawn, entry.spawn->get_gameObject()->GetComponent<CollectibleSpawnPoint>());
    }
    return true;
}

void GameplayDirector::OnCollectiblePicked(CollectiblePicked picked)
{
    Ref<CollectibleItem> item = picked.item;
    if (!item)
        return;
    const Ref<String> id = item->itemKey ? item->itemKey : String::Empty();
    ProgressStore::AddItems(id, 1);
    GameAnalytics::ReportItemGained(id, Text(kCollectibleSource), 1);
    collectiblesPicked += 1;
    Ref<CollectibleSpawnPoint> spawnPoint = item->spawnPoint;
    // An item without a spawn point is still credited and counted, but it has no placement to
    // remove, and the achievement check is not reached.
    if (!spawnPoint)
        return;
    // Saved at once, so a picked item does not return on the next visit; nothing is written if the
    // point had no entry.
    if (collectiblePlacements->Remove(spawnPoint->get_gameObject()->get_name()))
        SaveCollectiblePlacements();
    Ref<AchievementReporter> reporter = AchievementReporter::get_IsInstantiated() ? AchievementReporter::get_Instance() : nullptr;
    if (!reporter || s_FirstCollectibleReported)
        return;
    // Read after AddItems above, so the total is taken with this pickup already added.
    const int32_t collected = ProgressStore::GetItemTotal();
    auto check = AchievementReporter::ThresholdCheck::FromCallable(
        this, [collected](int32_t threshold) { return threshold < collected; });
    // The flag is set only when the report succeeds; otherwise the next pickup tries again.
    if (reporter->ReportProgressChecked(Text(kFirstCollectibleAchievement), check, 100.0))
        s_FirstCollectibleReported = true;
}
}  // namespace Game

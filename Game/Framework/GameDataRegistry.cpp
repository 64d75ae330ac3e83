/*
 * Registers the data asset and its value pair with the managed runtime, then implements the
 * look-ups over the asset's lists. Enabling the asset starts a chain: the table text is parsed
 * into rows, each row's name is turned into a kind by searching the part prefabs, and the pair is
 * stored under that kind. The prefab list therefore has to be filled before the table is read, or
 * no name resolves and the map stays empty. Later queries for values use only the finished map,
 * while prefab and level queries scan their lists on each call.
 */
#include "Game/Framework/GameDataRegistry.h"
#include "Game/MenusTwo/SandboxLevels.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/PartValueTable.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/MenusTwo/EpisodeCatalog.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::PartValues, Game::kGameImage, "", "PartValues")
{
    // Matches final on the C++ class.
    builder.Sealed();
    MANAGED_FIELD(valueA);
    MANAGED_FIELD(valueB);
}

MANAGED_REGISTER(Game::GameDataRegistry, Game::kGameImage, "", "GameDataRegistry")
{
    MANAGED_FIELD(ratioDefault);
    MANAGED_FIELD(autoBuildPartEffect);
    MANAGED_FIELD(autoBuildEndEffect);
    MANAGED_FIELD(constructionUiPrefab);
    MANAGED_FIELD(contraptionPrefab);
    MANAGED_FIELD(levelExtraPrefab);
    MANAGED_FIELD(oneShotPrefab1);
    MANAGED_FIELD(oneShotPrefab2);
    MANAGED_FIELD(cameraFrontPrefab);
    MANAGED_FIELD(oneShotPrefab3);
    MANAGED_FIELD(breakForces);
    MANAGED_FIELD(partValueTable);
    MANAGED_FIELD(rewardEffectPrefab);
    MANAGED_FIELD(rewardFlightClip);
    MANAGED_FIELD(floaterPopEffect);
    MANAGED_FIELD(pickupBurstPrefab);
    MANAGED_FIELD(liftPopEffect);
    MANAGED_FIELD(overlayPrefab);
    MANAGED_FIELD(partPrefabs);
    MANAGED_FIELD(episodes);
    MANAGED_FIELD(sandboxSets);
    MANAGED_FIELD(extraLevels);
    MANAGED_FIELD(collectiblePrefabs);
    MANAGED_FIELD(collectiblePrefab);
    MANAGED_FIELD(levelRuleDefault);
    MANAGED_FIELD(soundLibrary);
    MANAGED_FIELD(goalIconA);
    MANAGED_FIELD(goalIconB);
    MANAGED_FIELD(goalIconDefault);
    MANAGED_FIELD(impactEffect);
    MANAGED_FIELD(debrisEffectA);
    MANAGED_FIELD(debrisEffectB);
    MANAGED_FIELD(powerBoostMultiplier);
    MANAGED_FIELD(boostEffectPrefab);
    MANAGED_FIELD(magnetEffectPrefab);
    MANAGED_FIELD(edgePiecePrefab);
    MANAGED_FIELD(partOrderText);
    MANAGED_FIELD(episodeLevels);
    MANAGED_FIELD(confirmDialogPrefab);
    MANAGED_FIELD(decorationPrefab);
    MANAGED_FIELD(consumableItems);
    MANAGED_FIELD(feedableItems);
    MANAGED_FIELD(levelUnlockDialogPrefab);
    MANAGED_FIELD(levelUnlockOverlayPrefab);
    MANAGED_FIELD(floatingMarkerPrefab);
    MANAGED_FIELD(levelSelectDecorationPrefab);
    MANAGED_FIELD(sandboxLevels);
    MANAGED_FIELD(sandboxDialogPrefab);
    MANAGED_FIELD(specialOfferDialogPrefab);
    MANAGED_FIELD(episodeCatalog);
    MANAGED_FIELD(unlockPanelPrefab);
    MANAGED_FIELD(unlockPanelCompanionPrefab);
    MANAGED_FIELD(speechBubblePrefab);
    MANAGED_FIELD(noVideoDialogPrefab);
    MANAGED_FIELD(partValues).NotSerialized();
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(BuildPartValues);
    MANAGED_METHOD(GetPartPrefab);
    MANAGED_METHOD(PartKindFromName);
    MANAGED_METHOD(GetPartValues);
    MANAGED_METHOD(GetSounds);
    MANAGED_METHOD(FindExtraLevel);
    MANAGED_METHOD(get_Episodes);
    MANAGED_METHOD(get_LevelSets);
    MANAGED_METHOD(get_ExtraLevels);
}

namespace Game
{
using managed::Ref;
using managed::String;

void GameDataRegistry::OnEnable() { BuildPartValues(); }

// Static, so it reads the registry that SceneRefs currently gives and not a particular instance. A
// missing registry gives null.
Ref<SoundLibrary> GameDataRegistry::GetSounds()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data ? data->soundLibrary : nullptr;
}

void GameDataRegistry::BuildPartValues()
{
    // The new map comes before the table check, so a second call drops the old entries, and a
    // missing table leaves an empty map instead of a null one.
    partValues = managed::New<PartValueMap>();
    if (!partValueTable)
        return;
    ReadPartValues(partValueTable->get_text());
}

void GameDataRegistry::ReadPartValues(const Ref<String>& text)
{
    if (!text)
        return;
    for (const PartValueRow& row : ParsePartValueTable(text->ToUtf8()))
    {
        // The name is matched against kinds that have a prefab in partPrefabs. A row for any other
        // name comes back as 0 and is dropped without a message.
        const int32_t kind = PartKindFromName(String::FromUtf8(row.name));
        // Kind 0 is no part: it never gets values. A kind named twice keeps its last line.
        if (kind != 0)
            partValues->set_Item(kind, managed::New<PartValues>(row.valueA, row.valueB));
    }
}

// Returns -1 both for an empty list slot and for a prefab without a PartBase component. That keeps
// the two cases apart from kind 0, which a real part prefab may carry.
int32_t GameDataRegistry::KindOfPrefab(const Ref<ZelvoEngine::GameObject>& prefab)
{
    if (!prefab)
        return -1;
    Ref<PartBase> part = managed::As<PartBase>(prefab->GetComponent(managed::TypeObjectOf<PartBase>()));
    return part ? part->kind : -1;
}

Ref<ZelvoEngine::GameObject> GameDataRegistry::GetPartPrefab(int32_t kind)
{
    if (!partPrefabs)
        return nullptr;
    // Linear scan in list order: with prefabs of kinds 3, 5 and 5, asking for 5 returns the one at
    // index 1.
    for (int32_t i = 0; i < partPrefabs->get_Count(); ++i)
        if (KindOfPrefab((*partPrefabs)[i]) == kind)
            return (*partPrefabs)[i];
    return nullptr;
}

int32_t GameDataRegistry::PartKindFromName(const Ref<String>& name)
{
    if (!partPrefabs)
        return 0;
    for (int32_t i = 0; i < partPrefabs->get_Count(); ++i)
    {
        const int32_t kind = KindOfPrefab((*partPrefabs)[i]);
        // The -1 of an unusable slot is filtered out first, so PartKindName is asked only about
        // kinds read from a part. The compared name comes from the kind, not from the prefab
        // object.
        if (kind >= 0 && managed::StringEquals(PartKindName(kind), name))
            return kind;
    }
    return 0;
}

Ref<PartValues> GameDataRegistry::GetPartValues(int32_t kind)
{
    // Stays null when the map has not been built or has no entry for the kind, so callers must
    // check the result. Kind 0 ends here too, since ReadPartValues stores nothing under it.
    Ref<PartValues> values;
    if (partValues)
        partValues->TryGetValue(kind, values);
    return values;
}

Ref<LevelInfo> GameDataRegistry::FindExtraLevel(Ref<String> name)
{
    if (!extraLevels)
        return nullptr;
    // Compares with what GetDisplayName returns; if two levels share that name, the earlier one in
    // the list wins.
    for (int32_t i = 0; i < extraLevels->get_Count(); ++i)
        if (managed::StringEquals((*extraLevels)[i]->GetDisplayName(), name))
            return (*extraLevels)[i];
    return nullptr;
}
}  // namespace Game

#pragma once
// GameDataRegistry: the game's data asset: the prefabs, sounds and lists that levels, parts and
// menus share, and the level catalogue (episodes, sandbox sets, extra levels) that the level rules
// and the progress totals read. When it is loaded it reads the part value table: two numbers per
// part kind, found by the kind's member name among the part prefabs.
#include "Game/Framework/ConsumableItem.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/LevelCatalog.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace Game
{
class SandboxLevels;
class EpisodeLevels;
class EpisodeCatalog;

class PartValues final : public managed::Object
{
    MANAGED_CLASS(PartValues, managed::Object)
public:
    float valueA = 0;
    float valueB = 0;

    PartValues() = default;
    PartValues(float a, float b) : valueA(a), valueB(b) {}
};

class GameDataRegistry : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(GameDataRegistry, ZelvoEngine::ScriptableObject)
public:
    using Episodes = managed::List<managed::Ref<LevelList>>;
    using LevelSets = managed::List<managed::Ref<EpisodeInfo>>;
    using ExtraLevels = managed::List<managed::Ref<LevelInfo>>;
    using Prefabs = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using ItemList = managed::List<managed::Ref<ConsumableItem>>;
    using PartValueMap = managed::Dictionary<int32_t, managed::Ref<PartValues>>;

    float ratioDefault = 3.0f;
    managed::Ref<ZelvoEngine::GameObject> autoBuildPartEffect;
    managed::Ref<ZelvoEngine::GameObject> autoBuildEndEffect;
    managed::Ref<ZelvoEngine::GameObject> constructionUiPrefab;
    managed::Ref<ZelvoEngine::GameObject> contraptionPrefab;
    managed::Ref<ZelvoEngine::GameObject> levelExtraPrefab;
    managed::Ref<ZelvoEngine::GameObject> oneShotPrefab1;
    managed::Ref<ZelvoEngine::GameObject> oneShotPrefab2;
    managed::Ref<ZelvoEngine::GameObject> cameraFrontPrefab;
    managed::Ref<ZelvoEngine::GameObject> oneShotPrefab3;
    // Joint break forces by joint-strength class 0 to 4 (Contraption::GetBreakForce).
    managed::Ref<managed::List<float>> breakForces;
    managed::Ref<ZelvoEngine::TextAsset> partValueTable;
    managed::Ref<ZelvoEngine::GameObject> rewardEffectPrefab;
    // Played by each collected part's icon while it waits in the middle of the screen (may be null).
    managed::Ref<ZelvoEngine::AnimationClip> rewardFlightClip;
    // A box floater's pop and a bonus pickup's burst.
    managed::Ref<ZelvoEngine::GameObject> floaterPopEffect;
    managed::Ref<ZelvoEngine::GameObject> pickupBurstPrefab;
    // A tethered lift part's pop.
    managed::Ref<ZelvoEngine::GameObject> liftPopEffect;
    // Placed over the level at its start marker (LevelOverlaySpawner); may be null.
    managed::Ref<ZelvoEngine::GameObject> overlayPrefab;
    managed::Ref<Prefabs> partPrefabs;
    managed::Ref<Episodes> episodes;
    managed::Ref<LevelSets> sandboxSets;
    managed::Ref<ExtraLevels> extraLevels;
    managed::Ref<Prefabs> collectiblePrefabs;
    // The collectible a level's goal can hold; its CollectibleItem names the item it adds.
    managed::Ref<ZelvoEngine::GameObject> collectiblePrefab;
    int32_t levelRuleDefault = 3;
    managed::Ref<SoundLibrary> soundLibrary;
    // The goal panel's icons: goal item A, goal item B, and the plain goal.
    managed::Ref<ZelvoEngine::Object> goalIconA;
    managed::Ref<ZelvoEngine::Object> goalIconB;
    managed::Ref<ZelvoEngine::Object> goalIconDefault;
    // The parts' impact effect (a particle prefab) and their debris effects: A for kinds 5 and 10,
    // B for the others (one-shot prefabs of the effect spawner).
    managed::Ref<ZelvoEngine::GameObject> impactEffect;
    managed::Ref<ZelvoEngine::GameObject> debrisEffectA;
    managed::Ref<ZelvoEngine::GameObject> debrisEffectB;
    // The power boost: the factor on every part's power and the effect shown on powered parts.
    float powerBoostMultiplier = 2.0f;
    managed::Ref<ZelvoEngine::GameObject> boostEffectPrefab;
    // Shown on every core part that carries the magnet.
    managed::Ref<ZelvoEngine::GameObject> magnetEffectPrefab;
    // The edge decoration's piece, placed along the frame parts' joined edges.
    managed::Ref<ZelvoEngine::GameObject> edgePiecePrefab;
    // The building screen: the part tray's order of parts (one part kind name a line), the
    // current episode's level collection (its per-level part requirements), and the dialog that
    // confirms an unlock for currency.
    managed::Ref<ZelvoEngine::TextAsset> partOrderText;
    managed::Ref<EpisodeLevels> episodeLevels;
    managed::Ref<ZelvoEngine::GameObject> confirmDialogPrefab;
    // Placed on the episode choice screen's carousel (may be null).
    managed::Ref<ZelvoEngine::GameObject> decorationPrefab;
    // The items the player holds stocks of; the first two are the first run's gifts.
    managed::Ref<ItemList> consumableItems;
    // The items the feeding game's tray offers.
    managed::Ref<ItemList> feedableItems;
    // The level selection: a level button's unlock dialog and the overlay that opens it, the shared
    // floating marker and the level select screen's decoration.
    managed::Ref<ZelvoEngine::GameObject> levelUnlockDialogPrefab;
    managed::Ref<ZelvoEngine::GameObject> levelUnlockOverlayPrefab;
    managed::Ref<ZelvoEngine::GameObject> floatingMarkerPrefab;
    managed::Ref<ZelvoEngine::GameObject> levelSelectDecorationPrefab;
    // The sandbox levels, opened for currency: their collection, the dialog the closed buttons share
    // and the first special level's own offer dialog.
    managed::Ref<SandboxLevels> sandboxLevels;
    managed::Ref<ZelvoEngine::GameObject> sandboxDialogPrefab;
    managed::Ref<ZelvoEngine::GameObject> specialOfferDialogPrefab;
    // The selection pages' level sets: their catalogue, the star-gated sets' unlock offer panel
    // (offered only when its companion is set too) and the speech bubble.
    managed::Ref<EpisodeCatalog> episodeCatalog;
    managed::Ref<ZelvoEngine::GameObject> unlockPanelPrefab;
    managed::Ref<ZelvoEngine::GameObject> unlockPanelCompanionPrefab;
    managed::Ref<ZelvoEngine::GameObject> speechBubblePrefab;
    // The dialog the video offer opens when no video can be had.
    managed::Ref<ZelvoEngine::GameObject> noVideoDialogPrefab;
    // Built from partValueTable when the asset is enabled; not stored.
    managed::Ref<PartValueMap> partValues;

    // Engine message: the asset was loaded.
    void OnEnable();
    // Reads partValueTable into partValues (a new, empty map without a table).
    void BuildPartValues();
    // Adds the rows of a table text to partValues.
    void ReadPartValues(const managed::Ref<managed::String>& text);

    // The first part prefab whose part has that kind; null when none has.
    managed::Ref<ZelvoEngine::GameObject> GetPartPrefab(int32_t kind);
    // The kind whose member name is the name (case-sensitive) among the part prefabs' kinds; 0 for none.
    int32_t PartKindFromName(const managed::Ref<managed::String>& name);
    managed::Ref<PartValues> GetPartValues(int32_t kind);
    // The sound library of the scene's game data; null without either.
    static managed::Ref<SoundLibrary> GetSounds();
    // The first extra level of that name (ordinal); null when none.
    managed::Ref<LevelInfo> FindExtraLevel(managed::Ref<managed::String> name);

    managed::Ref<Episodes> get_Episodes() { return episodes; }
    managed::Ref<LevelSets> get_LevelSets() { return sandboxSets; }
    managed::Ref<ExtraLevels> get_ExtraLevels() { return extraLevels; }

private:
    int32_t KindOfPrefab(const managed::Ref<ZelvoEngine::GameObject>& prefab);
};
}  // namespace Game

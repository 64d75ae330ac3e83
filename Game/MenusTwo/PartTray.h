#pragma once
// PartTray: the strip of part buttons on the building screen. It shows one item per entry of the
// building screen, in the game's fixed order of parts (a text asset, one part kind name a line),
// with the number still available; a part the level's requirements keep locked shows the missing
// amount instead and may be unlocked on the spot for currency. The items' events go to the
// building screen; count changes refresh the numbers shown.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Menus/PartCountEntry.h"
#include "Game/Utility/IItemGridOwner.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace ZelvoEngine
{
class Material;
}

namespace Game
{
class BuildScreenController;
class ConfirmDialog;
class GameDataRegistry;
class ItemGrid;
class LevelRecord;
class TrayItem;

class PartTray : public BaseBehaviour, public IItemGridOwner
{
    MANAGED_CLASS(PartTray, BaseBehaviour)
public:
    using EntryList = managed::List<managed::Ref<PartCountEntry>>;

    static constexpr const char* kGridName = "Grid";
    static constexpr const char* kCountName = "Count";
    static constexpr const char* kMissingName = "Missing";
    // Unlock-seen flags: this prefix and the level name, paired with the part kind's name.
    static constexpr const char* kUnlockSeenPrefix = "PartUnlock_";
    // The per-unit price of an unlock in the value table.
    static constexpr const char* kPriceRow = "PartUnlock";
    static constexpr const char* kPriceColumn = "price";
    static constexpr int32_t kRenderQueue = 3001;
    static constexpr float kIconScale = 1.75f;

    managed::Ref<ZelvoEngine::GameObject> availableItemPrefab;
    managed::Ref<ZelvoEngine::GameObject> lockedItemPrefab;
    managed::Ref<ZelvoEngine::GameObject> newBadgePrefab;
    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<ItemGrid> grid;
    managed::Ref<EntryList> entries;
    managed::Ref<BuildScreenController> buildScreen;
    managed::Ref<managed::Dictionary<int32_t, int32_t>> partOrder;
    managed::Ref<ConfirmDialog> unlockDialog;
    // The tray's copies of the materials its labels and icons use, on the tray's render queue:
    // one per source material, shared by every item, so a rebuild makes no new material.
    using MaterialList = managed::List<managed::Ref<ZelvoEngine::Material>>;
    managed::Ref<MaterialList> queueSources;
    managed::Ref<MaterialList> queueCopies;

    void Construct();
    void Start();
    void OnEnable();
    void OnDisable();

    void SetParts(managed::Ref<EntryList> parts);
    void SetBuildScreen(managed::Ref<BuildScreenController> screen);
    int32_t GetRowCount();
    void SetRowCount(int32_t rows);
    managed::Ref<ZelvoEngine::GameObject> FindItemObject(managed::Ref<PartCountEntry> entry);
    void UpdateItemFor(managed::Ref<PartCountEntry> entry);
    void ResetItems();
    // Reads the order text: kinds by their names; empty, unknown and repeated lines are skipped.
    void LoadPartOrder();
    // Without a gameplay director: every part with a random count.
    void FillPreview();
    void Rebuild(bool previewMode);
    void OfferUnlock(managed::Ref<TrayItem> button, managed::Ref<ConfirmDialog> dialog, int32_t requiredTotal,
                     int32_t currentTotal, int32_t price, managed::Ref<managed::Delegate<bool()>> canAfford);

    void OnItemSelected(managed::Ref<managed::Object> entry) override;
    void OnItemTaken(managed::Ref<managed::Object> entry) override;
    void OnItemReleased(managed::Ref<managed::Object> entry) override;
    void OnDialogOpened();
    void OnDialogClosed();
    void OnPartCountChanged(PartCountChanged change);

private:
    // The grid and the order, once, whichever comes first: the tray's start or the first parts.
    void MakeReady();
    managed::Ref<GameDataRegistry> Data();
    // The entries' tray order from the part order; kinds without a line go last, in their order.
    void AssignSortOrder(EntryList& list);
    bool TrayInputBlocked();
    // Puts the object's renderer on the tray's copy of its material.
    void UseTrayQueue(const managed::Ref<ZelvoEngine::GameObject>& object);
    void CreateUnlockDialog();
    // The entry's item under the grid, not yet in the grid's list.
    managed::Ref<TrayItem> MakeItem(const managed::Ref<PartCountEntry>& entry, bool previewMode,
                                    const managed::Ref<managed::String>& level, const managed::Ref<LevelRecord>& record,
                                    int32_t total);

    bool m_Ready = false;
    bool m_CountListenerAdded = false;
};
}  // namespace Game

/*
 * Fills the part tray and keeps its buttons in step with the game. Entries come in through
 * SetParts, or FillPreview makes them up where no gameplay director exists; they get sort orders,
 * are sorted, and Rebuild makes their items for the grid. MakeItem decides whether a part is
 * locked and ties a locked one to an unlock offer. Presses come back from the grid and go on to
 * the build screen, while count events only rewrite numbers. SetParts and the row count methods
 * call MakeReady themselves, so they also work before Start.
 */
#include "Game/MenusTwo/PartTray.h"

#include <algorithm>
#include <string>

#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Game/MenusTwo/PartRequirementComparer.h"
#include "Game/MenusTwo/PartUnlockOffer.h"
#include "Game/Utility/ItemGrid.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/TrayItem.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextAsset.h"

MANAGED_REGISTER(Game::PartTray, Game::kGameImage, "", "PartTray")
{
    builder.Implements<Game::IItemGridOwner>();
    MANAGED_FIELD(availableItemPrefab);
    MANAGED_FIELD(lockedItemPrefab);
    MANAGED_FIELD(newBadgePrefab);
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(grid).Private();
    MANAGED_FIELD(entries).Private();
    MANAGED_FIELD(buildScreen).Private();
    MANAGED_FIELD(partOrder).Private();
    MANAGED_FIELD(unlockDialog).Private();
    MANAGED_FIELD(queueSources).Private();
    MANAGED_FIELD(queueCopies).Private();
    MANAGED_NATIVE_FIELD(m_Ready);
    MANAGED_NATIVE_FIELD(m_CountListenerAdded);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(SetParts);
    MANAGED_METHOD(SetBuildScreen);
    MANAGED_METHOD(GetRowCount);
    MANAGED_METHOD(SetRowCount);
    MANAGED_METHOD(FindItemObject);
    MANAGED_METHOD(UpdateItemFor);
    MANAGED_METHOD(ResetItems);
    MANAGED_METHOD(LoadPartOrder);
    MANAGED_METHOD(FillPreview);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(OfferUnlock);
    MANAGED_METHOD(OnItemSelected);
    MANAGED_METHOD(OnItemTaken);
    MANAGED_METHOD(OnItemReleased);
    MANAGED_METHOD(OnDialogOpened);
    MANAGED_METHOD(OnDialogClosed);
    MANAGED_METHOD(OnPartCountChanged);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// The states in which the tray takes no part: the automatic builds.
constexpr int32_t kBlockedStateA = GameState::AutoBuildBlueprint;
constexpr int32_t kBlockedStateB = GameState::AutoBuildSolution;

void Warn(const std::string& text) { ZelvoEngine::Debug::LogWarning(String::FromUtf8(text)); }

Ref<ZelvoEngine::Material> MaterialOf(const Ref<ZelvoEngine::Object>& object)
{
    return managed::As<ZelvoEngine::Material>(object);
}

void SetSharedQueues(const Ref<GameObject>& object)
{
    // The queue is written into the shared materials themselves, so it applies to whatever else
    // uses them; UseTrayQueue works on copies instead. Children of the object are not touched.
    Ref<ZelvoEngine::Renderer> renderer = object->get_renderer();
    auto materials = renderer ? renderer->get_sharedMaterials() : nullptr;
    for (int32_t i = 0; materials && i < materials->GetLength(); ++i)
        if (Ref<ZelvoEngine::Material> material = MaterialOf(materials->Data()[i]))
            material->set_renderQueue(PartTray::kRenderQueue);
}

// Goes through the whole subtree, since a layer set on an object does not pass to its children.
void SetLayerTree(const Ref<Transform>& node, int32_t layer)
{
    node->get_gameObject()->set_layer(layer);
    for (int32_t i = 0; i < node->get_childCount(); ++i)
        SetLayerTree(node->GetChild(i), layer);
}

// The text of the item's named child; its object, null when the item has no such label.
Ref<GameObject> ShowNumber(const Ref<GameObject>& item, const char* child, int32_t number)
{
    Ref<Transform> found = item->get_transform()->Find(String::FromUtf8(child));
    if (!found || !LabelText::Show(found->get_gameObject(), managed::Int32::ToString(number)))
        return nullptr;
    return found->get_gameObject();
}

// A clone of the object under the parent at a local place and scale, on the parent's layer.
Ref<GameObject> CloneUnder(const Ref<GameObject>& source, const Ref<GameObject>& parent, Vector3 position, Vector3 scale)
{
    Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(source.Get()));
    Ref<Transform> transform = clone->get_transform();
    transform->SetParent(parent->get_transform(), false);
    // Set after the parenting, so that both values are relative to the new parent.
    transform->set_localPosition(position);
    transform->set_localScale(scale);
    SetLayerTree(transform, parent->get_layer());
    return clone;
}

// What the player has collected over all levels, and the bonus counter.
int32_t PlayerTotal()
{
    // The level count is asked for only when the store has its game data; the bonus counts either
    // way.
    const bool catalogue = ProgressStore::Instance && ProgressStore::Instance->gameData;
    return (catalogue ? ProgressStore::GetTotalCollectiblesFound() : 0) + ProgressStore::GetBonusCount();
}

int32_t UnlockPricePerUnit()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    // Without the table the price is 0, which MakeItem takes as no offer.
    return table ? table->GetValue<int32_t>(String::FromUtf8(PartTray::kPriceRow), String::FromUtf8(PartTray::kPriceColumn)) : 0;
}
}  // namespace

void PartTray::Construct()
{
    // Both containers exist from here on, so later code uses them without a null test.
    BaseBehaviour::Construct();
    entries = managed::New<EntryList>();
    partOrder = managed::New<managed::Dictionary<int32_t, int32_t>>();
}

void PartTray::Start()
{
    MakeReady();
    // Where no gameplay director exists, the tray shows sample parts in place of a level's.
    if (!SceneRefs::GetGameplayDirector())
        FillPreview();
}

void PartTray::OnEnable()
{
    // The flag keeps adding and removing in pairs, so a count event reaches the tray once however
    // often this is called.
    if (m_CountListenerAdded)
        return;
    TypedEventHub<PartCountChanged>::AddListener(
        TypedEventHub<PartCountChanged>::Handler::FromMethod(Ref<PartTray>(this), &PartTray::OnPartCountChanged));
    m_CountListenerAdded = true;
}

void PartTray::OnDisable()
{
    if (!m_CountListenerAdded)
        return;
    TypedEventHub<PartCountChanged>::RemoveListener(
        TypedEventHub<PartCountChanged>::Handler::FromMethod(Ref<PartTray>(this), &PartTray::OnPartCountChanged));
    m_CountListenerAdded = false;
}

void PartTray::MakeReady()
{
    if (m_Ready)
        return;
    // Set before the work, so a tray without a grid is not set up and warned about on each call. A
    // second pass could also raise the position by another 0.5.
    m_Ready = true;
    Ref<Transform> child = get_transform()->Find(String::FromUtf8(kGridName));
    grid = child ? child->get_gameObject()->GetComponent<ItemGrid>() : nullptr;
    // The grid reports presses to its owner. A missing grid is allowed, so methods that can run
    // without one test for it.
    if (grid)
        grid->SetOwner(Ref<IItemGridOwner>(this));
    else
        Warn("The part tray has no item grid under its child \"" + std::string(kGridName) + "\".");
    if (GameConfig::get_FlagB())
    {
        if (grid)
            grid->SetRowCount(2);
    }
    else
    {
        if (grid)
            grid->SetItemScale(1.5f);
        get_transform()->set_position(get_transform()->get_position() + Vector3(0, 0.5f, 0));
    }
    LoadPartOrder();
}

Ref<GameDataRegistry> PartTray::Data() { return gameData ? gameData : SceneRefs::GetGameData(); }

void PartTray::LoadPartOrder()
{
    partOrder->Clear();
    Ref<GameDataRegistry> data = Data();
    Ref<ZelvoEngine::TextAsset> asset = data ? data->partOrderText : nullptr;
    Ref<String> text = asset ? asset->get_text() : nullptr;
    if (!text)
    {
        Warn("The part tray has no part order: every part is listed in the order of the part prefabs.");
        return;
    }
    Ref<managed::StringArray> lines = managed::Split(text, u"\n");
    int32_t order = 0;
    for (int32_t i = 0; i < lines->GetLength(); ++i)
    {
        // Trimming also takes off the carriage return that a split at line feeds leaves behind in
        // files with two-character line ends.
        Ref<String> line = managed::Trim(lines->Data()[i]);
        if (managed::IsNullOrEmpty(line))
            continue;
        // data cannot be null here, as the text came from it. A kind of 0 means that the name was
        // not found.
        const int32_t kind = data->PartKindFromName(line);
        if (kind == 0)
        {
            Warn("The part order names a part kind no part prefab has: \"" + line->ToUtf8() + "\" (line " +
                 std::to_string(i + 1) + "), skipped.");
            continue;
        }
        if (partOrder->ContainsKey(kind))
        {
            Warn("The part order names \"" + line->ToUtf8() + "\" again (line " + std::to_string(i + 1) + "), skipped.");
            continue;
        }
        // Only accepted lines advance order, so the values run from 0 without gaps: lines A,
        // blank, B, A give A 0 and B 1. AssignSortOrder relies on this to place unlisted parts
        // last.
        partOrder->Add(kind, order++);
    }
}

// Runs before the sort: the comparer falls back on sortOrder, and an unlisted part takes its place
// from its index in the unsorted list.
void PartTray::AssignSortOrder(EntryList& list)
{
    const int32_t listed = partOrder->get_Count();
    for (int32_t i = 0; i < list.get_Count(); ++i)
    {
        Ref<PartCountEntry> entry = list.get_Item(i);
        int32_t order = 0;
        if (partOrder->TryGetValue(entry->get_PartKind(), order))
        {
            entry->sortOrder = order;
            continue;
        }
        // An empty order would otherwise bring a warning for each part.
        if (listed > 0)
            Warn("The part order has no line for " + PartKindName(entry->get_PartKind())->ToUtf8() + ": it comes last.");
        // Lies past every listed value and keeps list order: with 10 listed parts, an unlisted one
        // at index 3 gets 13.
        entry->sortOrder = listed + i;
    }
}

void PartTray::SetParts(Ref<EntryList> parts)
{
    MakeReady();
    // A list of the tray's own, so the sort leaves the caller's list as it was; the entries
    // themselves are shared. A null parts gives an empty tray.
    entries = managed::New<EntryList>();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        entries->Add(parts->get_Item(i));
    AssignSortOrder(*entries);
    entries->Sort(Ref<managed::IComparer<Ref<PartCountEntry>>>(managed::New<PartRequirementComparer>(SceneRefs::GetGameData())));
    Rebuild(false);
}

void PartTray::FillPreview()
{
    MakeReady();
    entries = managed::New<EntryList>();
    Ref<GameDataRegistry> data = Data();
    for (int32_t i = 0; data && data->partPrefabs && i < data->partPrefabs->get_Count(); ++i)
    {
        Ref<GameObject> prefab = data->partPrefabs->get_Item(i);
        Ref<PartBase> part = prefab ? prefab->GetComponent<PartBase>() : nullptr;
        if (!part)
            continue;
        Ref<PartCountEntry> entry = managed::New<PartCountEntry>();
        entry->definition = part;
        entry->allowedCount = ZelvoEngine::Random::Range(0, 20);
        entries->Add(entry);
    }
    AssignSortOrder(*entries);
    entries->Sort(Ref<managed::IComparer<Ref<PartCountEntry>>>(managed::New<PartRequirementComparer>(SceneRefs::GetGameData())));
    Rebuild(true);
}

void PartTray::Rebuild(bool previewMode)
{
    MakeReady();
    if (!grid)
        return;
    grid->Clear();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<LevelRecord> record;
    Ref<String> level;
    // record stays null unless requirements are active, and without it MakeItem locks nothing and
    // marks nothing as new.
    if (director && director->partRequirementsActive)
    {
        Ref<LevelContext> context = LevelContext::get_Instance();
        Ref<GameDataRegistry> data = SceneRefs::GetGameData();
        level = context ? context->GetCurrentLevelName() : nullptr;
        if (data && data->episodeLevels)
            record = data->episodeLevels->FindLevelRecord(level);
    }
    const int32_t total = PlayerTotal();
    // Items are collected first and given to the grid in one call. Entries for which MakeItem
    // returns null, having no prefab or no TrayItem on it, are left out.
    Ref<ItemGrid::ItemList> added = managed::New<ItemGrid::ItemList>();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (Ref<TrayItem> item = MakeItem(entries->get_Item(i), previewMode, level, record, total))
            added->Add(item);
    grid->AddItems(added);
}

// Works in three steps: find the part's requirement and from it the locked state, make the
// matching prefab with its number, then add the icon and the badge.
Ref<TrayItem> PartTray::MakeItem(const Ref<PartCountEntry>& entry, bool previewMode, const Ref<String>& level,
                                const Ref<LevelRecord>& record, int32_t total)
{
    const int32_t kind = entry->get_PartKind();
    bool locked = false;
    bool isNew = false;
    int32_t required = 0;
    for (int32_t i = 0; record && record->entries && i < record->entries->get_Count(); ++i)
    {
        Ref<LevelRecordEntry> pair = record->entries->get_Item(i);
        if (!pair || pair->partKind != kind)
            continue;
        required = pair->requiredTotal;
        // Reaching the total is enough: with 30 required, 29 is locked and 30 is open.
        if (total < required)
        {
            locked = true;
            // Made for the first locked part and then shared by all the offers.
            if (!unlockDialog)
                CreateUnlockDialog();
        }
        else
        {
            // The key holds the level and the pair adds the part, so a part counts as new once per
            // level. It is marked as seen while the item is built, so the next rebuild shows no
            // badge. Parts without a requirement never get one.
            const Ref<String> seenKey = String::FromUtf8(kUnlockSeenPrefix) + level;
            if (!ProgressStore::GetShownOncePair(seenKey, PartKindName(kind)))
            {
                ProgressStore::SetShownOncePair(seenKey, PartKindName(kind), true);
                isNew = true;
            }
        }
        break;
    }

    Ref<GameObject> prefab = locked ? lockedItemPrefab : availableItemPrefab;
    if (!prefab)
        return nullptr;
    Ref<GameObject> item = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    item->get_transform()->SetParent(grid->get_transform(), false);
    SetSharedQueues(item);
    Ref<TrayItem> trayItem = item->GetComponent<TrayItem>();
    if (!locked)
    {
        if (trayItem)
        {
            trayItem->set_Entry(entry);
            if (previewMode && entry->definition)
                trayItem->set_SourceObject(entry->definition->GetVisualObject());
            trayItem->set_IconScale(kIconScale);
        }
        UseTrayQueue(ShowNumber(item, kCountName, entry->get_Remaining()));
    }
    else
    {
        UseTrayQueue(ShowNumber(item, kMissingName, std::max(required - total, 0)));
        const int32_t perUnit = UnlockPricePerUnit();
        // Without a unit price the button gets no offer, though it still shows the missing number.
        if (perUnit > 0 && !GameConfig::IsStringAEqualToLiteral())
        {
            // Charges for what is missing: 30 required, 25 collected and 4 a unit give 5 * 4 = 20.
            const int32_t price = perUnit * (required - total);
            // The check is handed on as a callback, so affordability can be asked when it matters
            // and is not fixed while the tray is built.
            Ref<AffordCheck> check = managed::New<AffordCheck>(price);
            OfferUnlock(trayItem, unlockDialog, required, total, price,
                        managed::Delegate<bool()>::FromMethod(check, &AffordCheck::CanAfford));
        }
    }
    if (entry->definition)
    {
        // The dialog is put at positive z to stand in front of the camera, so a lower z is nearer:
        // the icon at -0.1 lies before the item, and the badge at -1 before both.
        Ref<GameObject> icon =
            CloneUnder(entry->definition->GetVisualObject(), item, Vector3(0, 0, -0.1f), Vector3(kIconScale, kIconScale, 1));
        UseTrayQueue(icon);
        if (!locked && trayItem)
            trayItem->set_Icon(icon);
        if (isNew && newBadgePrefab)
            CloneUnder(newBadgePrefab, item, Vector3(0, 0.6f, -1), newBadgePrefab->get_transform()->get_localScale());
    }
    return trayItem;
}

// Gives the object's renderer a copy of its material in the tray's queue, so the original, which
// may be in use elsewhere, keeps its own. A null object, as ShowNumber may return, is skipped.
void PartTray::UseTrayQueue(const Ref<GameObject>& object)
{
    Ref<ZelvoEngine::Renderer> renderer = object ? object->get_renderer() : nullptr;
    Ref<ZelvoEngine::Material> source = renderer ? MaterialOf(renderer->get_sharedMaterial()) : nullptr;
    if (!source)
        return;
    if (!queueSources)
    {
        queueSources = managed::New<MaterialList>();
        queueCopies = managed::New<MaterialList>();
    }
    // The two lists run in parallel: the copy of the source at index n is at index n of
    // queueCopies, so both must grow together. Ten icons with one material share one copy, and a
    // rebuild uses it again.
    int32_t at = queueSources->IndexOf(source);
    if (at < 0)
    {
        Ref<ZelvoEngine::Material> copy = ZelvoEngine::Material::CreateCopy(source);
        copy->set_renderQueue(kRenderQueue);
        queueSources->Add(source);
        queueCopies->Add(copy);
        at = queueSources->get_Count() - 1;
    }
    renderer->set_sharedMaterial(queueCopies->get_Item(at));
}

// Leaves unlockDialog null when the prefab or its component is missing; OfferUnlock then adds
// nothing, and the next locked part tries again.
void PartTray::CreateUnlockDialog()
{
    Ref<GameDataRegistry> data = Data();
    if (!data || !data->confirmDialogPrefab)
        return;
    Ref<GameObject> object = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(data->confirmDialogPrefab.Get()));
    unlockDialog = object->GetComponent<ConfirmDialog>();
    if (!unlockDialog)
        return;
    if (Ref<ZelvoEngine::Camera> camera = SceneRefs::GetTaggedCamera())
        object->get_transform()->set_position(camera->get_transform()->get_position() + Vector3(0, 0, 10));
    // Closed before the listeners are added, so this first close does not reach OnDialogClosed.
    unlockDialog->Close();
    unlockDialog->AddOpened(ConfirmDialog::Action::FromMethod(Ref<PartTray>(this), &PartTray::OnDialogOpened));
    unlockDialog->AddClosed(ConfirmDialog::Action::FromMethod(Ref<PartTray>(this), &PartTray::OnDialogClosed));
}

// Each button gets its own offer with its totals and price; only the dialog is shared.
void PartTray::OfferUnlock(Ref<TrayItem> button, Ref<ConfirmDialog> dialog, int32_t requiredTotal, int32_t currentTotal,
                           int32_t price, Ref<managed::Delegate<bool()>> canAfford)
{
    Ref<PartUnlockOffer> offer = managed::New<PartUnlockOffer>();
    offer->price = price;
    offer->dialog = dialog;
    offer->canAfford = canAfford;
    offer->requiredTotal = requiredTotal;
    offer->currentTotal = currentTotal;
    offer->tray = Ref<PartTray>(this);
    if (!button || !dialog)
        return;
    button->AddPressed(TrayItem::Action::FromMethod(offer, &PartUnlockOffer::OnPressed));
}

void PartTray::SetBuildScreen(Ref<BuildScreenController> screen) { buildScreen = std::move(screen); }

int32_t PartTray::GetRowCount()
{
    MakeReady();
    return grid ? grid->GetRowCount() : 0;
}

void PartTray::SetRowCount(int32_t rows)
{
    // Setting up first matters here: MakeReady may set a row count too, and would overwrite rows
    // if it ran later.
    MakeReady();
    if (grid)
        grid->SetRowCount(rows);
}

Ref<GameObject> PartTray::FindItemObject(Ref<PartCountEntry> entry) { return grid ? grid->FindItemObject(entry) : nullptr; }

void PartTray::UpdateItemFor(Ref<PartCountEntry> entry)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Held back only during the blueprint build, whereas selecting and taking are blocked in both
    // automatic builds.
    if (grid && !(director && director->get_GameState() == kBlockedStateA))
        grid->UpdateItemFor(entry);
}

void PartTray::ResetItems()
{
    if (grid)
        grid->ResetItems();
}

bool PartTray::TrayInputBlocked()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const int32_t state = director ? director->get_GameState() : 0;
    return state == kBlockedStateA || state == kBlockedStateB;
}

void PartTray::OnItemSelected(Ref<managed::Object> entry)
{
    Ref<PartCountEntry> part = managed::Cast<PartCountEntry>(entry);
    if (buildScreen && !TrayInputBlocked())
        buildScreen->SelectEntry(part);
}

void PartTray::OnItemTaken(Ref<managed::Object> entry)
{
    Ref<PartCountEntry> part = managed::Cast<PartCountEntry>(entry);
    if (buildScreen && !TrayInputBlocked())
        buildScreen->TakeEntry(part);
}

void PartTray::OnItemReleased(Ref<managed::Object> entry)
{
    managed::Cast<PartCountEntry>(entry);
    // No state test here: a selection made before an automatic build began can still be cleared.
    if (buildScreen)
        buildScreen->ClearSelection();
}

void PartTray::OnDialogOpened()
{
    if (buildScreen)
        buildScreen->set_DialogOpen(true);
}

void PartTray::OnDialogClosed()
{
    if (buildScreen)
        buildScreen->set_DialogOpen(false);
}

void PartTray::OnPartCountChanged(PartCountChanged change)
{
    if (!grid)
        return;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        Ref<PartCountEntry> entry = entries->get_Item(i);
        // There is no early exit after a match, so each entry of the kind is updated.
        if (entry->get_PartKind() != change.partKind)
            continue;
        // Rewrites the number alone and keeps the item. One without a kCountName label is left as
        // it is.
        if (Ref<GameObject> item = grid->FindItemObject(entry))
            ShowNumber(item, kCountName, change.remaining);
    }
}
}  // namespace Game

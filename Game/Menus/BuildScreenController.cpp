// The building screen's set-up, entries and the operations the director and the tray call.
#include "Game/Menus/BuildScreenController.h"

#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/TimeScaleControl.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::BuildScreenController, Game::kGameImage, "", "BuildScreenController")
{
    MANAGED_FIELD(alwaysListedParts);
    MANAGED_FIELD(cellMarkerPrefab);
    MANAGED_FIELD(trayColumns);
    MANAGED_FIELD(gridRoot).Private();
    MANAGED_FIELD(cellMarkers).Private();
    MANAGED_FIELD(entries).Private();
    MANAGED_FIELD(bonusGrants).Private();
    MANAGED_FIELD(partGrid).Private();
    MANAGED_FIELD(draggedEntryIndex).Private();
    MANAGED_FIELD(dragFromGrid).Private();
    MANAGED_FIELD(dragOriginX).Private();
    MANAGED_FIELD(dragOriginY).Private();
    MANAGED_FIELD(paintEntryIndex).Private();
    MANAGED_FIELD(pickedRotation).Private();
    MANAGED_FIELD(pickedFlipped).Private();
    MANAGED_FIELD(leftMarker).Private();
    MANAGED_FIELD(rightMarker).Private();
    MANAGED_FIELD(arrowGroup).Private();
    MANAGED_FIELD(leftArrow).Private();
    MANAGED_FIELD(rightArrow).Private();
    MANAGED_FIELD(upArrow).Private();
    MANAGED_FIELD(downArrow).Private();
    MANAGED_FIELD(partPrefabs).Private();
    MANAGED_FIELD(partTray).Private();
    MANAGED_FIELD(dragVisual).Private();
    MANAGED_FIELD(touchOffsetMode).Private();
    MANAGED_FIELD(dragOffset).Private();
    MANAGED_FIELD(extraDragOffset);
    MANAGED_FIELD(highlightedMarker).Private();
    MANAGED_FIELD(pressingOnPart).Private();
    MANAGED_FIELD(pressPosition).Private();
    MANAGED_FIELD(secondaryPressPosition).Private();
    MANAGED_FIELD(editCount).Private();
    MANAGED_FIELD(tapTurnCount).Private();
    MANAGED_FIELD(lastEditTime).Private();
    MANAGED_FIELD(hintSent).Private();
    MANAGED_FIELD(swipeTracking).Private();
    MANAGED_FIELD(swipeStart).Private();
    MANAGED_FIELD(paintWhileHeld).Private();
    MANAGED_FIELD(dialogOpen).Private();
    MANAGED_FIELD(collectedParts).Private();
    MANAGED_FIELD(onDevice).Private();
    MANAGED_NATIVE_FIELD(m_EntriesBuilt);
    MANAGED_NATIVE_FIELD(m_FlagListenerAdded);
    MANAGED_NATIVE_FIELD(m_UiListenerAdded);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SwipeGesture);
    MANAGED_METHOD(HintNudge);
    MANAGED_METHOD(SetUp);
    MANAGED_METHOD(SetDesign);
    MANAGED_METHOD(get_Design);
    MANAGED_METHOD(SetUiActive);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(RebuildWithBonuses);
    MANAGED_METHOD(ResetForRetry);
    MANAGED_METHOD(ClearAll);
    MANAGED_METHOD(ClearDesign);
    MANAGED_METHOD(ApplyBoost1);
    MANAGED_METHOD(ApplyBoost2);
    MANAGED_METHOD(ApplyBoost3);
    MANAGED_METHOD(ApplyBoost4);
    MANAGED_METHOD(ApplyPowerUp);
    MANAGED_METHOD(RefreshPartGrid);
    MANAGED_METHOD(RefreshAllArrows);
    MANAGED_METHOD(UpdateMoveArrows);
    MANAGED_METHOD(get_Entries);
    MANAGED_METHOD(get_BonusGrants);
    MANAGED_METHOD(get_EditCount);
    MANAGED_METHOD(get_CollectedParts);
    MANAGED_METHOD(FindTrayItemObject);
    MANAGED_METHOD(GetStockButton);
    MANAGED_METHOD(AddAllowance);
    MANAGED_METHOD(AddToStock);
    MANAGED_METHOD(CellToWorld);
    MANAGED_METHOD(CellToGuiPoint);
    MANAGED_METHOD(OffsetToGuiPoint);
    MANAGED_METHOD(GridToInterface);
    MANAGED_METHOD(CellToInterface);
    MANAGED_METHOD(IsDragging);
    MANAGED_METHOD(IsDraggingPart);
    MANAGED_METHOD(get_SelectedIndex);
    MANAGED_METHOD(GetTrayRowCount);
    MANAGED_METHOD(SetTrayRowCount);
    MANAGED_METHOD(GetPanelValue);
    MANAGED_METHOD(SetPanelValue);
    MANAGED_METHOD(FindPartEntry);
    MANAGED_METHOD(FindStock);
    MANAGED_METHOD(IndexOfKind);
    MANAGED_METHOD(TakeEntry);
    MANAGED_METHOD(SelectEntry);
    MANAGED_METHOD(ClearSelection);
    MANAGED_METHOD(HoldEntryAt);
    MANAGED_METHOD(HoldEntry);
    MANAGED_METHOD(get_DialogOpen);
    MANAGED_METHOD(set_DialogOpen);
    MANAGED_METHOD(get_TapTurnCount);
    MANAGED_METHOD(MarkEdited);
    MANAGED_METHOD(TryPlaceNew);
    MANAGED_METHOD(CreatePartAt);
    MANAGED_METHOD(PlacePart);
    MANAGED_METHOD(RemovePartAt);
    MANAGED_METHOD(Shift);
    MANAGED_METHOD(RefreshArrow);
    MANAGED_METHOD(RefreshArrowsAfterEdit);
    MANAGED_METHOD(PositionSideMarkers);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(OnFlagEvent);
    MANAGED_METHOD(HandlePointer);
    MANAGED_METHOD(CancelDragOnSecondTouch);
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
Ref<String> Text(const char* text) { return String::FromUtf8(text); }

void Warn(const std::string& text) { ZelvoEngine::Debug::LogWarning(String::FromUtf8(text)); }

// Passes a missing parent or child on as null, so nested lookups need no checks in between.
Ref<GameObject> ChildObject(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent ? parent->Find(Text(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

// The main texture of the renderer that shows the part: its visual child's, else its own.
Ref<ZelvoEngine::Texture> IconTexture(const Ref<PartBase>& part)
{
    Ref<ZelvoEngine::Renderer> renderer = part->visual ? part->visual->get_renderer() : part->get_gameObject()->get_renderer();
    // A missing renderer, a material of another type or no material gives null, and MakeEntries
    // then leaves the part out of the tray.
    Ref<ZelvoEngine::Material> material = renderer ? managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()) : nullptr;
    return material ? material->get_mainTexture() : nullptr;
}

// Compares by object and not by kind: a prefab counts as listed when the list holds the very
// transform found in the registry.
bool ListsPrefab(const Ref<BuildScreenController::TransformList>& list, const Ref<Transform>& prefab)
{
    for (int32_t i = 0; list && i < list->get_Count(); ++i)
        if (list->get_Item(i).Get() == prefab.Get())
            return true;
    return false;
}
}  // namespace

// The lists exist from construction on, so methods called before the entries are built find empty
// lists instead of null.
void BuildScreenController::Construct()
{
    BaseBehaviour::Construct();
    alwaysListedParts = managed::New<TransformList>();
    cellMarkers = managed::New<managed::Dictionary<int32_t, Ref<Transform>>>();
    entries = managed::New<EntryList>();
    bonusGrants = managed::New<EntryList>();
    partPrefabs = managed::New<TransformList>();
    collectedParts = managed::New<managed::List<Ref<CollectedPartEntry>>>();
}

// ---- set-up ----

void BuildScreenController::Start()
{
    if (!m_UiListenerAdded)
    {
        TypedEventHub<UiEvent>::AddListener(
            TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BuildScreenController>(this), &BuildScreenController::OnUiEvent));
        m_UiListenerAdded = true;
    }
    // In the editor a press can paint on while held and the part is not offset; on a device
    // painting while held is off, and the offset applies unless the configuration flag turns it
    // off.
    onDevice = PlatformUtil::IsNotEditor();
    touchOffsetMode = onDevice && !GameConfig::get_FlagB();
    paintWhileHeld = !onDevice;
    // The entries must exist before the interface is searched, because finding the tray hands them
    // over at once.
    BuildEntries();
    FindInterfaceObjects();
}

// May run before or after Start. The design is stored first so that BuildEntries takes it instead
// of searching for one; if the entries are already built, this just swaps the grid.
void BuildScreenController::SetUp(Ref<GameplayDirector>, Ref<Contraption> design)
{
    partGrid = std::move(design);
    BuildEntries();
}

void BuildScreenController::BuildEntries()
{
    // Both SetUp and Start call this and the first call wins. A second pass would clone the
    // prefabs again and add the allowances to the director's total twice.
    if (m_EntriesBuilt)
        return;
    m_EntriesBuilt = true;
    partPrefabs->Clear();
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // Empty slots in the registry are skipped, so later loops can use each listed transform
    // without a null check.
    for (int32_t i = 0; data && data->partPrefabs && i < data->partPrefabs->get_Count(); ++i)
        if (Ref<GameObject> prefab = data->partPrefabs->get_Item(i))
            partPrefabs->Add(prefab->get_transform());

    Ref<EntryList> made = managed::New<EntryList>();
    Ref<EntryList> grants = managed::New<EntryList>();
    int32_t granted = 0;
    MakeEntries(*made, *grants, false, granted);
    entries = made;
    bonusGrants = grants;

    // The design given to SetUp comes first, then the director's. The last resort is an empty
    // contraption made below as a child at local zero, so that cell (0, 0) lies on this object.
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!partGrid && director)
        partGrid = director->get_DesignContraption();
    if (!partGrid)
    {
        Ref<GameObject> holder = GameObject::Create(Text(kPartGridName));
        holder->get_transform()->SetParent(get_transform(), false);
        holder->get_transform()->set_localPosition(Vector3::get_zero());
        partGrid = holder->AddComponent<Contraption>();
    }
    BuildCellMarkers();
}

// Builds one entry for each part kind the level offers, into lists the caller supplies, so that a
// rebuild can be judged before it replaces anything. Each entry keeps an inactive clone of its
// prefab as its definition, and DiscardEntries has to destroy that clone when the entry is
// dropped. collectedParts is the exception: it is replaced straight away, even if the caller then
// throws the new entries out.
void BuildScreenController::MakeEntries(EntryList& made, EntryList& grants, bool rebuilding, int32_t& granted)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const bool bonusFlag = director && director->sandboxMode;
    collectedParts = managed::New<managed::List<Ref<CollectedPartEntry>>>();
    int32_t column = 0;
    int32_t row = 0;
    for (int32_t i = 0; i < partPrefabs->get_Count(); ++i)
    {
        Ref<Transform> prefab = partPrefabs->get_Item(i);
        // Cloned before the part is judged, so each path below that rejects it has to destroy the
        // clone or it would stay in the scene.
        Ref<Transform> clone = managed::Cast<Transform>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        Ref<PartBase> definition = clone->GetComponent<PartBase>();
        clone->get_gameObject()->SetActive(false);
        const int32_t kind = definition ? definition->kind : 0;
        bool listed = false;
        for (int32_t j = 0; j < made.get_Count() && !listed; ++j)
            listed = made.get_Item(j)->get_PartKind() == kind;
        if (!definition || listed)
        {
            // One entry per kind: counts are kept by kind.
            if (definition)
                Warn("A second part prefab of kind " + PartKindName(kind)->ToUtf8() + " gets no tray entry of its own.");
            ZelvoEngine::Object::Destroy(clone->get_gameObject().Get());
            continue;
        }
        // A kind with no allowance is dropped unless its prefab is always listed. Without a
        // director the allowance is 0, so just the always listed parts remain.
        const int32_t allowed = director ? director->GetPartAllowance(kind) : 0;
        if (allowed == 0 && !ListsPrefab(alwaysListedParts, prefab))
        {
            ZelvoEngine::Object::Destroy(clone->get_gameObject().Get());
            continue;
        }
        clone->SetParent(get_transform(), true);
        Ref<ZelvoEngine::Texture> icon = IconTexture(definition);
        if (!icon)
        {
            ZelvoEngine::Object::Destroy(clone->get_gameObject().Get());
            continue;
        }
        Ref<PartCountEntry> entry = managed::New<PartCountEntry>();
        entry->definition = definition;
        entry->icon = icon;
        entry->column = column;
        entry->row = row;
        // A rebuild happens with parts already on the grid, so their number is taken from the
        // design; a first build starts from zero.
        entry->usedCount = rebuilding && director ? director->CountDesignParts(kind) : 0;
        entry->allowedCount = allowed;
        if (bonusFlag)
        {
            const Ref<String> kindName = PartKindName(kind);
            // Bonuses come from two stores, one for the player as a whole and one for the level.
            // With 2 and 3 stored and 10 allowed, the entry ends at 5 and two grants hold 2 and 3.
            TakeBonusParts(entry, ProgressStore::GetNewParts(kindName), grants, rebuilding, granted, false);
            Ref<LevelContext> context = LevelContext::get_Instance();
            const Ref<String> level = context ? context->GetLevelNameOrLoaded() : nullptr;
            if (level)
                TakeBonusParts(entry, ProgressStore::GetLevelNewParts(level, kindName), grants, rebuilding, granted, true);
        }
        made.Add(entry);
        // Adds the full allowance, before bonuses were moved to grants, so the total includes
        // them. A rebuild adds just the newly granted amounts, in TakeBonusParts.
        if (!rebuilding && director)
            director->itemsTotal += allowed;
        // A rebuild without the flag takes no bonuses and grants nothing, so RebuildWithBonuses
        // discards its entries and their tray cells do not matter.
        if (!rebuilding || bonusFlag)
        {
            // Rejected prefabs do not reach this point, so the tray has no gaps. With three
            // columns, the first four entries get (0, 0), (1, 0), (2, 0) and (0, 1) as column and
            // row.
            column += 1;
            if (column == trayColumns)
            {
                column = 0;
                row += 1;
            }
        }
    }
}

// Moves a stored bonus out of the entry into a grant of its own: with 7 allowed and 2 stored, the
// entry keeps 5 and the grant holds 2, so together they still make 7. Zero does nothing, and a
// negative number is reported and left in the store.
void BuildScreenController::TakeBonusParts(const Ref<PartCountEntry>& entry, int32_t stored, EntryList& grants,
                                           bool rebuilding, int32_t& granted, bool level)
{
    const Ref<String> kindName = PartKindName(entry->get_PartKind());
    if (stored < 0)
    {
        Warn("The stored bonus parts of " + kindName->ToUtf8() + " are negative (" + std::to_string(stored) + "): skipped.");
        return;
    }
    if (stored == 0)
        return;
    // Zeroed as it is taken, so the next build does not grant the same parts again. The level
    // branch uses the context unchecked, because the caller passes level as true only after
    // finding both context and level name.
    if (level)
        ProgressStore::SetLevelNewParts(LevelContext::get_Instance()->GetLevelNameOrLoaded(), kindName, 0);
    else
        ProgressStore::SetNewParts(kindName, 0);
    Ref<PartCountEntry> grant = managed::New<PartCountEntry>();
    // The grant shares the entry's clone and does not own it; once the entry is discarded, the
    // grant's definition is gone too.
    grant->definition = entry->definition;
    grant->allowedCount = stored;
    grants.Add(grant);
    Ref<CollectedPartEntry> collected = managed::New<CollectedPartEntry>();
    collected->prefab = entry->definition->get_gameObject();
    collected->count = stored;
    collectedParts->Add(collected);
    entry->allowedCount -= stored;
    // The count tells RebuildWithBonuses whether anything new turned up. On a first build it stays
    // 0, and the caller has already had the allowance added to the total.
    if (rebuilding)
    {
        granted += stored;
        if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
            director->itemsTotal += stored;
    }
}

void BuildScreenController::BuildCellMarkers()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a marker prefab or a director there are no markers and gridRoot stays null, which
    // SetUiActive allows for.
    if (!cellMarkerPrefab || !director)
        return;
    Ref<GameObject> root = GameObject::Create(String::Empty());
    root->get_transform()->SetParent(get_transform(), false);
    root->get_transform()->set_localPosition(Vector3::get_zero());
    // Rows run from 0 up to but not including the row count, while columns include both ends and
    // may start below zero.
    for (int32_t y = 0; y < director->get_GridRowCount(); ++y)
        for (int32_t x = director->get_GridMinX(); x <= director->get_GridMaxX(); ++x)
        {
            if (!director->IsBuildCell(x, y))
                continue;
            Ref<Transform> marker = managed::Cast<Transform>(ZelvoEngine::Object::Instantiate(cellMarkerPrefab.Get()));
            marker->SetParent(root->get_transform(), false);
            marker->set_localPosition(Vector3(static_cast<float>(x), static_cast<float>(y), 1));
            // Row and column are packed into one key. The stride has to exceed the span of x
            // values, or two cells would share a key and the later marker would replace the
            // earlier one in the dictionary.
            cellMarkers->set_Item(y * kMarkerRowStride + x, marker);
        }
    gridRoot = root->get_transform();
}

// Whatever is missing stays null and its users check for that. The four arrows are children of the
// arrow group and not of the panel, so a missing group leaves them null as well.
void BuildScreenController::FindInterfaceObjects()
{
    Ref<GameObject> ui = GameObject::Find(Text(kInterfaceName));
    Ref<Transform> panel = ui ? ui->get_transform()->Find(Text(kPanelName)) : nullptr;
    if (!panel)
        return;
    leftMarker = ChildObject(panel, kLeftMarkerName);
    rightMarker = ChildObject(panel, kRightMarkerName);
    arrowGroup = ChildObject(panel, kArrowGroupName);
    Ref<Transform> arrows = arrowGroup ? arrowGroup->get_transform() : nullptr;
    leftArrow = ChildObject(arrows, kLeftArrowName);
    rightArrow = ChildObject(arrows, kRightArrowName);
    upArrow = ChildObject(arrows, kUpArrowName);
    downArrow = ChildObject(arrows, kDownArrowName);
    Ref<GameObject> tray = ChildObject(panel, kTrayName);
    partTray = tray ? tray->GetComponent<PartTray>() : nullptr;
    if (partTray)
    {
        partTray->SetBuildScreen(Ref<BuildScreenController>(this));
        partTray->SetParts(entries);
        // The director may have shown the level's opening before the screen started.
        RefreshTray();
    }
}

// Destroys the clones behind the entries, not the prefabs. The list still holds its entries
// afterwards, so the caller has to drop or replace it.
void BuildScreenController::DiscardEntries(const EntryList& unused)
{
    for (int32_t i = 0; i < unused.get_Count(); ++i)
        if (Ref<PartCountEntry> entry = unused.get_Item(i); entry && entry->definition)
            ZelvoEngine::Object::Destroy(entry->definition->get_gameObject().Get());
}

// ---- enabling ----

void BuildScreenController::OnEnable()
{
    PositionSideMarkers();
    // The idle time measured by HintNudge starts afresh, so time spent with the screen off does
    // not count as hesitation.
    lastEditTime = ZelvoEngine::Time::get_time();
    if (m_FlagListenerAdded)
        return;
    TypedEventHub<PauseChanged>::AddListener(
        TypedEventHub<PauseChanged>::Handler::FromMethod(Ref<BuildScreenController>(this), &BuildScreenController::OnFlagEvent));
    m_FlagListenerAdded = true;
}

void BuildScreenController::OnDisable()
{
    // Pause changes are heard only while the screen is enabled. One that happens in between is not
    // lost for the tray, since RefreshTray asks for the pause state itself.
    if (m_FlagListenerAdded)
        TypedEventHub<PauseChanged>::RemoveListener(TypedEventHub<PauseChanged>::Handler::FromMethod(
            Ref<BuildScreenController>(this), &BuildScreenController::OnFlagEvent));
    m_FlagListenerAdded = false;
    // A press made before the screen went away (the Play button's, say) is no swipe of its own when
    // it comes back: its release there would read as one across the screen.
    swipeTracking = false;
    // Nothing stays in the hand of a screen that goes away (its scene may be unloading, so nothing
    // is made here): the part goes back to the tray.
    if (IsDragging())
        HoldEntry(-1, false, 0, 0);
}

// The interface listener lasts from Start to destruction, unlike the pause listener, so disabling
// the screen does not unsubscribe it from the move codes.
void BuildScreenController::OnDestroy()
{
    if (m_UiListenerAdded)
        TypedEventHub<UiEvent>::RemoveListener(
            TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BuildScreenController>(this), &BuildScreenController::OnUiEvent));
    m_UiListenerAdded = false;
}

void BuildScreenController::SetUiActive(bool active, bool showGrid)
{
    // A part chosen for painting is chosen for one stretch of building: once the grid goes for a
    // run, a press on an empty cell after it places nothing until a part is chosen again.
    if (!showGrid)
        paintEntryIndex = -1;
    if (gridRoot)
        gridRoot->get_gameObject()->SetActive(showGrid);
    if (partTray)
        partTray->SetBuildScreen(Ref<BuildScreenController>(this));
    // The wish is kept apart from the tray's actual state, so that ending a pause can restore a
    // wanted tray without showing one that a run has put away.
    m_TrayWanted = showGrid;
    RefreshTray();
    // The object stays on if either flag is set, but the component runs only for active. With
    // active false and showGrid true, the grid is visible while the screen takes no input of its
    // own.
    get_gameObject()->SetActive(showGrid || active);
    set_enabled(active);
}

// The run needs none of the tray, which would hide the bottom of the world it drives in, and a
// paused screen takes none of its parts.
void BuildScreenController::RefreshTray()
{
    if (partTray)
        partTray->get_gameObject()->SetActive(m_TrayWanted && !TimeScaleControl::IsPaused());
}

// ---- the director's operations ----

void BuildScreenController::RebuildWithBonuses()
{
    // The new entries are built beside the old ones, and the old ones are replaced only if a bonus
    // was really granted.
    Ref<EntryList> made = managed::New<EntryList>();
    Ref<EntryList> grants = managed::New<EntryList>();
    int32_t granted = 0;
    MakeEntries(*made, *grants, true, granted);
    // Replaced before the old entries are discarded, because the old grants point at those
    // entries' clones.
    bonusGrants = grants;
    // Nothing new: just the fresh clones are destroyed, and the current entries, their indices and
    // the tray's items stay valid.
    if (granted <= 0)
    {
        DiscardEntries(*made);
        return;
    }
    // The hand refers to the old entries by index.
    CancelDragOnSecondTouch();
    DiscardEntries(*entries);
    entries = made;
    // The painting choice is an index into the old list and could name another part in the new
    // one.
    paintEntryIndex = -1;
    if (partTray)
        partTray->SetParts(entries);
}

// Empties the grid and returns the counts to unused. The hand is cleared directly and not through
// HoldEntry, which would lower and announce a count that is about to be zeroed anyway.
void BuildScreenController::ClearAll()
{
    // A part in the hand is given up first, so that the counts below are the whole story.
    if (IsDragging())
    {
        draggedEntryIndex = -1;
        if (dragVisual)
            ZelvoEngine::Object::Destroy(dragVisual.Get());
        dragVisual = nullptr;
    }
    if (partGrid)
        partGrid->ClearPlayerParts();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        Ref<PartCountEntry> entry = entries->get_Item(i);
        // Zeroed before it is announced, since Announce sends the remaining count as it stands at
        // the call.
        entry->usedCount = 0;
        Announce(entry);
    }
    RefreshAllArrows();
    editCount = 0;
}

// Numbers run from 0 to 3 and others do nothing. The first power-up is a component added to the
// contraption, the other three are switches on it, and the third also gets an amount of 2.
void BuildScreenController::ApplyPowerUp(int32_t which)
{
    if (!partGrid)
        return;
    switch (which)
    {
    case 0: partGrid->get_gameObject()->AddComponent<PowerUpAComponent>(); break;
    case 1: partGrid->set_PowerUpBOn(true); break;
    case 2:
        partGrid->set_PowerUpCOn(true);
        partGrid->set_PowerUpCAmount(2);
        break;
    case 3: partGrid->set_PowerUpDOn(true); break;
    default: break;
    }
}

// Picks up the design again after the director may have exchanged it. Without a director the
// present grid is kept.
void BuildScreenController::RefreshPartGrid()
{
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        partGrid = director->get_DesignContraption();
}

Ref<GameObject> BuildScreenController::FindTrayItemObject(int32_t kind)
{
    return partTray ? partTray->FindItemObject(FindPartEntry(kind)) : nullptr;
}

Ref<Transform> BuildScreenController::GetStockButton(Ref<PartCountEntry> entry)
{
    Ref<GameObject> item = partTray ? partTray->FindItemObject(entry) : nullptr;
    return item ? item->get_transform() : nullptr;
}

// Adjusts the allowance and leaves the used count alone, so the change shows up in what remains. A
// negative amount lowers it, and a kind without an entry is ignored.
void BuildScreenController::AddAllowance(int32_t kind, int32_t amount)
{
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (Ref<PartCountEntry> entry = entries->get_Item(i); entry->get_PartKind() == kind)
        {
            entry->allowedCount += amount;
            Announce(entry);
        }
}

// Goes by kind and not by the entry object, so a grant, which is not in the entry list itself,
// adds to the matching tray entry.
void BuildScreenController::AddToStock(Ref<PartCountEntry> entry, int32_t amount)
{
    if (entry)
        AddAllowance(entry->get_PartKind(), amount);
}

int32_t BuildScreenController::GetTrayRowCount() { return partTray ? partTray->GetRowCount() : 0; }

void BuildScreenController::SetTrayRowCount(int32_t rows)
{
    if (partTray)
        partTray->SetRowCount(rows);
}

// ---- coordinates ----

Vector3 BuildScreenController::CellToWorld(int32_t x, int32_t y)
{
    // One cell is one world unit, counted from the grid's position. With the grid at (2, 1), cell
    // (3, -1) lies at (5, 0). Before there is a grid, this object's own position serves.
    const Vector3 origin = partGrid ? partGrid->get_transform()->get_position() : get_transform()->get_position();
    return origin + static_cast<float>(x) * Vector3::get_right() + static_cast<float>(y) * Vector3::get_up();
}

// Falls back to a tagged camera when no main camera is found, and gives null when that is missing
// too.
Ref<ZelvoEngine::Camera> BuildScreenController::WorldCamera()
{
    if (Ref<ZelvoEngine::Camera> main = ZelvoEngine::Camera::get_main())
        return main;
    Ref<GameObject> tagged = GameObject::FindGameObjectWithTag(Text(kWorldCameraTag));
    return tagged ? tagged->GetComponent<ZelvoEngine::Camera>() : nullptr;
}

// Goes through the screen: the world camera projects the point to a screen position, and the
// interface camera turns that into a point in its own space. The result holds just for the
// cameras' present positions, so ask again after a move. Without both cameras the point comes back
// unchanged.
Vector3 BuildScreenController::WorldToGui(Vector3 world)
{
    Ref<ZelvoEngine::Camera> main = WorldCamera();
    Ref<ZelvoEngine::Camera> gui = SceneRefs::GetTaggedCamera();
    if (!main || !gui)
        return world;
    return gui->ScreenToWorldPoint(main->WorldToScreenPoint(world));
}

Vector3 BuildScreenController::CellToGuiPoint(int32_t x, int32_t y) { return WorldToGui(CellToWorld(x, y)); }

// The offset counts from this object, whereas CellToGuiPoint counts from the grid, so the two
// agree only while both stand at the same place.
Vector3 BuildScreenController::OffsetToGuiPoint(Vector3 offset) { return WorldToGui(get_transform()->get_position() + offset); }

// ---- entries and the hand ----

Ref<PartCountEntry> BuildScreenController::FindPartEntry(int32_t kind)
{
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (Ref<PartCountEntry> entry = entries->get_Item(i); entry->get_PartKind() == kind)
            return entry;
    return nullptr;
}

// Matches by kind because a part on the grid is a different object from the entry's definition. A
// null or unlisted part gives -1, the value HoldEntry reads as an empty hand.
int32_t BuildScreenController::IndexOfKind(Ref<PartBase> part)
{
    for (int32_t i = 0; part && i < entries->get_Count(); ++i)
        if (entries->get_Item(i)->get_PartKind() == part->kind)
            return i;
    return -1;
}

// Sends the remaining count and not the used one; call it after changing either number, or
// listeners get the old value.
void BuildScreenController::Announce(const Ref<PartCountEntry>& entry)
{
    TypedEventHub<PartCountChanged>::Send(PartCountChanged(entry->get_PartKind(), entry->get_Remaining()));
}

// Takes one part out of the tray into the hand, in the building state only. The part counts as
// used from this moment, before it is placed, and HoldEntry takes that back if it is given up.
void BuildScreenController::TakeEntry(Ref<PartCountEntry> entry)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->get_GameState() != GameState::Building)
        return;
    const int32_t index = entry ? entries->IndexOf(entry) : -1;
    // An unknown or used-up entry also empties the hand. With 3 of 3 used, one of them in the
    // hand, taking the same kind again puts the held part back and leaves 2 used.
    if (index < 0 || entry->usedCount >= entry->allowedCount)
    {
        HoldEntry(-1, false, 0, 0);
        return;
    }
    entry->usedCount += 1;
    Announce(entry);
    HoldEntry(index, false, 0, 0);
}

// Compares definitions, so a grant sharing an entry's clone selects that entry. Null or no match
// leaves nothing chosen for painting.
void BuildScreenController::SelectEntry(Ref<PartCountEntry> entry)
{
    paintEntryIndex = -1;
    for (int32_t i = 0; entry && i < entries->get_Count(); ++i)
        if (entries->get_Item(i)->definition.Get() == entry->definition.Get())
        {
            paintEntryIndex = i;
            return;
        }
}

// Swaps what the hand holds: the old part is given back, then the new one is shown. The new part
// must already be counted as used, because only the old count is changed here. The index is -1 for
// an empty hand or a valid entry, and x and y name the cell a part from the grid came from.
void BuildScreenController::HoldEntry(int32_t index, bool fromGrid, int32_t x, int32_t y)
{
    dragFromGrid = fromGrid;
    dragOriginX = x;
    dragOriginY = y;
    pressingOnPart = false;
    // A finger would hide the part it holds, so the part floats above it; the mouse's pointer hides
    // nothing, and the part sits at it and lands in the cell under it.
    m_HeldByMouse = PointerIsMouse();
    if (touchOffsetMode)
        dragOffset = m_HeldByMouse ? Vector3::get_zero() : (fromGrid ? Vector3(0, 0.75f, 0) : Vector3(0, 3, 0));
    // Whatever is still in the hand here is treated as not placed, so its use is undone: a count
    // of 2 goes back to 1.
    if (draggedEntryIndex >= 0 && draggedEntryIndex < entries->get_Count())
    {
        Ref<PartCountEntry> held = entries->get_Item(draggedEntryIndex);
        held->usedCount -= 1;
        Announce(held);
    }
    draggedEntryIndex = index;
    if (dragVisual)
        ZelvoEngine::Object::Destroy(dragVisual.Get());
    dragVisual = nullptr;
    // An empty hand stops here, so no visual is made and no selection is sent.
    if (index == -1)
        return;
    Ref<PartCountEntry> entry = entries->get_Item(index);
    dragVisual = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(entry->definition->GetVisualObject().Get()));
    // The distance between two neighbouring cells, as the interface camera sees them, makes the
    // held part as large as a placed one. If they lie 1.4 apart, a visual of scale 1 becomes 1.4.
    // It is measured at pick-up, and a later zoom does not change it here.
    const float cell = Vector3::Distance(CellToGuiPoint(0, 0), CellToGuiPoint(1, 0));
    Ref<Transform> visual = dragVisual->get_transform();
    visual->set_localScale(visual->get_localScale() * cell);
    // Seen by the interface camera, which draws the hand over the screen.
    if (Ref<ZelvoEngine::Camera> gui = SceneRefs::GetTaggedCamera())
        dragVisual->set_layer(gui->get_gameObject()->get_layer());
    // Sent last, so listeners that look at the hand already find the new part in it.
    TypedEventHub<PartSelected>::Send(PartSelected(entry->get_PartKind()));
}

// Besides counting the edit, this restarts the idle time that HintNudge waits for.
void BuildScreenController::MarkEdited()
{
    lastEditTime = ZelvoEngine::Time::get_time();
    editCount += 1;
}

// ---- listeners ----

void BuildScreenController::OnUiEvent(UiEvent event)
{
    // The codes from 22 on move the design by one cell: left, right, up and down.
    switch (event.code)
    {
    case 22: Shift(-1, 0); break;
    case 23: Shift(1, 0); break;
    case 24: Shift(0, 1); break;
    case 25: Shift(0, -1); break;
    default: break;
    }
}

void BuildScreenController::OnFlagEvent(PauseChanged event)
{
    // The tray is refreshed for both the start and the end of a pause; giving up the held part
    // below applies to the start only.
    RefreshTray();
    if (!event.paused || !IsDragging())
        return;
    if (partTray)
        partTray->ResetItems();
    CancelDragOnSecondTouch();
}

// ---- per-frame gestures ----

void BuildScreenController::LateUpdate()
{
    SwipeGesture();
    HintNudge();
}

void BuildScreenController::SwipeGesture()
{
    // A drag cancels the tracking, so letting go of a part is not taken for a swipe. A new press
    // is needed before one can count.
    if (IsDragging() || !InputRouter::get_IsInstantiated())
    {
        swipeTracking = false;
        return;
    }
    Ref<InputState> input = InputRouter::GetActiveInput();
    const Vector3 position(input->x, input->y, input->z);
    // Press and release are tested separately, so both may fall in one frame; the distance is then
    // 0 and no swipe is sent.
    if (input->down)
    {
        swipeTracking = true;
        swipeStart = position;
    }
    if (input->up)
    {
        const int32_t width = ZelvoEngine::Screen::get_width();
        // The distance is measured as a share of the screen width, which makes it independent of
        // resolution: 300 across a width of 1200 is 0.25. It is the straight-line distance, so
        // vertical moves count too. A width of 0 is ruled out before the division.
        if (swipeTracking && width > 0 && Vector3::Distance(swipeStart, position) / static_cast<float>(width) > kSwipeShare)
            TypedEventHub<UiEvent>::Send(UiEvent(kSwipeCode));
        swipeTracking = false;
    }
}

void BuildScreenController::HintNudge()
{
    // Until the store is ready this returns without setting the flag, so it is tried again on the
    // next frame.
    if (hintSent || !ProgressStore::Store)
        return;
    const int32_t shown =
        ProgressStore::GetInt(Text(GameplayDirector::kPromptCountKey), 0, ProgressStore::LocalStore, nullptr);
    // Enough prompts have been shown already; setting the flag also ends the reading of the store
    // in every frame.
    if (shown >= kHintNudgeLimit)
    {
        hintSent = true;
        return;
    }
    // The wait grows with the number of prompts shown before: with 0 it passes as soon as any time
    // has gone by since the last edit, with 2 it takes two full intervals. One nudge sets the flag
    // and ends the checks for this screen object.
    if (ZelvoEngine::Time::get_time() - lastEditTime > static_cast<float>(shown) * kHintNudgeSeconds)
    {
        TypedEventHub<TutorialHint>::Send(TutorialHint(kHintNudgeCode, true));
        hintSent = true;
    }
}
}  // namespace Game

#pragma once
// BuildScreenController: the contraption-building screen. It owns the part tray's entries (one per
// kind of part the level offers, with how many are allowed and how many are in use), the markers
// of the buildable cells, the part in the player's hand, the four shift arrows and the two side
// markers, and it makes every edit of the part grid: placing, replacing, stacking, removing,
// turning and shifting parts. Every change of an entry's count is announced (PartCountChanged).
//
// The gameplay director creates it, hands it the design (SetUp), switches it with the game state
// and forwards interface events to it; the screen acts only while the director is building. Its
// work is split by concern: BuildScreenController.cpp (set-up, entries and director operations),
// BuildScreenEdits.cpp (the grid edits) and BuildScreenPointer.cpp (turning the pointer into
// edits).
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Menus/CollectedPartEntry.h"
#include "Game/Menus/PartCountEntry.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Camera;
}

namespace Game
{
class Contraption;
class GameplayDirector;
class InputState;
class PartBase;
class PartTray;

class BuildScreenController : public BaseBehaviour
{
    MANAGED_CLASS(BuildScreenController, BaseBehaviour)
public:
    using EntryList = managed::List<managed::Ref<PartCountEntry>>;
    using TransformList = managed::List<managed::Ref<ZelvoEngine::Transform>>;

    // Names of the screen's objects: the interface object, its panel and the panel's children.
    static constexpr const char* kInterfaceName = "InterfacePanel";
    static constexpr const char* kPanelName = "Panel";
    static constexpr const char* kLeftMarkerName = "LeftMarker";
    static constexpr const char* kRightMarkerName = "RightMarker";
    static constexpr const char* kArrowGroupName = "ShiftArrows";
    static constexpr const char* kLeftArrowName = "Left";
    static constexpr const char* kRightArrowName = "Right";
    static constexpr const char* kUpArrowName = "Up";
    static constexpr const char* kDownArrowName = "Down";
    static constexpr const char* kTrayName = "PartTray";
    // The part grid made when the director has none.
    static constexpr const char* kPartGridName = "PartGrid";
    // Reported when a core part is placed on a wooden frame.
    static constexpr const char* kCoreOnFrameAchievement = "CoreOnFrame";
    static constexpr int32_t kMarkerRowStride = 1000;
    static constexpr float kMarkerScale = 0.3f;
    static constexpr float kHighlightedMarkerScale = 0.33f;
    // A swipe over this share of the screen's width while nothing is held pages the view.
    static constexpr float kSwipeShare = 0.4f;
    static constexpr float kHintNudgeSeconds = 7.5f;
    static constexpr int32_t kHintNudgeLimit = 3;
    static constexpr int32_t kHintNudgeCode = 26;
    static constexpr int32_t kSwipeCode = 6;

    managed::Ref<TransformList> alwaysListedParts;
    managed::Ref<ZelvoEngine::Transform> cellMarkerPrefab;
    int32_t trayColumns = 14;
    managed::Ref<ZelvoEngine::Transform> gridRoot;
    managed::Ref<managed::Dictionary<int32_t, managed::Ref<ZelvoEngine::Transform>>> cellMarkers;
    managed::Ref<EntryList> entries;
    managed::Ref<EntryList> bonusGrants;
    managed::Ref<Contraption> partGrid;
    int32_t draggedEntryIndex = -1;
    bool dragFromGrid = false;
    int32_t dragOriginX = 0;
    int32_t dragOriginY = 0;
    int32_t paintEntryIndex = -1;
    int32_t pickedRotation = 0;
    bool pickedFlipped = false;
    managed::Ref<ZelvoEngine::GameObject> leftMarker;
    managed::Ref<ZelvoEngine::GameObject> rightMarker;
    managed::Ref<ZelvoEngine::GameObject> arrowGroup;
    managed::Ref<ZelvoEngine::GameObject> leftArrow;
    managed::Ref<ZelvoEngine::GameObject> rightArrow;
    managed::Ref<ZelvoEngine::GameObject> upArrow;
    managed::Ref<ZelvoEngine::GameObject> downArrow;
    managed::Ref<TransformList> partPrefabs;
    managed::Ref<PartTray> partTray;
    managed::Ref<ZelvoEngine::GameObject> dragVisual;
    bool touchOffsetMode = true;
    ZelvoEngine::Vector3 dragOffset;
    ZelvoEngine::Vector3 extraDragOffset;
    managed::Ref<ZelvoEngine::Transform> highlightedMarker;
    bool pressingOnPart = false;
    ZelvoEngine::Vector3 pressPosition;
    ZelvoEngine::Vector3 secondaryPressPosition;
    int32_t editCount = 0;
    int32_t tapTurnCount = 0;
    float lastEditTime = 0;
    bool hintSent = false;
    bool swipeTracking = false;
    ZelvoEngine::Vector3 swipeStart;
    bool paintWhileHeld = false;
    bool dialogOpen = false;
    // Parts collected in a sandbox level: the stored bonus parts taken off the entries, which the
    // director flies into the tray and gives back.
    managed::Ref<managed::List<managed::Ref<CollectedPartEntry>>> collectedParts;
    // Running on the device rather than in the editor (the drag threshold depends on it).
    bool onDevice = true;

    void Construct();

    // ---- engine messages ----
    void Start();
    void Update();
    // The swipe and the hint nudge, after every Update of the frame.
    void LateUpdate();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void SwipeGesture();
    void HintNudge();

    // ---- the director's operations ----
    // Takes the design to edit and builds the entries at once (the director places its saved
    // design before the screen starts).
    void SetUp(managed::Ref<GameplayDirector> director, managed::Ref<Contraption> design);
    void SetDesign(managed::Ref<Contraption> design) { partGrid = std::move(design); }
    managed::Ref<Contraption> get_Design() const { return partGrid; }
    void SetUiActive(bool active, bool showGrid);
    void Show(bool showGrid, bool active) { SetUiActive(active, showGrid); }
    // Event 1: entries again from the allowances, with the stored bonus parts taken off as grants.
    void RebuildWithBonuses();
    void ResetForRetry() { RebuildWithBonuses(); }
    // Event 7: every player part back into the tray.
    void ClearAll();
    void ClearDesign() { ClearAll(); }
    // Events 34 to 37: boosts A to D of the part grid.
    void ApplyBoost1() { ApplyPowerUp(0); }
    void ApplyBoost2() { ApplyPowerUp(1); }
    void ApplyBoost3() { ApplyPowerUp(2); }
    void ApplyBoost4() { ApplyPowerUp(3); }
    void ApplyPowerUp(int32_t which);
    void RefreshPartGrid();
    void RefreshAllArrows();
    void UpdateMoveArrows() { RefreshAllArrows(); }
    managed::Ref<EntryList> get_Entries() const { return entries; }
    managed::Ref<EntryList> get_BonusGrants() const { return bonusGrants; }
    int32_t get_EditCount() const { return editCount; }
    managed::Ref<managed::List<managed::Ref<CollectedPartEntry>>> get_CollectedParts() const { return collectedParts; }
    // The tray item's object of the kind's entry; null when none.
    managed::Ref<ZelvoEngine::GameObject> FindTrayItemObject(int32_t kind);
    managed::Ref<ZelvoEngine::Transform> GetStockButton(managed::Ref<PartCountEntry> entry);
    void AddAllowance(int32_t kind, int32_t amount);
    void AddToStock(managed::Ref<PartCountEntry> entry, int32_t amount);
    ZelvoEngine::Vector3 CellToWorld(int32_t x, int32_t y);
    // A cell's point in the interface camera's world, through the main camera and the screen.
    ZelvoEngine::Vector3 CellToGuiPoint(int32_t x, int32_t y);
    ZelvoEngine::Vector3 OffsetToGuiPoint(ZelvoEngine::Vector3 offset);
    ZelvoEngine::Vector3 GridToInterface(float x, float y, float z) { return OffsetToGuiPoint(ZelvoEngine::Vector3(x, y, z)); }
    ZelvoEngine::Vector3 CellToInterface(int32_t x, int32_t y) { return CellToGuiPoint(x, y); }
    bool IsDragging() const { return draggedEntryIndex != -1; }
    bool IsDraggingPart() const { return IsDragging(); }
    int32_t get_SelectedIndex() const { return draggedEntryIndex; }
    int32_t GetTrayRowCount();
    void SetTrayRowCount(int32_t rows);
    int32_t GetPanelValue() { return GetTrayRowCount(); }
    void SetPanelValue(int32_t rows) { SetTrayRowCount(rows); }

    // ---- entries and the hand ----
    managed::Ref<PartCountEntry> FindPartEntry(int32_t kind);
    managed::Ref<PartCountEntry> FindStock(int32_t kind) { return FindPartEntry(kind); }
    int32_t IndexOfKind(managed::Ref<PartBase> part);
    // The player pressed a tray item: the entry's part comes into the hand, counted as used.
    void TakeEntry(managed::Ref<PartCountEntry> entry);
    // The entry of the same part becomes the paint entry.
    void SelectEntry(managed::Ref<PartCountEntry> entry);
    void ClearSelection() { HoldEntry(-1, false, 0, 0); }
    void HoldEntryAt(int32_t index) { HoldEntry(index, false, 0, 0); }
    // Puts the entry's part into the hand (-1 empties it; a part already held goes back first).
    void HoldEntry(int32_t index, bool fromGrid, int32_t x, int32_t y);
    bool get_DialogOpen() const { return dialogOpen; }
    void set_DialogOpen(bool value) { dialogOpen = value; }
    int32_t get_TapTurnCount() const { return tapTurnCount; }
    void MarkEdited();

    // ---- grid edits ----
    // A new part from the entry into the cell when the cell and the grid take it; counted and
    // announced.
    bool TryPlaceNew(int32_t x, int32_t y, managed::Ref<PartCountEntry> entry);
    // A clone of the definition's object into the cell; what its footprint covers is cleared and
    // what it replaces goes back to the tray.
    managed::Ref<PartBase> CreatePartAt(int32_t x, int32_t y, managed::Ref<PartBase> definition, bool byPlayer);
    // The prefab's part into the cell, as a saved or preset design places it (not counted).
    managed::Ref<PartBase> PlacePart(managed::Ref<ZelvoEngine::GameObject> prefab, int32_t x, int32_t y);
    // The cell's part (the stacked one first) back into the tray; false when nothing was removed.
    bool RemovePartAt(int32_t x, int32_t y);
    void Shift(int32_t dx, int32_t dy);
    void RefreshArrow(int32_t dx, int32_t dy);
    void RefreshArrowsAfterEdit(int32_t x, int32_t y);
    void PositionSideMarkers();
    // The cell whose part's footprint covers (x, y) among the five neighbours below and beside it.
    void SnapToPartOrigin(int32_t& x, int32_t& y);

    // ---- listeners ----
    void OnUiEvent(UiEvent event);
    // The game paused: a part in the hand goes back to the tray.
    void OnFlagEvent(PauseChanged event);

    // ---- pointer handling (BuildScreenPointer.cpp) ----
    void HandlePointer();
    void CancelDragOnSecondTouch();
    // The pointer handling of one pointer record (HandlePointer's, or a test's).
    void HandlePointerState(const managed::Ref<InputState>& input);

private:
    // Steps 3 to 6 of the start: the part prefabs, the entries, the part grid and the markers.
    void BuildEntries();
    // One entry per listed part prefab (with the stored bonus parts taken off into `grants`);
    // `rebuilding` counts the parts on the grid as used and advances the tray place only with the
    // bonus flag.
    void MakeEntries(EntryList& made, EntryList& grants, bool rebuilding, int32_t& granted);
    void TakeBonusParts(const managed::Ref<PartCountEntry>& entry, int32_t stored, EntryList& grants, bool rebuilding,
                        int32_t& granted, bool level);
    void BuildCellMarkers();
    void FindInterfaceObjects();
    void Announce(const managed::Ref<PartCountEntry>& entry);
    void ClearFootprint(int32_t x, int32_t y, const managed::Ref<PartBase>& part);
    void ReturnReplacedParts(const managed::Ref<PartBase>& part);
    void PlaceBeside(const managed::Ref<ZelvoEngine::GameObject>& object, ZelvoEngine::Vector3 gridOffset,
                     ZelvoEngine::Vector3 guiOffset);
    ZelvoEngine::Vector3 WorldToGui(ZelvoEngine::Vector3 world);
    // The camera that shows the grid: the main camera, else the world-tagged one.
    static managed::Ref<ZelvoEngine::Camera> WorldCamera();
    // The cell under a screen point, through the world camera.
    void CellUnder(ZelvoEngine::Vector3 screen, int32_t& x, int32_t& y);
    // The part in the cell, or the one stacked on it when it has one.
    managed::Ref<PartBase> TopPartAt(int32_t x, int32_t y);
    void PickUpFromGrid();
    void Paint(const managed::Ref<InputState>& input);
    void Drag(const managed::Ref<InputState>& input);
    void Erase(const managed::Ref<InputState>& input);
    void HighlightMarkerAt(int32_t x, int32_t y);
    float DragThreshold(bool mouse) const;
    // The pointer of the active input is the mouse's left button.
    static bool PointerIsMouse();
    // Destroys the inactive prefab clones of entries that were not kept.
    static void DiscardEntries(const EntryList& unused);
    // The tray shows with the grid, and not while the game is paused.
    void RefreshTray();

    bool m_EntriesBuilt = false;
    bool m_FlagListenerAdded = false;
    bool m_UiListenerAdded = false;
    // The part in the hand follows the mouse: the offsets that keep it clear of a finger do not apply.
    bool m_HeldByMouse = false;
    // Whether the director last asked for the tray (it shows with the grid).
    bool m_TrayWanted = true;
};
}  // namespace Game

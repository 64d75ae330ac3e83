// The building screen's edits of the part grid: placing, replacing, stacking, removing and
// shifting parts, the shift arrows and the side markers.
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/BuildScreenController.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
constexpr int32_t kCoreKind = 10;
constexpr int32_t kFrameKind = 5;
// Kinds whose rules name each other: wide parts that the parts around a new one give way to, and
// the two kinds a wide part of the second sort leaves in place.
constexpr int32_t kWideKindA = 32;
constexpr int32_t kWideKindB = 45;
constexpr int32_t kSuspensionKind = 28;
constexpr int32_t kRopeKind = 30;

// A null part counts as neither kind, so for an empty cell ClearFootprint goes on to RemovePartAt,
// which returns false there.
bool IsSuspensionOrRope(const Ref<PartBase>& part)
{
    return part && (part->kind == kSuspensionKind || part->kind == kRopeKind);
}

// Reads the part's transform at the moment of the call, so it belongs after CreatePartAt; the part
// must not be null.
void SendPlaced(const Ref<PartBase>& part)
{
    const Vector3 at = part->get_transform()->get_position();
    TypedEventHub<PartPlaced>::Send(PartPlaced(part->kind, at.x, at.y, at.z));
}

// The arrow's object stays active; only its renderer and collider are switched, so a disabled
// arrow is neither drawn nor hit. Either component may be absent.
void SetArrowEnabled(const Ref<GameObject>& arrow, bool enabled)
{
    if (!arrow)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = arrow->get_renderer())
        renderer->set_enabled(enabled);
    if (Ref<ZelvoEngine::Collider> collider = arrow->get_collider())
        collider->set_enabled(enabled);
}
}  // namespace

Ref<PartBase> BuildScreenController::TopPartAt(int32_t x, int32_t y)
{
    Ref<PartBase> part = partGrid ? partGrid->GetPartAt(x, y) : nullptr;
    return part && part->heldPart ? part->heldPart : part;
}

// Cells are one world unit apart and cell (0, 0) is centred on this object, so rounding gives the
// nearest cell. With the object at x = 2, a world x of 4.6 gives 2.6 and therefore column 3.
void BuildScreenController::CellUnder(Vector3 screen, int32_t& x, int32_t& y)
{
    const Vector3 world = SceneRefs::ScreenToWorldWithTaggedCamera(screen.x, screen.y) - get_transform()->get_position();
    x = ZelvoEngine::Mathf::RoundToInt(world.x);
    y = ZelvoEngine::Mathf::RoundToInt(world.y);
}

bool BuildScreenController::TryPlaceNew(int32_t x, int32_t y, Ref<PartCountEntry> entry)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Everything that can refuse the placement is tested before the count changes, so a false
    // return leaves the entry and the grid as they were.
    if (!entry || !partGrid || !director || !director->IsBuildCell(x, y) || !partGrid->CanPlaceAt(x, y, entry->definition))
        return false;
    // CreatePartAt may hand back a replaced part of the same kind. With 2 in use, placing over one
    // of them goes to 3 here and back to 2 in ReturnReplacedParts, with an announcement for each
    // step.
    entry->usedCount += 1;
    Announce(entry);
    Ref<PartBase> part = CreatePartAt(x, y, entry->definition, true);
    RefreshArrowsAfterEdit(x, y);
    director->PlayPartPlacedSound();
    SendPlaced(part);
    return true;
}

// The new part is not counted here: TryPlaceNew does that beforehand and PlacePart leaves it
// uncounted. Parts that have to make way are given back to their entries in both cases.
Ref<PartBase> BuildScreenController::CreatePartAt(int32_t x, int32_t y, Ref<PartBase> definition, bool)
{
    Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(definition->get_gameObject().Get()));
    // A clone takes over the active state of its source, so one made from an inactive definition
    // has to be switched on.
    clone->SetActive(true);
    Ref<PartBase> part = clone->GetComponent<PartBase>();
    // The cell must be looked at before PlacePart below changes what it holds.
    if (part->kind == kCoreKind && AchievementReporter::get_IsInstantiated())
        if (Ref<PartBase> occupant = partGrid->GetPartAt(x, y); occupant && occupant->kind == kFrameKind)
            AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(kCoreOnFrameAchievement), 100.0);
    ClearFootprint(x, y, part);
    part->OnCreatedForPlacement();
    Ref<PartBase> replaced = partGrid->PlacePart(x, y, part);
    ReturnReplacedParts(replaced);
    return part;
}

Ref<PartBase> BuildScreenController::PlacePart(Ref<GameObject> prefab, int32_t x, int32_t y)
{
    Ref<PartBase> definition = prefab ? prefab->GetComponent<PartBase>() : nullptr;
    if (!definition || !partGrid)
        return nullptr;
    return CreatePartAt(x, y, definition, false);
}

// Makes room in two passes: first the cells the new part covers, then wide parts close enough to
// be in its way. A footprint of x -1 to 1 and y 0 to 0 clears the offsets (-1, 0) and (1, 0).
void BuildScreenController::ClearFootprint(int32_t x, int32_t y, const Ref<PartBase>& part)
{
    for (int32_t i = part->footprintMinY; i <= part->footprintMaxY; ++i)
        for (int32_t j = part->footprintMinX; j <= part->footprintMaxX; ++j)
        {
            // The part's own cell is left to the grid's PlacePart, whose result CreatePartAt
            // passes to ReturnReplacedParts.
            if (i == 0 && j == 0)
                continue;
            const int32_t cx = Contraption::Step(x, j);
            const int32_t cy = Contraption::Step(y, i);
            if (part->kind == kWideKindB && IsSuspensionOrRope(partGrid->GetPartAt(cx, cy)))
                continue;
            RemovePartAt(cx, cy);
        }
    // A fixed part clears its footprint but does not push out wide neighbours.
    if (part->isFixed)
        return;
    // Covers the row below and the part's own row, own cell included. The kind alone decides;
    // whether the wide part really reaches the new cell is not tested.
    for (int32_t dy = -1; dy <= 0; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
        {
            const int32_t cx = Contraption::Step(x, dx);
            const int32_t cy = Contraption::Step(y, dy);
            Ref<PartBase> near = TopPartAt(cx, cy);
            if (!near || (near->kind != kWideKindA && near->kind != kWideKindB))
                continue;
            // Mirrors the exception in the first pass, so these kinds can stand together whichever
            // is placed first. A part of kind 28 leaves a neighbour of kind 45 in place but still
            // removes one of kind 32.
            if (near->kind == kWideKindB && IsSuspensionOrRope(part))
                continue;
            RemovePartAt(cx, cy);
        }
}

bool BuildScreenController::RemovePartAt(int32_t x, int32_t y)
{
    Ref<PartBase> occupant = partGrid ? partGrid->GetPartAt(x, y) : nullptr;
    // A fixed part with nothing on it stays. One that holds another part is let through, because
    // the held part can still be taken off.
    if (!occupant || (occupant->isFixed && !occupant->heldPart))
        return false;
    // The grid decides which part comes off, so everything below works on the returned part and
    // not on the occupant.
    Ref<PartBase> removed = partGrid->RemovePartAt(x, y);
    if (!removed)
        return false;
    if (Ref<PartCountEntry> entry = FindPartEntry(removed->kind); entry && !removed->isFixed)
    {
        entry->usedCount -= 1;
        Announce(entry);
    }
    ZelvoEngine::Object::Destroy(removed->get_gameObject().Get());
    RefreshArrowsAfterEdit(x, y);
    return true;
}

// Works through the held part by recursion before destroying the holder. A replaced frame with a
// part on it lowers two entries by one each and destroys both objects.
void BuildScreenController::ReturnReplacedParts(const Ref<PartBase>& part)
{
    if (!part)
        return;
    // The first entry of the kind only, as every other edit counts: entries of one kind are unique.
    // Parts the level placed were never counted.
    if (Ref<PartCountEntry> entry = FindPartEntry(part->kind); entry && !part->isFixed)
    {
        entry->usedCount -= 1;
        Announce(entry);
    }
    if (Ref<PartBase> stacked = part->heldPart)
        ReturnReplacedParts(stacked);
    ZelvoEngine::Object::Destroy(part->get_gameObject().Get());
}

// Tries the three cells below from left to right, then left and right; the first part that covers
// (x, y) wins. Without a match, x and y keep their values.
void BuildScreenController::SnapToPartOrigin(int32_t& x, int32_t& y)
{
    const int32_t cells[5][2] = {{Contraption::Step(x, -1), Contraption::Step(y, -1)},
                                 {x, Contraption::Step(y, -1)},
                                 {Contraption::Step(x, 1), Contraption::Step(y, -1)},
                                 {Contraption::Step(x, -1), y},
                                 {Contraption::Step(x, 1), y}};
    for (const auto& cell : cells)
        if (Ref<PartBase> part = TopPartAt(cell[0], cell[1]); part && part->CoversCell(cell[0], cell[1], x, y))
        {
            x = cell[0];
            y = cell[1];
            return;
        }
}

// ---- shifting and the arrows ----

void BuildScreenController::Shift(int32_t dx, int32_t dy)
{
    if (!partGrid)
        return;
    MarkEdited();
    partGrid->ShiftParts(dx, dy);
    // Both arrows of the axis are refreshed, since a move to the right can block the right arrow
    // and free the left one.
    if (dx != 0)
    {
        RefreshArrow(1, 0);
        RefreshArrow(-1, 0);
    }
    if (dy != 0)
    {
        RefreshArrow(0, 1);
        RefreshArrow(0, -1);
    }
}

void BuildScreenController::RefreshArrow(int32_t dx, int32_t dy)
{
    Ref<GameObject> arrow;
    if (dx == 1 && dy == 0)
        arrow = rightArrow;
    else if (dx == -1 && dy == 0)
        arrow = leftArrow;
    else if (dx == 0 && dy == -1)
        arrow = downArrow;
    else if (dy == 1)
        arrow = upArrow;
    else
        return;
    // Without a part grid the arrow is disabled.
    SetArrowEnabled(arrow, partGrid && partGrid->CanShiftParts(dx, dy));
}

void BuildScreenController::RefreshAllArrows()
{
    RefreshArrow(1, 0);
    RefreshArrow(-1, 0);
    RefreshArrow(0, 1);
    RefreshArrow(0, -1);
}

void BuildScreenController::RefreshArrowsAfterEdit(int32_t x, int32_t y)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // With no part or a single one left, every arrow is checked, wherever the edit was.
    if (!partGrid || !director || partGrid->get_PartList()->get_Count() < 2)
    {
        RefreshAllArrows();
        return;
    }
    // Otherwise only edits in an outer column or row matter. With columns -3 to 3 and 5 rows, an
    // edit at (3, 4) refreshes right and up, and one at (0, 2) refreshes nothing.
    if (x == director->get_GridMinX())
        RefreshArrow(-1, 0);
    if (x == director->get_GridMaxX())
        RefreshArrow(1, 0);
    if (y == 0)
        RefreshArrow(0, -1);
    if (y + 1 == director->get_GridRowCount())
        RefreshArrow(0, 1);
}

// ---- side markers ----

void BuildScreenController::PositionSideMarkers()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || (!leftMarker && !rightMarker))
        return;
    // Rows count from 0, so 5 rows have their middle at 2 and 4 rows at 1.5.
    const float middle = static_cast<float>(director->get_GridRowCount() - 1) * 0.5f;
    PlaceBeside(leftMarker, Vector3(static_cast<float>(director->get_GridMinX() - 1), middle, 0), Vector3(-1.2f, 0, 0));
    PlaceBeside(rightMarker, Vector3(static_cast<float>(director->get_GridMaxX() + 1), middle, 0), Vector3(1.2f, 0, 0));
}

// The grid offset is applied in the world before the conversion and the interface offset after it,
// so the latter keeps its size however the world camera shows the grid.
void BuildScreenController::PlaceBeside(const Ref<GameObject>& object, Vector3 gridOffset, Vector3 guiOffset)
{
    if (!object)
        return;
    Ref<ZelvoEngine::Transform> transform = object->get_transform();
    const Vector3 current = transform->get_position();
    Vector3 target = WorldToGui(get_transform()->get_position() + gridOffset) + guiOffset;
    // Keeps the object's own depth, which also leaves depth out of the distance test below.
    target.z = current.z;
    // The limit is a squared distance: moves of 0.001 units or less are not written.
    if ((target - current).get_sqrMagnitude() > 0.000001f)
        transform->set_position(target);
}
}  // namespace Game

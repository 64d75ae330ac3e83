// The building screen's pointer handling: a tap turns a part, a press that moves picks it up, the
// part in the hand follows the pointer and drops into a cell, the paint entry fills empty cells on
// a press and stacks onto parts on a release, the second button erases, and a second finger or an
// interrupted pointer cancels a drag.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

namespace
{
// The router's x, y and z are passed on unchanged. The callers use them as a screen position, and
// it takes a camera to turn them into a world point.
Vector3 PositionOf(const Ref<InputState>& input) { return Vector3(input->x, input->y, input->z); }

// The pointer's touch ended by the system (a lost window, an incoming call), not by the player.
bool WasCancelled(const Ref<InputState>& input)
{
    // The touch is matched by finger id, because its index in the touch list is no lasting
    // identity. A pointer that matches no current touch counts as not cancelled.
    const int32_t count = ZelvoEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const ZelvoEngine::Touch touch = ZelvoEngine::Input::GetTouch(i);
        if (touch.get_fingerId() == input->fingerId)
            return touch.get_phase() == ZelvoEngine::TouchPhase::Canceled;
    }
    return false;
}

bool OutsideScreen(Vector3 position)
{
    // The lower edges are inside and the upper ones outside: on a screen 1920 wide, x 0 and 1919
    // are inside and 1920 is not.
    return position.x < 0 || position.y < 0 || position.x >= static_cast<float>(ZelvoEngine::Screen::get_width()) ||
           position.y >= static_cast<float>(ZelvoEngine::Screen::get_height());
}

void PlayTurnSound()
{
    // A missing library, player or clip just leaves the turn silent; the turn itself has already
    // happened.
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_IsInstantiated() ? SoundPlayer::get_Instance() : nullptr;
    if (sounds && player && sounds->partTurned)
        player->PlayOneShot(sounds->partTurned);
}

void ScaleMarker(const Ref<ZelvoEngine::Transform>& marker, float scale)
{
    // Callers pass the highlighted marker without checking it, and it is null until a first one is
    // lit.
    if (marker)
        marker->set_localScale(Vector3(scale, scale, scale));
}
}  // namespace

void BuildScreenController::Update()
{
    // An open dialog freezes the whole step: the held part stops following, and presses and
    // releases are not looked at.
    if (dialogOpen)
        return;
    Ref<InputState> input = InputRouter::get_IsInstantiated() ? InputRouter::GetActiveInput() : nullptr;
    if (IsDragging())
    {
        // Each frame of a drag counts as editing, even when the pointer rests.
        lastEditTime = ZelvoEngine::Time::get_time();
        Ref<ZelvoEngine::Camera> gui = SceneRefs::GetTaggedCamera();
        if (dragVisual && gui && input)
        {
            Vector3 at = gui->ScreenToWorldPoint(PositionOf(input));
            // The held part is put one unit past the camera in z: a camera at z -10 draws it at
            // -9.
            at.z = gui->get_transform()->get_position().z + 1;
            // The extra offset applies only to a part held by touch and only moves the picture.
            // Drag works out the drop cell from dragOffset alone.
            dragVisual->get_transform()->set_position(at + dragOffset + (m_HeldByMouse ? Vector3::get_zero() : extraDragOffset));
        }
    }
    PositionSideMarkers();
    // This comes before HandlePointer, so that a drag with two fingers down is undone before a
    // release in the same frame could drop the part.
    if (ZelvoEngine::Input::get_touchCount() > 1)
        CancelDragOnSecondTouch();
    HandlePointer();
}

void BuildScreenController::CancelDragOnSecondTouch()
{
    if (!IsDragging() || draggedEntryIndex >= entries->get_Count())
        return;
    Ref<PartCountEntry> entry = entries->get_Item(draggedEntryIndex);
    // Only a part taken off the grid is built again at its old cell. One that came from the tray
    // has no cell to return to, so emptying the hand is enough.
    if (dragFromGrid && partGrid)
    {
        entry->usedCount += 1;
        Announce(entry);
        Ref<PartBase> part = CreatePartAt(dragOriginX, dragOriginY, entry->definition, true);
        // It goes back as it was.
        if (pickedFlipped)
            part->SetFlipped(true);
        else if (pickedRotation != part->rotation)
            part->SetRotation(pickedRotation);
        RefreshArrowsAfterEdit(dragOriginX, dragOriginY);
        const Vector3 at = part->get_transform()->get_position();
        TypedEventHub<PartPlaced>::Send(PartPlaced(part->kind, at.x, at.y, at.z));
    }
    HoldEntry(-1, false, 0, 0);
}

void BuildScreenController::HandlePointer()
{
    if (InputRouter::get_IsInstantiated())
        HandlePointerState(InputRouter::GetActiveInput());
}

float BuildScreenController::DragThreshold(bool mouse) const
{
    // The distance a press may drift and still be a tap, in the units of the pointer position. On
    // a device, a touch that moves 12 picks the part up at the usual 10 but is still a tap in
    // touch offset mode, where the limit is 20.
    if (!onDevice)
        return 1.0f;
    return touchOffsetMode && !mouse ? 20.0f : 10.0f;
}

bool BuildScreenController::PointerIsMouse()
{
    Ref<InputState> input = InputRouter::get_IsInstantiated() ? InputRouter::GetActiveInput() : nullptr;
    return input && input->mouse;
}

void BuildScreenController::HandlePointerState(const Ref<InputState>& input)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!input || !director || !partGrid || director->get_GameState() != GameState::Building)
        return;
    // Division rounded up, so a part-filled row counts: 7 entries in 3 columns give (7 + 2) / 3 =
    // 3 rows, and 6 give 8 / 3 = 2. trayColumns must not be 0.
    director->trayRowCount = (entries->get_Count() + trayColumns - 1) / trayColumns;
    const Vector3 position = PositionOf(input);

    // Only remembers the press. Whether it becomes a turn or a pick-up is decided below, by a
    // release or by enough movement.
    if (input->down && !input->hasHit && !IsDragging() && !pressingOnPart)
    {
        int32_t x = 0, y = 0;
        CellUnder(position, x, y);
        SnapToPartOrigin(x, y);
        if (Ref<PartBase> part = TopPartAt(x, y); part && !part->isFixed)
        {
            pressPosition = position;
            pressingOnPart = true;
        }
    }

    if (input->up)
    {
        // The cell comes from where the press began, not from where it ended, so a small drift
        // over a cell border still turns the pressed part.
        if (pressingOnPart && !IsDragging())
        {
            int32_t x = 0, y = 0;
            CellUnder(pressPosition, x, y);
            if (Ref<PartBase> part = TopPartAt(x, y); part && partGrid->TurnPart(part))
            {
                MarkEdited();
                tapTurnCount += 1;
                PlayTurnSound();
            }
        }
        // Cleared on every release and before the distance test below, so that the frame of a
        // release cannot start a pick-up.
        pressingOnPart = false;
    }

    if (pressingOnPart && !IsDragging() && Vector3::Distance(pressPosition, position) >= DragThreshold(input->mouse))
        PickUpFromGrid();

    // A part in the hand rules out painting, so one press cannot both drag and fill cells.
    if (!IsDragging() && paintEntryIndex != -1)
        Paint(input);

    if (IsDragging())
        Drag(input);

    // Recorded during a drag too, as Erase later compares the pointer with it to tell a sweep from
    // a button held still.
    if (input->rightDown)
        secondaryPressPosition = position;
    // Asked again because Drag may just have emptied the hand. If it did, erasing and the marker
    // reset run in this same frame.
    if (IsDragging())
        return;

    Erase(input);
    if (highlightedMarker)
    {
        ScaleMarker(highlightedMarker, kMarkerScale);
        highlightedMarker = nullptr;
    }
}

void BuildScreenController::PickUpFromGrid()
{
    int32_t x = 0, y = 0;
    CellUnder(pressPosition, x, y);
    Ref<PartBase> pressed = TopPartAt(x, y);
    // Parts of kinds 28 and 30 are taken from the pressed cell itself; for others the cell first
    // moves to the part's origin.
    if (!(pressed && (pressed->kind == 28 || pressed->kind == 30)))
        SnapToPartOrigin(x, y);
    // A part whose kind has no tray entry (or that the level placed) would have nowhere to go: the
    // press stays a press.
    Ref<PartBase> top = TopPartAt(x, y);
    // Decided before anything leaves the grid, so a refusal changes nothing there. Clearing the
    // flag keeps the same press from being tried again next frame.
    if (!top || top->isFixed || IndexOfKind(top) == -1)
    {
        pressingOnPart = false;
        return;
    }
    // The part is now off the grid, but its object lives until Destroy below. Its position, kind,
    // rotation and flip are read in between; the last two let a cancelled drag restore it.
    Ref<PartBase> part = partGrid->RemovePartAt(x, y);
    if (!part)
        return;
    const Vector3 at = part->get_transform()->get_position();
    TypedEventHub<PartPickedUp>::Send(PartPickedUp(part->kind, at.x, at.y, at.z));
    pickedRotation = part->rotation;
    pickedFlipped = part->flipped;
    const int32_t index = IndexOfKind(part);
    HoldEntry(index, true, x, y);
    paintEntryIndex = index;
    if (partTray)
        partTray->UpdateItemFor(entries->get_Item(index));
    ZelvoEngine::Object::Destroy(part->get_gameObject().Get());
    RefreshArrowsAfterEdit(x, y);
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->PlayPartRemovedSound();
}

void BuildScreenController::Paint(const Ref<InputState>& input)
{
    if (paintEntryIndex < 0 || paintEntryIndex >= entries->get_Count())
        return;
    Ref<PartCountEntry> entry = entries->get_Item(paintEntryIndex);
    int32_t x = 0, y = 0;
    CellUnder(PositionOf(input), x, y);
    Ref<PartBase> occupant = partGrid->GetPartAt(x, y);
    if (!occupant)
    {
        // With paintWhileHeld, a held pointer swept over the grid fills each empty cell it is seen
        // on while stock remains. TryPlaceNew stands last because it does the placing.
        if ((input->down || (input->held && paintWhileHeld)) && entry->get_Remaining() > 0 && TryPlaceNew(x, y, entry))
            MarkEdited();
        return;
    }
    // An occupied cell waits for the release, and both sides must agree: the occupant can hold a
    // part and the new one can be held.
    if (!input->up || !occupant->CanHoldPart() || !entry->definition->CanBeHeld())
        return;
    // The same kind is already inside, so nothing is placed and no stock is used.
    if (occupant->heldPart && occupant->heldPart->kind == entry->get_PartKind())
        return;
    if (entry->get_Remaining() > 0 && TryPlaceNew(x, y, entry))
        MarkEdited();
}

void BuildScreenController::Drag(const Ref<InputState>& input)
{
    Ref<PartCountEntry> entry = entries->get_Item(draggedEntryIndex);
    Ref<ZelvoEngine::Camera> gui = SceneRefs::GetTaggedCamera();
    Ref<ZelvoEngine::Camera> main = WorldCamera();
    const Vector3 position = PositionOf(input);
    Vector3 worldPoint = position;
    // The offset belongs to the interface camera's world. The point therefore goes into that
    // world, is shifted, returns to the screen and enters the main camera's world, which gives the
    // cell under the drawn part rather than under the finger. Without both cameras the raw pointer
    // position is used.
    if (gui && main)
        worldPoint = main->ScreenToWorldPoint(gui->WorldToScreenPoint(gui->ScreenToWorldPoint(position) + dragOffset));
    TypedEventHub<PartDragged>::Send(PartDragged(entry->get_PartKind(), worldPoint.x, worldPoint.y, worldPoint.z));
    const Vector3 local = worldPoint - get_transform()->get_position();
    // Cells are one unit wide and centred on whole numbers relative to this transform: a local x
    // of 2.7 is column 3, and 2.3 is column 2.
    const int32_t x = ZelvoEngine::Mathf::RoundToInt(local.x);
    const int32_t y = ZelvoEngine::Mathf::RoundToInt(local.y);
    if (touchOffsetMode)
        HighlightMarkerAt(x, y);
    if (!input->up)
        return;
    // The system took the pointer away, or it was let go outside the window: the drag is undone.
    if (WasCancelled(input) || OutsideScreen(position))
    {
        // The same undo as for a second finger. Returning here skips the edit mark and the drop
        // sounds.
        CancelDragOnSecondTouch();
        return;
    }
    // Marked before the cell is checked, since a grid part let go over an unusable cell does not
    // return to its old place, which changes the building too.
    MarkEdited();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director->IsBuildCell(x, y) && partGrid->CanPlaceAt(x, y, entry->definition))
    {
        entry->usedCount += 1;
        Announce(entry);
        Ref<PartBase> part = CreatePartAt(x, y, entry->definition, true);
        RefreshArrowsAfterEdit(x, y);
        director->PlayPartPlacedSound();
        const Vector3 at = part->get_transform()->get_position();
        TypedEventHub<PartPlaced>::Send(PartPlaced(part->kind, at.x, at.y, at.z));
    }
    else
        director->PlayDropCancelledSound();
    HoldEntry(-1, false, 0, 0);
}

void BuildScreenController::HighlightMarkerAt(int32_t x, int32_t y)
{
    Ref<ZelvoEngine::Transform> marker;
    // Row and column are packed into one key. Where no marker exists, the last one shrinks but
    // stays remembered until HandlePointerState clears it.
    if (cellMarkers->TryGetValue(y * kMarkerRowStride + x, marker) && marker)
    {
        ScaleMarker(highlightedMarker, kMarkerScale);
        highlightedMarker = marker;
        ScaleMarker(highlightedMarker, kHighlightedMarkerScale);
    }
    else
        ScaleMarker(highlightedMarker, kMarkerScale);
}

void BuildScreenController::Erase(const Ref<InputState>& input)
{
    const Vector3 position = PositionOf(input);
    // Erases on the press, then while the button is held away from the press position with the
    // main button up. Without the position test, a button held still would remove another part
    // from a stack every frame.
    if (!input->rightDown && !(input->rightHeld && position != secondaryPressPosition && !input->held))
        return;
    int32_t x = 0, y = 0;
    CellUnder(position, x, y);
    Ref<PartBase> top = TopPartAt(x, y);
    if (!top || top->isFixed)
        return;
    Ref<PartBase> removed = partGrid->RemovePartAt(x, y);
    if (!removed)
        return;
    // A kind without a tray entry is still erased; there is just no count to give back.
    if (Ref<PartCountEntry> entry = FindPartEntry(removed->kind))
    {
        entry->usedCount -= 1;
        Announce(entry);
    }
    MarkEdited();
    ZelvoEngine::Object::Destroy(removed->get_gameObject().Get());
    RefreshArrowsAfterEdit(x, y);
}
}  // namespace Game

// The build screen's edits of the contraption: placing, taking and removing parts (with one part
// held inside another), automatic orientation, turning, shifting the layout, and validity.
#include <algorithm>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/MagnetAttractor.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

namespace Game
{
using managed::Ref;

namespace
{
// Edits the grid and the parts list together as the player builds. PlacePartAt empties a cell
// through TakePartAt, then decides which part holds which and hands back what was displaced. A
// held part shares its holder's cell: the grid stores the holder, while the parts list contains
// both. Layout changes go through MarkLayoutChanged, which lets neighbours reorient and marks the
// cached answer of IsValid as stale. Automatic alignment can spread from neighbour to neighbour,
// so it keeps a record of the turns made in the current chain.
bool Alive(const Ref<PartBase>& part) { return static_cast<bool>(part); }
}  // namespace

// Returns the part the caller gets back, or null when nothing was displaced. With refresh false
// the orientation checks and MarkLayoutChanged are skipped, so the caller has to run them after
// its last placement.
Ref<PartBase> Contraption::PlacePartAt(int32_t x, int32_t y, Ref<PartBase> p, bool refresh)
{
    if (!p)
        return nullptr;
    // This takes the old part and the part it holds out of the list, so each branch below must add
    // back whatever stays in the contraption.
    Ref<PartBase> old = TakePartAt(x, y);
    p->get_transform()->set_parent(get_transform());
    p->contraption = Ref<Contraption>(this);
    SetCell(x, y, p);
    parts->Add(p);
    // A core placed while the magnet is on gets its component here, since SetCoreMagnet reaches
    // just the parts listed when it was called.
    if (p->kind == PartBase::kCoreKind && coreMagnetOn && !p->GetComponent<MagnetAttractor>())
        p->get_gameObject()->AddComponent<MagnetAttractor>();
    if (p->power > 0 && powerMultiplier > 1)
        AttachBoostEffect(p->get_gameObject());
    // RefreshCoreAttachment walks the parts list, so this has to come after p was added to it.
    if (p->kind == PartBase::kCoreKind && coreAttachmentOn)
        RefreshCoreAttachment();

    Ref<PartBase> result;
    // The new part encloses the old one. The old part stays in the contraption, so it is listed
    // again and null is returned.
    if (Alive(old) && old->CanBeHeld() && p->CanHoldPart())
    {
        p->SetHeldPart(old);
        parts->Add(old);
    }
    else if (p->CanBeHeld() && Alive(old) && old->CanHoldPart())
    {
        // The old part stays as the holder and p goes inside. What it held before is returned, and
        // that part's holder link is cleared so that it no longer points into the contraption.
        result = old->heldPart;
        if (result)
            result->holder = nullptr;
        old->SetHeldPart(p);
        parts->Add(old);
        // The cell was given to p above, but the grid stores the holder, so it is handed back to
        // the old part.
        SetCell(x, y, old);
        if (refresh)
        {
            old->CheckOrientation();
            MarkLayoutChanged(x, y);
        }
        return result;
    }
    else if (Alive(old) && Alive(old->heldPart) && p->CanHoldPart())
    {
        // One holder replaces another: the held part moves into p and the emptied old holder is
        // returned.
        Ref<PartBase> held = old->heldPart;
        p->SetHeldPart(held);
        old->heldPart = nullptr;
        parts->Add(held);
        result = old;
    }
    else
    {
        result = old;
    }
    if (refresh)
    {
        p->CheckOrientation();
        MarkLayoutChanged(x, y);
    }
    return result;
}

// Empties the whole cell. The held part leaves the list too but stays linked through heldPart, so
// the pair can be put back together. Neighbours are not told, which leaves MarkLayoutChanged to
// the caller.
Ref<PartBase> Contraption::TakePartAt(int32_t x, int32_t y)
{
    Ref<PartBase> r = GetPartAt(x, y);
    SetCell(x, y, nullptr);
    if (r)
    {
        parts->Remove(r);
        if (r->heldPart)
            parts->Remove(r->heldPart);
    }
    return r;
}

// Takes out one part per call, the held one first. A cell with a holder and a held part therefore
// needs two calls to become empty.
Ref<PartBase> Contraption::RemovePartAt(int32_t x, int32_t y)
{
    Ref<PartBase> r = GetPartAt(x, y);
    Ref<PartBase> keep;
    if (r && r->heldPart)
    {
        Ref<PartBase> held = r->heldPart;
        r->heldPart = nullptr;
        held->holder = nullptr;
        keep = r;
        r = held;
    }
    if (r)
    {
        SetCell(x, y, keep);
        parts->Remove(r);
    }
    MarkLayoutChanged(x, y);
    return r;
}

// Works on the parts list without touching the grid. A held part is unlinked but remains listed.
// The result is false for null or for a part that was not in the list.
bool Contraption::RemovePart(Ref<PartBase> part)
{
    if (!part)
        return false;
    if (Ref<PartBase> held = part->heldPart)
    {
        held->holder = nullptr;
        part->heldPart = nullptr;
    }
    return parts->Remove(part);
}

void Contraption::ClearPlayerParts()
{
    // Cells are gathered first because RemovePartAt shrinks the list being walked. A holder and
    // its held part contribute the same cell twice, which matches the two removals that cell
    // needs; if the holder is fixed, the cell appears once and just the held part goes.
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || part->isFixed)
            continue;
        ZelvoEngine::Object::Destroy(part->get_gameObject().Get());
        cells.emplace_back(part->gridX, part->gridY);
    }
    for (const auto& [x, y] : cells)
        RemovePartAt(x, y);
}

bool Contraption::CanPlaceAt(int32_t x, int32_t y, Ref<PartBase> p)
{
    Ref<PartBase> c = GetPartAt(x, y);
    // The innermost part decides. If it is fixed, p is accepted only when it can go inside that
    // part; otherwise the cell can be replaced.
    if (c && c->heldPart)
        c = c->heldPart;
    if (!c)
        return true;
    if (c->isFixed)
        return c->CanHoldPart() && p && p->CanBeHeld();
    return true;
}

// ---- neighbours ----

Ref<Contraption::PartList> Contraption::GetNeighbourParts(int32_t x, int32_t y)
{
    Ref<PartList> found = managed::New<PartList>();
    const int32_t cells[4][2] = {{Step(x, -1), y}, {Step(x, 1), y}, {x, Step(y, -1)}, {x, Step(y, 1)}};
    for (const auto& cell : cells)
        if (Ref<PartBase> part = GetPartAt(cell[0], cell[1]))
            found->Add(part);
    return found;
}

bool Contraption::IsSupportAt(int32_t x, int32_t y)
{
    Ref<PartBase> part = GetPartAt(x, y);
    return part && part->IsStructural();
}

// Directions run 0 for x + 1, 1 for y + 1, 2 for x - 1 and 3 for y - 1. A caller looking at its
// left neighbour passes 0, the side of that neighbour which faces back.
bool Contraption::AcceptsAt(int32_t x, int32_t y, int32_t d)
{
    Ref<PartBase> part = GetPartAt(x, y);
    return part && part->connectionType == 1 && (part->IsSideOpenA(d) || part->IsSideOpenB(d));
}

bool Contraption::IsPartAt(int32_t x, int32_t y, int32_t kind, int32_t rotation)
{
    Ref<PartBase> part = GetPartAt(x, y);
    return part && part->kind == kind && part->rotation == rotation;
}

// Here m is a side code: 1 to 4 mean direction m - 1, 5 means either end along x, 6 either end
// along y, and 0 sets no requirement. For example, 3 asks for a connection in direction 2.
bool Contraption::HasConnectableSide(Ref<PartBase> part, int32_t m)
{
    switch (m)
    {
    case 0: return true;
    case 6: return CanConnectToward(part, 1) || CanConnectToward(part, 3);
    case 5: return CanConnectToward(part, 2) || CanConnectToward(part, 0);
    case 1: case 2: case 3: case 4: return CanConnectToward(part, m - 1);
    default: return false;
    }
}

// ---- after a change ----

void Contraption::MarkLayoutChanged(int32_t x, int32_t y)
{
    validityDirty = true;
    const int32_t cells[4][2] = {{Step(x, -1), y}, {Step(x, 1), y}, {x, Step(y, 1)}, {x, Step(y, -1)}};
    for (const auto& cell : cells)
        if (Ref<PartBase> part = GetPartAt(cell[0], cell[1]))
            part->CheckOrientation();
    RebuildEdgeDecoration();
}

// Sends OnNeighbourChanged where MarkLayoutChanged calls CheckOrientation, and leaves the validity
// cache as it is.
void Contraption::RefreshNeighbours(int32_t x, int32_t y)
{
    const int32_t cells[4][2] = {{Step(x, -1), y}, {Step(x, 1), y}, {x, Step(y, 1)}, {x, Step(y, -1)}};
    for (const auto& cell : cells)
        if (Ref<PartBase> part = GetPartAt(cell[0], cell[1]))
            part->OnNeighbourChanged();
    RebuildEdgeDecoration();
}

void Contraption::CheckAllOrientations()
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            part->CheckOrientation();
}

// ---- orientation ----

void Contraption::AutoAlign(Ref<PartBase> p)
{
    if (!p)
        return;
    const bool outermost = m_AutoAlignTurns.empty();
    // The sentinel keeps the chain open while the outermost call runs.
    if (outermost)
        m_AutoAlignTurns.emplace_back(nullptr, -1);
    AutoAlignOnce(p);
    if (outermost)
        m_AutoAlignTurns.clear();
}

bool Contraption::AutoAlignOnce(const Ref<PartBase>& p)
{
    const int32_t x = p->gridX;
    const int32_t y = p->gridY;
    if (p->autoAlignMode == 2)
    {
        if (IsSupportAt(Step(x, 1), y))
            p->SetFlipped(false);
        else if (IsSupportAt(Step(x, -1), y))
            p->SetFlipped(true);
        return true;
    }
    if (p->autoAlignMode != 1)
        return false;
    // c is the direction plus one, so 0 can mean that no neighbour accepts. The order of the tests
    // gives priority to left, then right, then y + 1, then y - 1.
    int32_t c = 0;
    if (AcceptsAt(Step(x, -1), y, 0))
        c = 3;
    else if (AcceptsAt(Step(x, 1), y, 2))
        c = 1;
    else if (AcceptsAt(x, Step(y, 1), 3))
        c = 2;
    else if (AcceptsAt(x, Step(y, -1), 1))
        c = 4;
    const bool rope = static_cast<bool>(p->GetComponent<RopePart>());
    if (rope)
    {
        // For a rope, a matching part of kind 30 overrides the choice made above; without one that
        // choice stands.
        if (IsPartAt(Step(x, -1), y, 30, 0))
            c = 3;
        else if (IsPartAt(Step(x, 1), y, 30, 0))
            c = 1;
        else if (IsPartAt(x, Step(y, 1), 30, 3))
            c = 2;
        else if (IsPartAt(x, Step(y, -1), 30, 3))
            c = 4;
    }
    if (c == 0)
        return false;
    int32_t r = p->GetRotationToward(c);
    if (rope)
    {
        // Ropes use just rotations 0 and 3, so 1 becomes 3 and 2 becomes 0.
        if (r == 1)
            r = 3;
        else if (r == 2)
            r = 0;
    }
    // A turn that changes nothing, or that this chain already made, would only call back here again.
    const std::pair<const PartBase*, int32_t> turn(p.Get(), r);
    if (r == p->rotation ||
        std::find(m_AutoAlignTurns.begin(), m_AutoAlignTurns.end(), turn) != m_AutoAlignTurns.end())
        return false;
    // The turn is recorded before it is made, because the calls below may lead back here for the
    // same part.
    m_AutoAlignTurns.push_back(turn);
    p->SetRotation(r);
    p->CheckOrientation();
    RefreshNeighbours(x, y);
    return true;
}

// Returns whether the part ended up in a different position, not whether it moved on the way.
bool Contraption::TurnPart(Ref<PartBase> p)
{
    if (!p)
        return false;
    const int32_t x = p->gridX;
    const int32_t y = p->gridY;
    if (p->autoAlignMode == 1)
    {
        bool changed = true;
        if (p->sideMaskA != 0)
        {
            const bool rope = static_cast<bool>(p->GetComponent<RopePart>());
            int32_t i = 0;
            while (true)
            {
                p->RotateStep();
                // A rope stops at rotation 0 or 3 whatever its neighbours are; other parts go on
                // until side A can connect.
                const bool goOn = rope ? (p->rotation != 0 && p->rotation != 3)
                                       : !HasConnectableSide(p, p->GetRotatedSideA());
                // When nothing fits, the loop ends after the fifth step, with i at 4.
                if (!goOn || i + 1 > 4)
                    break;
                i += 1;
            }
            // i is one less than the steps taken, so 3 means four quarter steps, which bring the
            // part back to where it began.
            changed = i != 3;
        }
        else
        {
            p->RotateStep();
            p->CheckOrientation();
        }
        RefreshNeighbours(x, y);
        return changed;
    }
    if (p->autoAlignMode == 2)
    {
        int32_t i = 1;
        while (true)
        {
            p->SetFlipped(!p->flipped);
            if (p->sideMaskA == 0)
                break;
            const int32_t m = p->GetRotatedSideA();
            // If the first flip fits, i is 1. If the second fits, the part is back as it was and i
            // is 2, reported as no change. If neither fits, a third flip leaves it turned with i
            // at 3.
            if (i > 2 || CanConnectToward(p, m - 1))
                break;
            i += 1;
        }
        return i != 2;
    }
    return false;
}

// ---- shifting ----

bool Contraption::InBuildArea(int32_t x, int32_t y)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return false;
    // Both x limits are inclusive, while the row count is exclusive: with 5 rows, y runs from 0 to
    // 4.
    return x >= director->get_GridMinX() && x <= director->get_GridMaxX() && y >= 0 &&
           y < director->get_GridRowCount();
}

bool Contraption::CanShiftParts(int32_t dx, int32_t dy)
{
    if (parts->get_Count() == 0)
        return false;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && !InBuildArea(Step(part->gridX, dx), Step(part->gridY, dy)))
            return false;
    return true;
}

void Contraption::ShiftParts(int32_t dx, int32_t dy)
{
    // The grid is emptied first so that no part stays registered in the cell it left. Parts that
    // would land outside the build area get no cell, which CanShiftParts can tell beforehand.
    grid->Clear();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (part && InBuildArea(Step(part->gridX, dx), Step(part->gridY, dy)))
            SetCell(Step(part->gridX, dx), Step(part->gridY, dy), part);
    }
}

// ---- validity ----

bool Contraption::IsValid()
{
    if (!validityDirty)
        return validityCache;
    validityDirty = false;
    std::vector<PartBase*> linked;
    std::vector<Ref<PartBase>> structural;
    bool hasCore = false, has36 = false, has42 = false, allValid = true;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part)
            continue;
        hasCore = hasCore || part->kind == PartBase::kCoreKind;
        has36 = has36 || part->kind == 36;
        has42 = has42 || part->kind == 42;
        if (part->IsStructural())
        {
            structural.push_back(part);
            if (linked.empty())
                linked.push_back(part.Get());
        }
        // The loop does not stop at the first failure, because every part needs its own
        // placementValid flag.
        part->placementValid = part->IsPlacementValid();
        allValid = allValid && part->placementValid;
    }
    const auto isLinked = [&](const PartBase* part) { return std::find(linked.begin(), linked.end(), part) != linked.end(); };
    bool onePiece = true;
    bool grew = true;
    // Spreads from the first structural part until a pass adds nothing. With A, B and C in a row
    // but listed as A, C, B, the first pass links B, the second links C, and the third finds
    // nothing left and keeps onePiece true.
    while (grew)
    {
        grew = false;
        onePiece = true;
        for (const Ref<PartBase>& s : structural)
        {
            if (isLinked(s.Get()))
                continue;
            Ref<PartList> neighbours = GetNeighbourParts(s->gridX, s->gridY);
            bool touches = false;
            for (int32_t n = 0; n < neighbours->get_Count() && !touches; ++n)
                touches = isLinked(neighbours->get_Item(n).Get());
            if (touches)
            {
                linked.push_back(s.Get());
                grew = true;
            }
            else
            {
                onePiece = false;
            }
        }
    }
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    bool result;
    if (director && director->get_PartRuleFlag() && !onePiece)
    {
        for (const Ref<PartBase>& s : structural)
            s->placementValid = false;
        result = false;
    }
    else
    {
        // Kinds 36 and 42 are required only if the director reports the matching goal item;
        // without a director both conditions are waived.
        result = hasCore && allValid && (!director || !director->HasGoalItemA() || has36) &&
                 (!director || !director->HasGoalItemB() || has42);
    }
    validityCache = result;
    return result;
}
}  // namespace Game

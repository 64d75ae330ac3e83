/*
 * Keeps the decorative pieces on the edges of frame parts in step with the neighbouring grid
 * cells. Rebuild visits each frame, gives it a DirectionMask if it has none and passes its four
 * neighbours to UpdateSide, which decides between AddPiece and RemovePiece. The mask bits record
 * which pieces exist, so repeated rebuilds add no duplicates. RemoveAll undoes both pieces and
 * masks.
 */
#include "Game/Contraption/EdgeDecoration.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DirectionMask.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::EdgeDecoration, Game::kGameImage, "", "EdgeDecoration")
{
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(RemoveAll);
    MANAGED_METHOD(AnyPartHasMask);
    MANAGED_METHOD(IsFrameKind);
    MANAGED_METHOD(HasMask);
    MANAGED_METHOD(UpdateSide);
    MANAGED_METHOD(AddPiece);
    MANAGED_METHOD(RemovePiece);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<GameObject> PiecePrefab()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data ? data->edgePiecePrefab : nullptr;
}

// The edge of a part that a neighbour's turned direction code (1 right, 2 up, 3 left, 4 down) faces.
int32_t EdgeFacedBy(int32_t code)
{
    // The neighbour points towards the part, so the edge is the opposite one: a neighbour pointing
    // right (1) stands on the left and meets the left edge.
    switch (code)
    {
    case 1: return EdgeDecoration::kLeft;
    case 2: return EdgeDecoration::kDown;
    case 3: return EdgeDecoration::kRight;
    default: return EdgeDecoration::kUp;
    }
}

// AddPiece moves a piece along one axis only and leaves the other at 0. The strict comparisons
// therefore keep a left or right piece from counting as an upper or lower one.
bool OnSide(Vector3 local, int32_t side)
{
    switch (side)
    {
    case EdgeDecoration::kLeft: return local.x < 0;
    case EdgeDecoration::kRight: return local.x > 0;
    case EdgeDecoration::kUp: return local.y > 0;
    default: return local.y < 0;
    }
}

// Destroys at once the pieces among the children of `transform`, last to first, but those `spare` keeps.
template <class Spare>
void DestroyPieces(const Ref<Transform>& transform, const Ref<GameObject>& prefab, Spare spare)
{
    // Pieces are recognised by name prefix, so a copy whose name carries a suffix still matches.
    const Ref<managed::String> name = prefab->get_name();
    // Destruction takes effect at once and shifts the later children down, so counting upwards
    // would skip some.
    for (int32_t i = transform->get_childCount() - 1; i >= 0; --i)
    {
        Ref<Transform> child = transform->GetChild(i);
        if (managed::StartsWith(child->get_gameObject()->get_name(), name) && !spare(child))
            ZelvoEngine::Object::DestroyImmediate(child->get_gameObject().Get());
    }
}

template <class Each>
void ForEachLiveFrame(const Ref<Contraption>& contraption, Each each)
{
    if (!contraption)
        return;
    Ref<Contraption::PartList> parts = contraption->parts;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && EdgeDecoration::IsFrameKind(part->kind))
            each(part);
}
}  // namespace

bool EdgeDecoration::HasMask(Ref<ZelvoEngine::Component> part)
{
    return part && static_cast<bool>(part->GetComponent<DirectionMask>());
}

bool EdgeDecoration::AnyPartHasMask(Ref<Contraption> contraption)
{
    if (!contraption)
        return false;
    Ref<Contraption::PartList> parts = contraption->parts;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (HasMask(parts->get_Item(i)))
            return true;
    return false;
}

void EdgeDecoration::Rebuild(Ref<Contraption> contraption)
{
    ForEachLiveFrame(contraption, [&contraption](const Ref<PartBase>& part) {
        const int32_t x = part->gridX;
        const int32_t y = part->gridY;
        // UpdateSide does nothing for a part without a mask, so the mask has to be there first.
        if (!HasMask(part))
            part->get_gameObject()->AddComponent<DirectionMask>();
        UpdateSide(part, contraption->GetPartAt(Contraption::Step(x, -1), y), kLeft);
        UpdateSide(part, contraption->GetPartAt(Contraption::Step(x, 1), y), kRight);
        UpdateSide(part, contraption->GetPartAt(x, Contraption::Step(y, 1)), kUp);
        UpdateSide(part, contraption->GetPartAt(x, Contraption::Step(y, -1)), kDown);
    });
}

// Codes 1 to 4 connect on one edge, 5 on left and right, 6 on upper and lower. Code 0 connects on
// every edge, provided that the neighbour has a connection type; other codes connect nowhere.
bool EdgeDecoration::Connects(const Ref<PartBase>& neighbour, int32_t side)
{
    const int32_t code = neighbour->RotateSide(neighbour->sideMaskA);
    if (code >= 1 && code <= 4)
        return EdgeFacedBy(code) == side;
    if (code == 6)
        return side == kUp || side == kDown;
    if (code == 5)
        return side == kLeft || side == kRight;
    return code == 0 && neighbour->GetConnectionType() != 0;
}

void EdgeDecoration::UpdateSide(Ref<PartBase> part, Ref<PartBase> neighbour, int32_t side)
{
    Ref<DirectionMask> mask = part ? part->GetComponent<DirectionMask>() : nullptr;
    if (!mask)
        return;
    if (!neighbour)
    {
        RemovePiece(mask, side);
        return;
    }
    const bool keepsPiece = Connects(neighbour, side) || IsFrameKind(neighbour->kind);
    // The piece is already there, so it can only be kept or removed, never added a second time.
    if (mask->mask & side)
    {
        if (!keepsPiece)
            RemovePiece(mask, side);
        return;
    }
    // Take frames A and B side by side, A visited first. B has no mask yet, so A adds its right
    // piece through the last branch and holds bit 2. When B checks its left edge, OppositeMask(1)
    // = 2 is set in A, and B adds nothing.
    if (Ref<DirectionMask> other = neighbour->GetComponent<DirectionMask>())
    {
        // The neighbour already holds the piece of this shared edge.
        if (!(other->mask & DirectionMask::OppositeMask(side)))
            AddPiece(mask, side);
        return;
    }
    if (keepsPiece)
        AddPiece(mask, side);
    else
        RemovePiece(mask, side);
}

void EdgeDecoration::AddPiece(Ref<DirectionMask> mask, int32_t side)
{
    Ref<GameObject> prefab = PiecePrefab();
    if (!mask || !prefab)
        return;
    // The prefab is used unturned for left and right edges and given a quarter turn for upper and
    // lower ones.
    const bool vertical = side == kUp || side == kDown;
    const ZelvoEngine::Quaternion rotation = ZelvoEngine::Quaternion::AngleAxis(vertical ? 90.0f : 0.0f, Vector3::get_back());
    const float dx = side == kLeft ? -0.5f : side == kRight ? 0.5f : 0.0f;
    const float dy = side == kUp ? 0.5f : side == kDown ? -0.5f : 0.0f;
    Ref<Transform> owner = mask->get_transform();
    // Placed in world space, half a unit from the part's centre and slightly off its plane in z,
    // before it becomes a child.
    Ref<GameObject> piece = managed::As<GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), owner->get_position() + Vector3(dx, dy, -0.01f), rotation));
    if (!piece)
        return;
    piece->get_transform()->set_parent(owner);
    // Set only once the piece exists, so without a prefab or after a failed copy the edge stays
    // free for a later Rebuild.
    mask->mask |= side;
}

void EdgeDecoration::RemovePiece(Ref<DirectionMask> mask, int32_t side)
{
    // An edge without its bit needs no search, which makes the call harmless for edges that carry
    // nothing.
    if (!mask || !(mask->mask & side))
        return;
    if (Ref<GameObject> prefab = PiecePrefab())
        DestroyPieces(mask->get_transform(), prefab,
                      [side](const Ref<Transform>& piece) { return !OnSide(piece->get_localPosition(), side); });
    // Clears this edge alone: a mask of 5 (left and upper) without left becomes 4.
    mask->mask &= ~side;
}

void EdgeDecoration::RemoveAll(Ref<Contraption> contraption)
{
    Ref<GameObject> prefab = PiecePrefab();
    ForEachLiveFrame(contraption, [&prefab](const Ref<PartBase>& part) {
        Ref<DirectionMask> mask = part->GetComponent<DirectionMask>();
        if (!mask)
            return;
        if (prefab)
            DestroyPieces(part->get_transform(), prefab, [](const Ref<Transform>&) { return false; });
        // Destroyed at once, so AnyPartHasMask no longer finds it right after this call, and the
        // next Rebuild starts with a fresh mask.
        ZelvoEngine::Object::DestroyImmediate(mask.Get());
    });
}
}  // namespace Game

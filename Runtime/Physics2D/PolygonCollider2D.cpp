/*
 * Fills m_Poly, the paths of a polygon collider, from one of several sources: the stored data, a
 * pentagon in the constructor and Reset, or in ResetToContextDefaults the outline of the sprite
 * beside it and, failing that, a pentagon sized to the visual bounds. GetPaths hands m_Poly to the
 * base class, which cuts it into fixtures. One templated Transfer serves writing, reading and the
 * type tree, so the stored order is defined once.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace polygoncollider2d_detail
{
constexpr float kFullTurn = 6.2831855f;
constexpr int kDefaultSides = 5;
// What the outline tracer is asked for: alpha tolerance, hole detection, detail.
constexpr int kOutlineAlphaTolerance = 200;
constexpr bool kOutlineHoleDetection = true;
constexpr float kOutlineDetail = 0.25f;

// Shared by all polygon colliders and null until SetSpriteOfRenderer2D installs a query; while
// null, no outline is traced.
SpriteOfRenderer2D gSpriteOfRenderer = nullptr;

bool GenerateFromSpriteRenderer(GameObject* gameObject, Polygon2D& polygon)
{
    if (gameObject == nullptr || gSpriteOfRenderer == nullptr)
        return false;
    Component* renderer = gameObject->QueryComponentExactClass(kSpriteRendererClassID);
    Object* sprite = renderer != nullptr ? gSpriteOfRenderer(*renderer) : nullptr;
    if (sprite == nullptr)
        return false;
    return polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), kOutlineAlphaTolerance, kOutlineHoleDetection,
                                      kOutlineDetail);
}
}

using namespace polygoncollider2d_detail;

void SetSpriteOfRenderer2D(SpriteOfRenderer2D query)
{
    gSpriteOfRenderer = query;
}

PolygonCollider2D::PolygonCollider2D(MemoryLabel label) : PolygonColliderBase2D(label)
{
    CreatePrimitive(kDefaultSides, 1.0f, 1.0f, 0.0f, 0.0f);
}

void PolygonCollider2D::Reset()
{
    PolygonColliderBase2D::Reset();
    CreatePrimitive(kDefaultSides, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Replaces all paths by one. With 5 sides the angle grows by about 1.2566 a step, so at scale 1
// and no offset the points run (0, 1), (0.951, 0.309) and on clockwise. Zero or negative sides
// leave a single empty path.
void PolygonCollider2D::CreatePrimitive(int sides, float scaleX, float scaleY, float offsetX, float offsetY)
{
    std::vector<Vector2f> points;
    // The clamp keeps a negative count from turning into a huge size_t.
    points.reserve(static_cast<size_t>(std::max(sides, 0)));
    float angle = 0.0f;
    for (int i = 0; i < sides; ++i)
    {
        points.emplace_back(std::sin(angle) * scaleX + offsetX, std::cos(angle) * scaleY + offsetY);
        angle += kFullTurn / static_cast<float>(sides);
    }
    m_Poly.SetPathCount(1);
    m_Poly.SetPath(0, points.data(), static_cast<int>(points.size()));
}

// Goes from the closest fit to the loosest: traced outline, pentagon around the visual bounds,
// unit pentagon.
void PolygonCollider2D::ResetToContextDefaults()
{
    if (GenerateFromSpriteRenderer(GetGameObjectPtr(), m_Poly))
        return;
    LocalBounds2D bounds;
    if (GetLocalVisualBounds2D(GetGameObjectPtr(), bounds))
    {
        // The larger extent scales both axes, so extents of (0.5, 2) give a regular pentagon of
        // radius 2 and not a squashed one.
        float size = std::max(bounds.extents.x, bounds.extents.y);
        // Written as a negated test so that a NaN size falls back to 1 just as zero does.
        if (!(size > 0.0f))
            size = 1.0f;
        CreatePrimitive(kDefaultSides, size, size, bounds.center.x, bounds.center.y);
    }
    else
        CreatePrimitive(kDefaultSides, 1.0f, 1.0f, 0.0f, 0.0f);
}

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    // Only the type tree names the nested node; the binary forms hold the polygon's data with
    // nothing around it.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer("m_Poly", "Polygon2D", &m_Poly, kNoFieldFlags);
    m_Poly.Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

void PolygonCollider2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void PolygonCollider2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void PolygonCollider2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The paths are plain points without object references, so only the collider's own fields are
    // visited.
    Collider2D::Transfer(transfer);
}

void PolygonCollider2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "PolygonCollider2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace polygoncollider2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kPolygonColliderBase2DClassID);
    Object::RegisterClass(kPolygonCollider2DClassID, kPolygonColliderBase2DClassID, "PolygonCollider2D",
                          sizeof(PolygonCollider2D), ProduceObject<PolygonCollider2D>, false);
}
}

void RegisterPolygonCollider2DClass()
{
    RegisterClassCallbacks(kPolygonCollider2DClassID, polygoncollider2d_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}

/*
 * Moves the stored points into the body's frame, welds near neighbours and hands the remaining
 * segments to the shared collider code as fixtures. Welding works on a copy, so m_Points keeps
 * what was set or loaded. Create checks the whole chain before it makes anything: it yields either
 * all of its segments or none.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace edgecollider2d_detail
{
// Compared with squared lengths, which spares a square root per point.
constexpr float kWeldDistanceSquared = 5.0249997e-5f;

void SetDefaultPoints(std::vector<Vector2f>& points)
{
    points.assign({Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)});
}
}

using namespace edgecollider2d_detail;

EdgeCollider2D::EdgeCollider2D(MemoryLabel label) : Collider2D(label)
{
    SetDefaultPoints(m_Points);
}

void EdgeCollider2D::Reset()
{
    Collider2D::Reset();
    SetDefaultPoints(m_Points);
}

void EdgeCollider2D::ResetToContextDefaults()
{
    LocalBounds2D bounds;
    if (!GetLocalVisualBounds2D(GetGameObjectPtr(), bounds))
        return;
    // A visual with almost no width would put both ends in one place, so the default segment is
    // used instead.
    if (bounds.extents.x < 5.0249997e-5f)
    {
        SetDefaultPoints(m_Points);
        return;
    }
    // The edge runs level through the middle of the visual: centre (2, 1) with a half width of 3
    // gives (-1, 1) to (5, 1).
    const Vector2f ends[2] = {Vector2f(bounds.center.x - bounds.extents.x, bounds.center.y),
                              Vector2f(bounds.center.x + bounds.extents.x, bounds.center.y)};
    SetPoints(ends, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (count < 2)
        return false;
    // The source must not lie inside m_Points itself, since assign does not allow a range from its
    // own vector.
    m_Points.assign(points, points + count);
    Recreate(true, nullptr);
    return true;
}

std::vector<Vector2f> EdgeCollider2D::TransformPoints(const std::vector<Vector2f>& points, const Matrix4x4f& matrix)
{
    std::vector<Vector2f> kept;
    kept.reserve(points.size());
    for (const Vector2f& local : points)
    {
        const Vector2f point = TransformPoint(matrix, local);
        // Distance is measured from the last kept point, so small steps add up: of x = 0, 0.004
        // and 0.008 the second is dropped and the third kept. A NaN distance fails the comparison
        // and drops the point.
        if (kept.empty() || SqrMagnitude(point - kept.back()) > kWeldDistanceSquared)
            kept.push_back(point);
    }
    return kept;
}

void EdgeCollider2D::Create(const Rigidbody2D* excluded)
{
    if (!IsGameObjectActive() || m_Points.size() < 2)
        return;
    Matrix4x4f matrix;
    b2Body* body = CalculateShapeMatrix(excluded, matrix);
    if (body == nullptr)
        return;
    const std::vector<Vector2f> kept = TransformPoints(m_Points, matrix);
    // Welding can leave a single point, for example when the matrix shrinks the chain to almost
    // nothing.
    if (kept.size() < 2)
        return;
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (!IsShapePointInRange2D(kept[i]))
            return;
        // Written as a negated comparison so that a NaN distance also rejects the chain.
        if (i > 0 && !(SqrMagnitude(kept[i] - kept[i - 1]) >= kWeldDistanceSquared))
            return;
    }

    // One two-sided edge per segment: the packaged Box2D's chains collide on one side only.
    const float skin = GetShapeSkinRadius2D();
    // Sized once, because the shape list below holds pointers into this vector and growth would
    // leave them dangling. Four points make three edges.
    std::vector<b2EdgeShape> edges(kept.size() - 1);
    std::vector<const b2Shape*> shapes;
    shapes.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
    {
        edges[i].SetTwoSided(b2Vec2(kept[i].x, kept[i].y), b2Vec2(kept[i + 1].x, kept[i + 1].y));
        edges[i].m_radius = skin;
        shapes.push_back(&edges[i]);
    }
    b2FixtureDef definition;
    // The edges die with this function; Box2D clones a shape into the fixture it makes from it.
    CreateFixtures(definition, *body, &shapes);
}

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    TransferVector2Array(transfer, m_Points, "m_Points");
}

void EdgeCollider2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void EdgeCollider2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void EdgeCollider2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Points hold no object references, so only the base fields are visited.
    Collider2D::Transfer(transfer);
}

void EdgeCollider2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "EdgeCollider2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace edgecollider2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kCollider2DClassID);
    Object::RegisterClass(kEdgeCollider2DClassID, kCollider2DClassID, "EdgeCollider2D", sizeof(EdgeCollider2D),
                          ProduceObject<EdgeCollider2D>, false);
}
}

void RegisterEdgeCollider2DClass()
{
    RegisterClassCallbacks(kEdgeCollider2DClassID, edgecollider2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}

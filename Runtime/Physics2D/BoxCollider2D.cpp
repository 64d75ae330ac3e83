/*
 * Builds a box's four corners in the carrying body's frame and hands them to Box2D as one polygon
 * fixture. Sizes set or loaded go through ClampFields first. A set on an active object then
 * reaches Create by way of FieldsChanged and Recreate, which has already destroyed the old
 * fixture. Create may therefore give up at several points, leaving the collider without a fixture
 * until the next rebuild.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DTransfer.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace boxcollider2d_detail
{
constexpr float kMinimumSize = 0.0001f;
}

using namespace boxcollider2d_detail;

BoxCollider2D::BoxCollider2D(MemoryLabel label) : CenteredCollider2D(label), m_Size(1, 1)
{
}

void BoxCollider2D::Reset()
{
    CenteredCollider2D::Reset();
    m_Size = Vector2f(1, 1);
}

void BoxCollider2D::ClampFields()
{
    CenteredCollider2D::ClampFields();
    // The finite test comes first, as fmax would turn NaN into the minimum instead of the default
    // size of 1. After it, zero and negative sizes rise to the minimum: (-3, 2) becomes (0.0001,
    // 2).
    if (!IsFiniteVector2(m_Size))
        m_Size = Vector2f(1, 1);
    m_Size.x = std::fmax(m_Size.x, kMinimumSize);
    m_Size.y = std::fmax(m_Size.y, kMinimumSize);
}

void BoxCollider2D::ResetToContextDefaults()
{
    LocalBounds2D bounds;
    // Bounds hold half sizes, so extents (1.5, 0.5) give size (3, 1). The call also moves
    // m_Center, and bounds is read only when it returns true.
    m_Size = CenterOnVisualBounds(bounds) ? Vector2f(2.0f * bounds.extents.x, 2.0f * bounds.extents.y) : Vector2f(1, 1);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    m_Size = size;
    FieldsChanged();
}

void BoxCollider2D::Create(const Rigidbody2D* excluded)
{
    Matrix4x4f matrix;
    b2Body* body = FindShapeBody(excluded, matrix);
    if (body == nullptr)
        return;
    // Corners run counter-clockwise in local space from the lower left. Size (2, 1) around (1, 0)
    // spans x 0 to 2 and y -0.5 to 0.5 before the matrix is applied.
    const Vector2f half = m_Size * 0.5f;
    const Vector2f corners[4] = {
        TransformPoint(matrix, Vector2f(m_Center.x - half.x, m_Center.y - half.y)),
        TransformPoint(matrix, Vector2f(m_Center.x + half.x, m_Center.y - half.y)),
        TransformPoint(matrix, Vector2f(m_Center.x + half.x, m_Center.y + half.y)),
        TransformPoint(matrix, Vector2f(m_Center.x - half.x, m_Center.y + half.y)),
    };
    for (const Vector2f& corner : corners)
        if (!IsShapePointInRange2D(corner))
            return;
    // Scale or tilt in the matrix can flatten the box even though m_Size is positive, so the
    // transformed corners are checked, not the fields.
    if (!IsValidPolygon2D(corners, 4))
        return;
    b2PolygonShape shape;
    SetPolygonShape2D(shape, corners, 4);
    CreateFixture(shape, *body);
}

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    // Names Collider2D because the centred base has no Transfer of its own; m_Center is
    // transferred here, after m_Size, and this order is the stored layout.
    Collider2D::Transfer(transfer);
    TransferVector2(transfer, m_Size, "m_Size");
    TransferVector2(transfer, m_Center, "m_Center");
}

void BoxCollider2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void BoxCollider2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    ClampFields();
}

void BoxCollider2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "BoxCollider2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace boxcollider2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kCollider2DClassID);
    // The registered parent is Collider2D, as the intermediate C++ base has no class ID.
    Object::RegisterClass(kBoxCollider2DClassID, kCollider2DClassID, "BoxCollider2D", sizeof(BoxCollider2D),
                          ProduceObject<BoxCollider2D>, false);
}
}

void RegisterBoxCollider2DClass()
{
    RegisterClassCallbacks(kBoxCollider2DClassID, boxcollider2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}

/*
 * Places one circle fixture on the carrying body, with the centre taken through the full matrix
 * and the radius scaled separately, since a circle cannot become an ellipse. The same radius
 * limits apply to the stored field and again to the scaled result. Setting the radius goes through
 * FieldsChanged, which clamps and then rebuilds an active collider.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace circlecollider2d_detail
{
constexpr float kMinimumRadius = 0.0001f;
constexpr float kMaximumRadius = 1000000.0f;

float ClampRadius(float radius)
{
    return ClampStoredValue(radius, kMinimumRadius, kMaximumRadius, 0.5f);
}
}

using namespace circlecollider2d_detail;

void CircleCollider2D::Reset()
{
    CenteredCollider2D::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::ClampFields()
{
    // The base call repairs the centre; without it this override would leave m_Center unchecked on
    // load and on every set.
    CenteredCollider2D::ClampFields();
    m_Radius = ClampRadius(m_Radius);
}

void CircleCollider2D::ResetToContextDefaults()
{
    LocalBounds2D bounds;
    // Extents are half sizes, so the larger one serves directly as the radius: extents (2, 1) give
    // 2. The circle spans the longer side but need not reach the corners of the bounds.
    m_Radius = CenterOnVisualBounds(bounds) ? ClampRadius(std::max(bounds.extents.x, bounds.extents.y)) : 0.5f;
}

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = radius;
    FieldsChanged();
}

void CircleCollider2D::Create(const Rigidbody2D* excluded)
{
    Matrix4x4f matrix;
    b2Body* body = FindShapeBody(excluded, matrix);
    if (body == nullptr)
        return;
    const Vector2f center = TransformPoint(matrix, m_Center);
    // A centre out of range leaves the collider with no fixture; a later rebuild tries again.
    if (!IsShapePointInRange2D(center))
        return;
    const Vector3f scale = static_cast<Transform*>(GetGameObject().QueryTransform())->GetWorldScaleLossy();
    // Absolute values keep a mirrored transform from giving a negative radius: 0.5 under scale
    // (-3, 2) becomes 1.5. A scale of zero in both axes yields the minimum radius. The clamp is
    // repeated because a radius within limits can leave them once scaled.
    const float radius = ClampRadius(std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinimumRadius));

    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    CreateFixture(shape, *body);
}

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    // Radius precedes centre in the stored layout, so reordering these calls would misread
    // existing data.
    Collider2D::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    TransferVector2(transfer, m_Center, "m_Center");
}

void CircleCollider2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void CircleCollider2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Loaded values may lie outside the limits, so they are clamped before anything builds a shape
    // from them.
    ClampFields();
}

void CircleCollider2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "CircleCollider2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace circlecollider2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kCollider2DClassID);
    // Unlike the abstract parent, this class passes a producer, so instances can be created from
    // its class ID.
    Object::RegisterClass(kCircleCollider2DClassID, kCollider2DClassID, "CircleCollider2D", sizeof(CircleCollider2D),
                          ProduceObject<CircleCollider2D>, false);
}
}

void RegisterCircleCollider2DClass()
{
    RegisterClassCallbacks(kCircleCollider2DClassID, circlecollider2d_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}

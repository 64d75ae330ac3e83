/*
 * Carries a changed centre or size from setter to rebuilt fixture, with the virtual ClampFields
 * bringing in each subclass's own limits.
 */
#include "Runtime/Physics2D/CenteredCollider2D.h"

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Physics2D/Physics2DMath.h"

void CenteredCollider2D::Reset()
{
    Collider2D::Reset();
    m_Center = Vector2f(0, 0);
}

void CenteredCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    ClampFields();
}

void CenteredCollider2D::SetCenter(const Vector2f& center)
{
    m_Center = center;
    FieldsChanged();
}

void CenteredCollider2D::ClampFields()
{
    if (!IsFiniteVector2(m_Center))
        m_Center = Vector2f(0, 0);
}

void CenteredCollider2D::FieldsChanged()
{
    ClampFields();
    // On an inactive object the field is just stored. Otherwise the rebuild passes false, so old
    // contacts are not suspended for the new fixture.
    if (IsGameObjectActive())
        Recreate(false, nullptr);
}

bool CenteredCollider2D::CenterOnVisualBounds(LocalBounds2D& bounds)
{
    const bool found = GetLocalVisualBounds2D(GetGameObjectPtr(), bounds);
    // m_Center is overwritten in both cases; callers should read bounds only on true.
    m_Center = found ? Vector2f(bounds.center.x, bounds.center.y) : Vector2f(0, 0);
    return found;
}

b2Body* CenteredCollider2D::FindShapeBody(const Rigidbody2D* excluded, Matrix4x4f& matrix) const
{
    return IsGameObjectActive() ? CalculateShapeMatrix(excluded, matrix) : nullptr;
}

void CenteredCollider2D::CreateFixture(const b2Shape& shape, b2Body& body)
{
    b2FixtureDef definition;
    // The shape may be a caller's local, because Box2D clones it when the fixture is made.
    definition.shape = &shape;
    CreateFixtures(definition, body, nullptr);
}

#pragma once
// CenteredCollider2D: what the box and circle colliders share, a shape
// around "m_Center" in the game object's local space whose stored fields are
// kept in range on load and on every set, the collider rebuilt after a set,
// and made as one fixture. Each subclass keeps its own fields' transfer; the
// remapping of references is Collider2D's, as the shapes hold none.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Physics2D/Collider2D.h"

struct LocalBounds2D;

class CenteredCollider2D : public Collider2D
{
public:
    explicit CenteredCollider2D(MemoryLabel label) : Collider2D(label) {}

    void Reset() override;
    void CheckConsistency() override;

    const Vector2f& GetCenter() const { return m_Center; }
    // Stored as CheckConsistency keeps it; the collider is rebuilt as after a load.
    void SetCenter(const Vector2f& center);

protected:
    // A centre that is not finite goes to the origin; subclasses bring their size into range too.
    virtual void ClampFields();
    // After a setter stored its field: clamps, and rebuilds an active collider.
    void FieldsChanged();
    // Centres on the game object's visual bounds (given back), or on the origin without them.
    bool CenterOnVisualBounds(LocalBounds2D& bounds);
    // The body to carry the shape and the matrix into its frame (CalculateShapeMatrix); null on an
    // inactive game object or without a body.
    b2Body* FindShapeBody(const Rigidbody2D* excluded, Matrix4x4f& matrix) const;
    // The shape as the collider's one fixture on body.
    void CreateFixture(const b2Shape& shape, b2Body& body);

    Vector2f m_Center;
};

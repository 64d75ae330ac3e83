#pragma once
// CenteredCollider2D: what the box and circle colliders share, a shape
// around "m_Center" in the game object's local space whose stored fields are
// kept in range on load and on every set, the collider rebuilt after a set.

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

    Vector2f m_Center;
};

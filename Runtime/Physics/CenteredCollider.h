#pragma once
// CenteredCollider: what the box, sphere and capsule colliders share, a
// shape around "m_Center" in the transform's local space, turned with the
// transform. Each subclass keeps its own fields' transfer and its own size.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class CenteredCollider : public Collider
{
public:
    explicit CenteredCollider(MemoryLabel label) : Collider(label) {}

    bool GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const override;
    // A parent change may move the shape to another body; then it follows the transform.
    void TransformChanged(int changeMask) override;

    // Refused unless finite; a live shape moves there.
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

protected:
    // After a read: a stored centre that is not finite goes to the origin, with a warning.
    void ResetStoredCenterIfNotFinite();
    // The centre, in the transform's rotation.
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

    Vector3f m_Center;
};

#include "Runtime/Physics/CenteredCollider.h"

#include "Runtime/Objects/Transform.h"

bool CenteredCollider::GetRelativeToParentPose(const Transform&, const Transform& body, physics3d::Mat34& pose) const
{
    return ShapePoseRelativeTo(body, pose);
}

void CenteredCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    FollowTransform(changeMask, true);
}

void CenteredCollider::SetCenter(const Vector3f& center)
{
    if (!CheckFinite(center, "center"))
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kColliderGeometryChanged | kPositionChanged | kRotationChanged);
}

void CenteredCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    position = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

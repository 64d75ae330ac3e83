#include "Runtime/Physics/CenteredCollider.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"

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

void CenteredCollider::ResetStoredCenterIfNotFinite()
{
    if (IsFiniteVector(m_Center))
        return;
    WarningStringObject(FormatString("%s: the stored center is infinity or nan; (0, 0, 0) is used.", GetClassName()),
                        GetInstanceID());
    m_Center = Vector3f(0, 0, 0);
}

void CenteredCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    position = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

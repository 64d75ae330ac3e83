// Transform after loading: repair of the stored values and hierarchy links, then the announcement.

#include "Runtime/Core/Log.h"
#include "Runtime/Math/MathUtility.h"
#include "Runtime/Objects/Transform.h"

namespace transform_loading_detail
{
void ZeroIfNonFinite(float& value)
{
    if (IsNonFiniteBits(value))
        value = 0.0f;
}
}

void Transform::CheckConsistency()
{
    using transform_loading_detail::ZeroIfNonFinite;
    Component::CheckConsistency();

    for (int i = 0; i < 4; ++i)
        ZeroIfNonFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        ZeroIfNonFinite(m_LocalPosition[i]);
        ZeroIfNonFinite(m_LocalScale[i]);
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    Transform* father = GetParent();
    if (father != nullptr && father->FindChildSlot(this) == father->GetChildCount())
        father->m_Children.push_back(LazyPtr<Transform>(this));

    CheckChildrenConsistency();
}

void Transform::CheckChildrenConsistency()
{
    size_t i = 0;
    while (i < m_Children.size())
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            m_Children.erase(m_Children.begin() + long(i));
            LogAtLine(kLogModeError, "CheckConsistency: Transform child can't be loaded", 1821, GetInstanceID());
            continue;
        }
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + long(i));
            LogAtLine(kLogModeError, "CheckConsistency: Transform child has another parent", 1845, child->GetInstanceID());
            continue;
        }
        bool removedDuplicate = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + long(j));
                removedDuplicate = true;
            }
            else
            {
                ++j;
            }
        }
        if (removedDuplicate)
            LogAtLine(kLogModeError, "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent", 1864, child->GetInstanceID());
        ++i;
    }
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    InvalidateCachedMatrices();
    if ((int(mode) & 1) == 0)
    {
        MarkScaleKindDirty();
        SendTransformChanged(kLoadedOrRebuilt | kScaleChanged | kRotationChanged | kPositionChanged);
    }
}

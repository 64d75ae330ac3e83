#include "Runtime/Animator/Stridon/Human.h"

namespace stridon
{
const float kHumanBoneDefaultMass[kHumanBoneCount] = {12, 10, 10, 4, 4, 0.8f, 0.8f, 2.5f, 24, 1, 4, 0.5f,
                                                      0.5f, 2, 2, 1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0, 0, 0};

Human::Human()
{
    m_HumanBoneIndex.fill(-1);
    m_ColliderIndex.fill(-1);
    float total = 0;
    for (float mass : kHumanBoneDefaultMass)
        total += mass;
    for (int i = 0; i < kHumanBoneCount; ++i)
        m_HumanBoneMass[static_cast<size_t>(i)] = kHumanBoneDefaultMass[i] / total;
}

bool Human::IsHumanoid() const
{
    const Skeleton* skeleton = m_Skeleton.Get();
    return skeleton != nullptr && skeleton->m_NodeCount > 0;
}
}  // namespace stridon

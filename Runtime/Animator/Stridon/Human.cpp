/*
 * Holds the default bone masses, fills a new human through InitHuman and tells whether a human has
 * skeleton nodes.
 */
#include "Runtime/Animator/Stridon/Human.h"

#include "Runtime/Animator/Stridon/HandPoseOperations.h"

namespace stridon
{
// The last three, eyes and jaw, weigh nothing.
const float kHumanBoneDefaultMass[kHumanBoneCount] = {12, 10, 10, 4, 4, 0.8f, 0.8f, 2.5f, 24, 1, 4, 0.5f,
                                                      0.5f, 2, 2, 1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0, 0, 0};

Human::Human()
{
    InitHuman(*this);
}

bool Human::IsHumanoid() const
{
    const Skeleton* skeleton = m_Skeleton.Get();
    return skeleton != nullptr && skeleton->m_NodeCount > 0;
}
}  // namespace stridon

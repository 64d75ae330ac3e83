#pragma once
// A humanoid pose: the root, the look-at target, four limb goals, two hands and the 52 muscle
// values. Generic avatars carry none at run time; muscle clips store their delta pose in it.

#include <array>

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0;
    float m_WeightR = 0;
};

struct HandPose
{
    xform m_GrabX;
    std::array<float, 20> m_DoFArray{};
    float m_Override = 0;
    float m_CloseOpen = 0;
    float m_InOut = 0;
    float m_Grab = 0;
};

struct HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    std::array<HumanGoal, 4> m_GoalArray{};
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    std::array<float, 52> m_DoFArray{};
};
}  // namespace stridon

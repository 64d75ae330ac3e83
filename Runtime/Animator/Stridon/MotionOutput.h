#pragma once
// The root motion of one clip, layer or avatar for one frame: the frame's delta (m_DX), the
// motion and its start and stop, the previous root and feet, the target, and the gravity weight.

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0;
};

// Eight identity transforms, gravity weight 0.
inline void InitMotionOutput(MotionOutput& motion) { motion = MotionOutput(); }
}  // namespace stridon

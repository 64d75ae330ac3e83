#include "Runtime/Animator/Stridon/AvatarPasses.h"

#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"

namespace stridon
{
void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput&, const AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace&)
{
    if (!avatar.HasMotion() || output.m_MotionOutput == nullptr)
        return;
    xform delta = output.m_MotionOutput->m_DX;
    if (avatar.IsHuman())
        delta.t = delta.t * avatar.m_Human->m_Scale;
    xform& root = memory.m_AvatarX;
    root.t = root.t + QuatRotate(root.q, root.s * delta.t);
    root.q = QuatNormalize(QuatMul(root.q, delta.q));
    root.s = root.s * delta.s;
}
}  // namespace stridon

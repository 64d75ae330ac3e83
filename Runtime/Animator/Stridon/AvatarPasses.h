#pragma once
// What turns the controller evaluation's output into the avatar's world placement and bone
// transforms: the root motion integrated into the avatar's transform at the end of the
// evaluation job; for humanoids the human pose retargeted with its feet goals (Prepare), the IK
// solved and the human skeleton written (Solve, Write); and the generic values read into a
// skeleton pose and back. Each runs inside one animator's job and writes only its blocks.

#include <cstdint>

namespace stridon
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct EvaluationWorkspace;
struct SkeletonPose;
struct ValueArray;

// m_AvatarX advanced by the output's m_DX (its translation times the human's scale); nothing for
// a generic avatar without a root-motion bone.
void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace& workspace);
}  // namespace stridon

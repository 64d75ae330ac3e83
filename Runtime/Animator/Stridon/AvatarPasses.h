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
struct HumanPose;
struct SkeletonPose;
struct ValueArray;

// m_AvatarX advanced by the output's m_DX (its translation times the human's scale); nothing for
// a generic avatar without a root-motion bone.
void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace& workspace);

// A humanoid whose hips are mapped: the human passes retarget and write only such a one.
bool HasHumanSkeleton(const AvatarConstant& avatar);

// Humanoids only (nothing without a controller): the body and full poses retargeted onto the
// human skeleton's workspace poses, the full pose's root and goals moved to world space, and,
// with IK on feet, the feet goals set (stabilised against last frame's feet, then spaced).
void PrepareHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
// Whether any look-at or goal weight of the pose is above 0.
bool HumanPoseNeedsIK(const HumanPose& pose);
// The look-at and goals solved when any weight asks for it; the feet kept for the next frame's
// stabilisation and every weight cleared.
void SolveHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                  AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
// The twist spread and the human skeleton written into the output skeleton pose (local), placed
// below the avatar node of the human root; unmapped human nodes are not written.
void WriteHumanSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

// Per skeleton node, the (position, rotation, scale) value indices; -1 is none.
struct SkeletonValueBindings
{
    const int32_t* m_Triples = nullptr;
    uint32_t m_NodeCount = 0;
};

// Nodes from `firstNode` on take their animated values, the default pose where a node has none;
// a node whose `skip` entry is not -1 is left alone (skip may be null).
void ValuesToSkeletonPose(uint32_t nodeCount, const SkeletonPose* defaultPose, const ValueArray& values,
                          const SkeletonValueBindings& bindings, SkeletonPose& pose, const int32_t* skip,
                          uint32_t firstNode);
// Each bound node's transform into its values.
void SkeletonPoseToValues(const SkeletonPose& pose, const SkeletonValueBindings& bindings, ValueArray& values);
}  // namespace stridon

#pragma once
// The blocks an animator evaluates its avatar through, built when it binds: the input it fills
// every frame, the memory that lasts (AnimatorMemory.h), a workspace of scratch poses, and the
// output that holds the frame's values, skeleton pose, motion and human poses. Which pieces
// exist depends on the kind of avatar: humanoid, generic with a root-motion bone, or generic.

#include <cstdint>

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
namespace memory
{
class Allocator;
}
struct AvatarConstant;
struct AvatarMemory;
struct ControllerWorkspace;
struct GotoStateInfo;
struct HumanPose;
struct MotionOutput;
struct SkeletonPose;
struct ValueArray;

struct AvatarInput
{
    GotoStateInfo* m_GotoStateInfos = nullptr;  // one per layer once a controller is bound
    float m_DeltaTime = 0;  // seconds, already times the animator's speed
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1;
    float m_FeetPivotWeight = 1;
    bool m_StabilizeFeet = false;
    bool m_LayersAffectBody = false;
};

struct AvatarWorkspace
{
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;  // humanoid: three poses of the human skeleton
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;  // root-motion bone: two of its skeleton
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    SkeletonPose* m_ZeroDoFPoseWs = nullptr;  // humanoid: the human skeleton at zero DoF (MakeZeroDoFPose)
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;  // the next avatar transform
    float m_LeftFootSpeedT = 0;
    float m_LeftFootSpeedQ = 0;
    float m_RightFootSpeedT = 0;
    float m_RightFootSpeedQ = 0;
    bool m_IKOnFeet = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValuesOutput = nullptr;  // once a controller is bound
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;  // the body pose
    HumanPose* m_HumanPoseOutput = nullptr;      // the full pose
};

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
// Returns any single block of the runtime; null is ignored.
void FreeBlock(void* block, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
// Frees the goto records too.
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator);
// Frees the dynamic values too.
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

MotionOutput* CreateMotionOutput(memory::Allocator& allocator);
HumanPose* CreateHumanPose(memory::Allocator& allocator);
}  // namespace stridon

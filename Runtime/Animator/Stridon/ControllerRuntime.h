#pragma once
// The blocks an animator evaluates its controller through, built when it binds: the memory of
// every state machine and layer, and a workspace sized for the largest case (N blend slots,
// N being the clip set's leaf count; one clip info per layer and slot), so that an evaluation
// never allocates.

#include <cstdint>

namespace stridon
{
namespace memory
{
class Allocator;
}
struct AvatarConstant;
struct ControllerClipSet;
struct ControllerConstant;
struct ControllerMemory;
struct HumanPose;
struct MotionOutput;
struct StateMachineOutput;
struct StateMachineWorkspace;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;

// The blend slots a layer's clips are evaluated into; layers use them one after the other.
struct LayerBlendBuffers
{
    ValueArray** m_Values = nullptr;
    MotionOutput** m_Motions = nullptr;   // humanoid and generic with a root-motion bone
    HumanPose** m_HumanPoses = nullptr;   // humanoid
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

// One layer's blended result before it is mixed with the layers before it.
struct LayerOutput
{
    ValueArray* m_Values = nullptr;
    MotionOutput* m_Motion = nullptr;
    HumanPose* m_HumanPose = nullptr;
};

// One clip evaluated this frame, for clip events and clip queries.
struct AnimatorClipInfo
{
    int32_t m_ClipID = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0;
    float m_PreviousTime = 0;
    float m_Time = 0;
    bool m_Reverse = false;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    uint32_t m_MotionSetCount = 0;
    LayerBlendBuffers* m_Slots = nullptr;
    LayerOutput m_LayerOutput;
    int32_t m_ClipInfoCount = 0;
    uint32_t m_ClipInfoCapacity = 0;
    AnimatorClipInfo* m_ClipInfos = nullptr;
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    ValueArrayMask* m_WrittenMask = nullptr;    // written by the clip being evaluated
    ValueArrayMask* m_LayerMask = nullptr;      // written by the layer being evaluated
    ValueArrayMask* m_UnwrittenMask = nullptr;  // written by no layer yet
    bool* m_TriggerResetFlags = nullptr;        // one per bool value of the parameters
    uint32_t m_TriggerResetCount = 0;
    bool m_IKFlag = false;
    bool m_WriteFlag = false;
};

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ControllerClipSet& clips, const ValueArrayConstant& dynamicValues,
                                         memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const ControllerClipSet& clips, const ValueArrayConstant& dynamicValues,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
// N slots, each with a value array of the layout, and by kind a motion and a human pose.
LayerBlendBuffers* CreateLayerBlendBuffers(uint32_t count, bool hasMotion, bool humanoid,
                                           const ValueArrayConstant& dynamicValues, memory::Allocator& allocator);
void DestroyLayerBlendBuffers(LayerBlendBuffers* buffers, memory::Allocator& allocator);
}  // namespace stridon

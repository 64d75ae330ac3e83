#pragma once
// What an animator remembers from one evaluation to the next, as one tree of offset-linked
// blocks rooted in its AvatarMemory: the avatar's root transform and feet pivot, and the
// controller's memory with every state machine's state, the blend each layer continues from
// after an interrupted transition, the layer weights and the parameter values.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct HumanPose;
struct MotionOutput;
struct StateMachineMemory;
struct ValueArray;
struct ValueArrayMask;

// The blend an interrupted transition of a layer continues from.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;   // null for a generic avatar without root motion
    OffsetPtr<HumanPose> m_HumanPoseBlending;   // null unless humanoid
    float m_BlendFactor = 0;
};

// "m_InteruptedTransitionsBlendingStateArray" and "m_LayerWeights" share "m_LayerCount".
struct ControllerMemory
{
    BlobArray<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;

    StateMachineMemory& StateMachineAt(uint32_t i) const { return *m_StateMachineMemory[i]; }
    BlendingState& BlendingStateAt(uint32_t layer) const { return m_InteruptedTransitionsBlendingStateArray.Get()[layer]; }
    float LayerWeight(uint32_t layer) const { return m_LayerWeights.Get()[layer]; }
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};
}  // namespace stridon

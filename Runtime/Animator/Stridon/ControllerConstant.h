#pragma once
// The compiled controller: its layers, the state machines they play, states with their
// transitions, conditions and blend trees, and the descriptions and defaults of its parameters.
// One relocatable blob of offset-linked records, read in place.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlendTreeConstant.h"
#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"

namespace stridon
{
namespace memory
{
class Allocator;
}
struct ValueArray;
struct ValueArrayConstant;

inline constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0;
};

struct SkeletonMask
{
    BlobArray<SkeletonMaskElement> m_Data;
};

// 64 bits of humanoid mask: bit 0 the root, 1-52 the muscles, 53-56 the goals, 57-58 the hands.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

enum LayerBlendingMode : int32_t
{
    kLayerOverride = 0,
    kLayerAdditive = 1,
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = kLayerOverride;
    float m_DefaultWeight = 0;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

enum ConditionMode : uint32_t
{
    kConditionNone = 0,
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = kConditionIf;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0;
    float m_ExitTime = 0;
};

struct TransitionConstant
{
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;
};

struct LeafInfoConstant
{
    BlobArray<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

// "m_BlendTreeConstantIndexArray" and "m_LeafInfoArray" share one count: one entry per motion set.
struct StateConstant
{
    BlobArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1;
    float m_CycleOffset = 0;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    // The blend tree of a motion set, or null.
    const BlendTreeConstant* GetBlendTree(uint32_t motionSet) const;
};

struct StateMachineConstant
{
    BlobArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    BlobArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

struct ControllerConstant
{
    BlobArray<OffsetPtr<LayerConstant>> m_LayerArray;
    BlobArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// A layer with the defaults of a new element: override, IK pass on, not synced.
LayerConstant* CreateLayerConstant(memory::Allocator& allocator, size_t alignment);
}  // namespace stridon

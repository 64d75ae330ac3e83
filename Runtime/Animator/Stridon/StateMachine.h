#pragma once
// State-machine evaluation: once per frame a state machine takes the frame's delta time and the
// parameter values, starts a transition when one's conditions hold (any-state transitions
// first), advances the normalized times of the current state and, during a transition, of the
// next one, and lists for both the weighted clip leaves their blend trees select, one list per
// motion set. Everything it writes was made when the animator bound; nothing allocates here.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"

namespace stridon
{
namespace memory
{
class Allocator;
}
struct BlendTreeInput;
struct BlendTreeOutput;
struct BlendTreeWorkspace;
struct ControllerClipSet;
struct StateConstant;
struct StateMachineConstant;
struct TransitionConstant;
struct ValueArray;
struct ValueArrayConstant;

// Transition IDs: own transitions by index, any-state ones from 20000, a goto request 30000.
inline constexpr uint32_t kAnyStateTransitionBase = 20000;
inline constexpr uint32_t kGotoTransition = 30000;

// What a state machine remembers between frames.
struct StateMachineMemory
{
    // Count: "m_MotionSetCount".
    BlobArray<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0;
    float m_NextStatePreviousTime = 0;
    float m_CurrentStateDuration = 0;
    float m_NextStateDuration = 0;
    float m_ExitStateDuration = 0;
    float m_TransitionTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

// A request to jump or cross-fade to a state (ID 0: the exit-time overshoot of a transition
// that just started, for its next state).
struct GotoStateInfo
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionTime = 0;
    float m_TimeOffset = 0;
};

struct StateMachineInput
{
    float m_DeltaTime = 0;
    const ValueArray* m_Values = nullptr;
    // Per motion set: 1 for the set the owning layer plays, a synced layer's weight, else 0.
    const float* m_MotionSetWeights = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

// The weighted clips of one motion set of one state.
struct MotionLeafList
{
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput
{
    MotionLeafList* m_Leaves = nullptr;  // one per motion set
    float m_NormalizedTime = 0;
    float m_PreviousNormalizedTime = 0;
    float m_Duration = 0;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0;  // the weight of the next state
    StateOutput m_Current;
    StateOutput m_Next;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeInput** m_BlendTreeInputs = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
    // Set by the caller before each evaluation.
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    // One flag per bool value: the triggers that a completed transition consumed.
    bool* m_TriggerResetMask = nullptr;
    uint32_t m_TriggerResetCount = 0;
};

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// The first state whose path ID or name ID is `id`, or -1.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
// The constant of a transition ID of a state; null for a goto and for IDs past the arrays.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                uint32_t id);

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ControllerClipSet* clips);
}  // namespace stridon

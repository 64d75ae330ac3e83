/*
 * Plays one animation state machine: each evaluation advances the current state, starts or
 * continues a transition, and blends towards the next state. The memory carries state indices,
 * times and transition progress from call to call, the workspace holds scratch data for the blend
 * trees plus the marks for used triggers, and the output is refilled each time with clip leaves
 * for both sides. State times are normalized, so 1 is one pass through the state's duration. The
 * current state must be evaluated before transitions are tested, because exit times look at the
 * step it has just made.
 */
#include "Runtime/Animator/Stridon/StateMachine.h"

#include <cmath>
#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/BlendTree.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
namespace
{
// The blend tree workspaces are shared by all states, one for each motion set, so they must fit
// the largest tree found in any of them.
uint32_t LargestTree(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (const OffsetPtr<StateConstant>& state : constant.m_StateConstantArray)
        for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
        {
            const uint32_t nodes = GetBlendTreeNodeCount(*tree);
            largest = nodes > largest ? nodes : largest;
        }
    return largest;
}

MotionLeafList* CreateLeafLists(uint32_t sets, uint32_t capacity, memory::Allocator& allocator)
{
    MotionLeafList* lists = NewBlockArray<MotionLeafList>(allocator, sets, 8);
    if (lists == nullptr || capacity == 0)
        return lists;
    for (uint32_t i = 0; i < sets; ++i)
    {
        MotionLeafList& list = lists[i];
        list.m_ClipIndex = NewBlockArray<int32_t>(allocator, capacity, 4);
        list.m_Weight = NewBlockArray<float>(allocator, capacity, 4);
        list.m_Reverse = NewBlockArray<bool>(allocator, capacity, 1);
        list.m_Mirror = NewBlockArray<bool>(allocator, capacity, 1);
        list.m_CycleOffset = NewBlockArray<float>(allocator, capacity, 4);
        // CollectStateLeaves writes all five arrays while the count is below m_Capacity, so the
        // capacity is set only when every one of them was allocated.
        if (list.m_ClipIndex != nullptr && list.m_Weight != nullptr && list.m_Reverse != nullptr &&
            list.m_Mirror != nullptr && list.m_CycleOffset != nullptr)
            list.m_Capacity = capacity;
    }
    return lists;
}

// sets must be the count the lists were created with. The inner arrays go first, as their
// addresses live in the lists; a null list is accepted.
void DestroyLeafLists(MotionLeafList* lists, uint32_t sets, memory::Allocator& allocator)
{
    if (lists == nullptr)
        return;
    for (uint32_t i = 0; i < sets; ++i)
    {
        allocator.Deallocate(lists[i].m_CycleOffset);
        allocator.Deallocate(lists[i].m_Mirror);
        allocator.Deallocate(lists[i].m_Reverse);
        allocator.Deallocate(lists[i].m_Weight);
        allocator.Deallocate(lists[i].m_ClipIndex);
    }
    allocator.Deallocate(lists);
}

// fmod keeps the sign, so a time of 2.25 gives 0.25 and a time of -0.25 stays -0.25.
float Fraction(float value) { return std::fmod(value, 1.0f); }

// The parameter a condition tests, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* values, uint32_t id)
{
    const int32_t index = FindValueIndex(values, id);
    return index < 0 ? nullptr : &values->m_ValueArray[static_cast<uint32_t>(index)];
}

// The state times a transition's conditions are tested against.
struct ConditionTimes
{
    float previous;
    float current;
};

// Tells whether the step from the previous to the current time passed the exit time, and by how
// much. The start of the step is excluded and its end included, so two consecutive steps do not
// both catch the same crossing.
bool ExitTimeHolds(float exitTime, const ConditionTimes& times, float& overshoot)
{
    const float p = times.previous, c = times.current;
    // Above 1 the exit time counts whole passes and is compared with the unwrapped time: 2.5 is
    // caught by a step from 2.4 to 2.6 with an overshoot of 0.1.
    if (exitTime > 1)
    {
        if (p < exitTime && exitTime <= c)
        {
            overshoot = c - exitTime;
            return true;
        }
        return false;
    }
    // Up to 1 the exit time recurs on every loop, so just the fractions are compared.
    const float pf = Fraction(p), cf = Fraction(c);
    float a = pf, b = cf;
    // The step wrapped round, so it is laid out once before and once after the loop point. From
    // 0.9 to 1.2 the fractions are 0.9 and 0.2, giving a = -0.1 and b = 1.2: exit time 0.1 is
    // caught by the first test with overshoot 0.1, exit time 0.95 by the second with 0.25. Exit
    // time 1 can be met only through b.
    if (pf > cf)
    {
        a = pf - 1;
        b = cf + 1;
    }
    if (a < exitTime && exitTime <= cf)
    {
        overshoot = cf - exitTime;
        return true;
    }
    if (pf < exitTime && exitTime <= b)
    {
        overshoot = b - exitTime;
        return true;
    }
    return false;
}

// A parameter read through its index: outside the array it reads, the condition is false.
bool ReadBool(const ValueArray& values, const ValueConstant& parameter, bool& value)
{
    if (parameter.m_Index >= values.m_BoolValues.size())
        return false;
    value = values.m_BoolValues[parameter.m_Index];
    return true;
}

// asInt picks the array to read. Integers come back as float to be compared with the float
// threshold, so above 2^24 neighbouring values may become equal.
bool ReadNumber(const ValueArray& values, const ValueConstant& parameter, bool asInt, float& value)
{
    if (asInt)
    {
        if (parameter.m_Index >= values.m_IntValues.size())
            return false;
        value = static_cast<float>(values.m_IntValues[parameter.m_Index]);
        return true;
    }
    if (parameter.m_Index >= values.m_FloatValues.size())
        return false;
    value = values.m_FloatValues[parameter.m_Index];
    return true;
}

bool ConditionHolds(const ConditionConstant& condition, const ConditionTimes& times, const ValueArray& values,
                    const ValueArrayConstant* constant, float& overshoot)
{
    const uint32_t mode = condition.m_ConditionMode;
    // An exit time needs no parameter, so it is handled before the lookup. It is also the one mode
    // that writes the overshoot.
    if (mode == kConditionExitTime)
        return ExitTimeHolds(condition.m_ExitTime, times, overshoot);
    if (mode == kConditionNone || mode > kConditionNotEqual)
        return false;
    const ValueConstant* parameter = FindParameter(constant, condition.m_EventID);
    if (parameter == nullptr)
        return false;
    float v = 0;
    bool flag = false;
    switch (mode)
    {
        // Both modes read the bool array whatever the parameter's type; a trigger is therefore
        // tested there too, by its index.
        case kConditionIf: return ReadBool(values, *parameter, flag) && flag;
        case kConditionIfNot: return ReadBool(values, *parameter, flag) && !flag;
        case kConditionGreater:
        case kConditionLess:
            // The parameter's type decides between the int and the float array; any other type
            // makes the condition false.
            if (parameter->m_Type != kIntValueType && parameter->m_Type != kFloatValueType)
                return false;
            if (!ReadNumber(values, *parameter, parameter->m_Type == kIntValueType, v))
                return false;
            return mode == kConditionGreater ? v > condition.m_EventThreshold : v < condition.m_EventThreshold;
        // Equality is tested on the int array, whatever the type. An index outside it makes both
        // this mode and kConditionNotEqual false, so they are not strict opposites.
        case kConditionEquals: return ReadNumber(values, *parameter, true, v) && v == condition.m_EventThreshold;
        case kConditionNotEqual: return ReadNumber(values, *parameter, true, v) && v != condition.m_EventThreshold;
        default: return false;
    }
}

// All conditions in order; the overshoot of an exit time that held stays recorded even when a
// later condition fails.
bool ConditionsHold(const TransitionConstant& transition, const ConditionTimes& times, const ValueArray& values,
                    const ValueArrayConstant* constant, float& overshoot)
{
    overshoot = 0;
    // Without this check the loop would succeed on an empty list and the transition would start at
    // once.
    if (transition.m_ConditionConstantArray.empty())
        return false;
    for (const OffsetPtr<ConditionConstant>& condition : transition.m_ConditionConstantArray)
        if (!ConditionHolds(*condition, times, values, constant, overshoot))
            return false;
    return true;
}

const StateConstant& StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return *constant.m_StateConstantArray[index];
}

// Position of `id` in the leaf IDs, from `start` on; -1 past the end.
int32_t FindLeafPosition(const LeafInfoConstant& leafInfo, uint32_t id, uint32_t start)
{
    for (uint32_t i = start; i < leafInfo.m_IDArray.size(); ++i)
        if (leafInfo.m_IDArray[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Evaluates the state's blend tree for each motion set, appends the leaves to the side's lists and
// returns the combined duration, not yet scaled by speed. The lists must have been emptied before,
// which EvaluateState does.
float CollectStateLeaves(const StateConstant& state, StateOutput& side, StateMachineWorkspace& workspace,
                         const StateMachineInput& input, const ControllerClipSet* clips)
{
    const uint32_t sets = state.m_MotionSetCount < workspace.m_MotionSetCount ? state.m_MotionSetCount
                                                                              : workspace.m_MotionSetCount;
    for (uint32_t i = 0; i < sets; ++i)
    {
        const BlendTreeConstant* tree = state.GetBlendTree(i);
        if (tree == nullptr)
            continue;
        // These inputs are reused by every state, so the parameter sources are set again before
        // each evaluation.
        BlendTreeInput& treeInput = *workspace.m_BlendTreeInputs[i];
        treeInput.m_Constant = workspace.m_ValuesConstant;
        treeInput.m_Values = input.m_Values;
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputs[i];
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[i];
        const uint32_t written = EvaluateBlendTree(*tree, treeInput, treeOutput, *workspace.m_BlendTreeWorkspaces[i],
                                                   clips, leafInfo.m_IndexOffset);
        MotionLeafList& list = side.m_Leaves[i];
        // The search resumes behind the last match, so a clip used twice gets two separate
        // positions: with IDs {7, 9, 7}, two leaves of clip 7 land on 0 and 2. This needs the
        // leaves to come in the order of the IDs.
        uint32_t searchFrom = 0;
        for (uint32_t k = 0; k < written && list.m_Count < list.m_Capacity; ++k)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[k];
            const int32_t position = FindLeafPosition(leafInfo, leaf.m_ClipID, searchFrom);
            // A leaf that is not found from here on ends this motion set's list; the leaves after
            // it are dropped as well.
            if (position < 0)
                break;
            searchFrom = static_cast<uint32_t>(position) + 1;
            const uint32_t at = list.m_Count++;
            list.m_Weight[at] = leaf.m_Weight;
            // Two reversals cancel out: a reversed leaf in a state of negative speed plays
            // forwards. Mirroring below combines in the same way.
            list.m_Reverse[at] = leaf.m_Reverse != (state.m_Speed < 0);
            list.m_Mirror[at] = state.m_Mirror != leaf.m_Mirror;
            list.m_CycleOffset[at] = leaf.m_CycleOffset + state.m_CycleOffset;
            // The position counts within this motion set's IDs; the offset turns it into an index
            // over the clips of all sets.
            list.m_ClipIndex[at] = static_cast<int32_t>(leafInfo.m_IndexOffset + static_cast<uint32_t>(position));
        }
    }
    // A motion set's duration counts by its weight, and by what the later sets leave of it.
    float duration = 0;
    for (uint32_t i = 0; i < sets; ++i)
    {
        if (state.GetBlendTree(i) == nullptr)
            continue;
        // Weights 1 and 0.25 with durations 2 and 4 give 0.75 * 2 * 1 + 4 * 0.25 = 2.5. A set
        // without a tree neither adds to the sum nor covers the sets before it.
        float left = 1;
        for (uint32_t k = i + 1; k < sets; ++k)
            if (state.GetBlendTree(k) != nullptr)
                left *= 1 - input.m_MotionSetWeights[k];
        duration += left * workspace.m_BlendTreeOutputs[i]->m_Duration * input.m_MotionSetWeights[i];
    }
    return duration;
}

// Evaluates one state into one side of the output: its leaves, its times before and after.
void EvaluateState(const StateConstant& state, const StateMachineInput& input, StateMachineMemory& memory,
                   StateOutput& side, bool current, StateMachineWorkspace& workspace, const ControllerClipSet* clips)
{
    // Clears every motion set, including those this state does not play, so no leaves of an
    // earlier state remain. side.m_Leaves must have at least as many lists as the workspace has
    // sets.
    for (uint32_t i = 0; i < workspace.m_MotionSetCount; ++i)
        side.m_Leaves[i].m_Count = 0;
    side.m_IKOnFeet = state.m_IKOnFeet;
    const float collected = CollectStateLeaves(state, side, workspace, input, clips);
    // A state of speed 0 keeps its time: its duration stays finite and nothing overshoots.
    const bool still = state.m_Speed == 0;
    // The sign of the speed has already gone into the leaves' reverse flags, so time runs forward
    // here. A duration of 2 at speed -0.5 becomes 4.
    const float duration = still ? collected : collected / std::fabs(state.m_Speed);
    side.m_Duration = duration;
    // With a duration of 0 there is nothing to divide by; the time then advances by the plain
    // delta time.
    const float f = duration == 0 ? 1.0f : duration;
    const float step = still ? 0.0f : input.m_DeltaTime / f;
    float time, previous;
    GotoStateInfo* request = input.m_GotoStateInfo;
    // A request with state ID 0 names no state to go to: it sets the time of whichever state is
    // evaluated next. BeginTransition uses it to place the next state; one that is already active
    // when the machine is evaluated is taken by the current state.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        // The offset is a duration, so it is divided like the delta time: 0.2 in a state lasting 4
        // adds 0.05.
        time = request->m_NormalizedTime + (still ? 0.0f : request->m_TimeOffset / f);
        // The step is taken back from the new time, so the pair still spans exactly one step for
        // the exit time test.
        previous = time - step;
        // Used up here, so that the other state evaluated in the same call does not take the
        // request as well.
        memory.m_ActiveGotoState = false;
        request->m_TimeOffset = 0;
    }
    else
    {
        // Memory holds the time the last evaluation ended on, which is where this step begins.
        previous = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + step;
    }
    side.m_NormalizedTime = time;
    side.m_PreviousNormalizedTime = previous;
    if (current)
    {
        // The time becomes the start of the next step. The duration is kept as well, since
        // transition progress and overshoot are measured against it.
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
}

// Only marks the triggers in the reset mask; their values are not changed here, so conditions
// tested later in the same evaluation would still see them set.
void MarkConsumedTriggers(const TransitionConstant& transition, const ValueArrayConstant* values,
                          StateMachineWorkspace& workspace)
{
    for (const OffsetPtr<ConditionConstant>& condition : transition.m_ConditionConstantArray)
    {
        if (condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(values, condition->m_EventID);
        // The mask shares the index of the bool values, and the bound keeps an index beyond the
        // mask from being written.
        if (parameter != nullptr && parameter->m_Type == kTriggerValueType && parameter->m_Index < workspace.m_TriggerResetCount)
            workspace.m_TriggerResetMask[parameter->m_Index] = true;
    }
}
}  // namespace

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StateMachineMemory), alignof(StateMachineMemory));
    if (memory == nullptr)
        return nullptr;
    auto* machine = new (memory) StateMachineMemory();
    machine->m_MotionSetAutoWeightArray.Allocate(allocator, constant.m_MotionSetCount, 4);
    // The machine starts in its default state. The index is not checked here; EvaluateStateMachine
    // does that on each call.
    machine->m_CurrentStateIndex = constant.m_DefaultState;
    return machine;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.begin());
    allocator.Deallocate(memory);
}

// Builds the scratch space, one blend tree input, output and workspace for each motion set.
// m_ValuesConstant and the trigger mask are not set here, though evaluation uses them.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StateMachineWorkspace), alignof(StateMachineWorkspace));
    if (memory == nullptr)
        return nullptr;
    auto* workspace = new (memory) StateMachineWorkspace();
    const uint32_t sets = constant.m_MotionSetCount;
    const uint32_t nodes = LargestTree(constant);
    workspace->m_BlendTreeInputs = NewBlockArray<BlendTreeInput*>(allocator, sets, 8);
    workspace->m_BlendTreeOutputs = NewBlockArray<BlendTreeOutput*>(allocator, sets, 8);
    workspace->m_BlendTreeWorkspaces = NewBlockArray<BlendTreeWorkspace*>(allocator, sets, 8);
    // The early return comes before the count is stored, because other functions index all three
    // arrays by it.
    if (sets == 0 || workspace->m_BlendTreeInputs == nullptr || workspace->m_BlendTreeOutputs == nullptr ||
        workspace->m_BlendTreeWorkspaces == nullptr)
        return workspace;
    workspace->m_MotionSetCount = sets;
    for (uint32_t i = 0; i < sets; ++i)
    {
        workspace->m_BlendTreeInputs[i] = CreateBlendTreeInput(allocator);
        workspace->m_BlendTreeOutputs[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        workspace->m_BlendTreeWorkspaces[i] = CreateBlendTreeWorkspace(nodes, allocator);
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The objects are destroyed before the arrays that hold their addresses.
    for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
    {
        DestroyBlendTreeInput(workspace->m_BlendTreeInputs[i], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[i], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[i], allocator);
    }
    allocator.Deallocate(workspace->m_BlendTreeWorkspaces);
    allocator.Deallocate(workspace->m_BlendTreeOutputs);
    allocator.Deallocate(workspace->m_BlendTreeInputs);
    allocator.Deallocate(workspace);
}

// leafCapacity applies to each motion set on each side, so the current and the next state never
// compete for room.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StateMachineOutput), alignof(StateMachineOutput));
    if (memory == nullptr)
        return nullptr;
    auto* output = new (memory) StateMachineOutput();
    output->m_Current.m_Leaves = CreateLeafLists(constant.m_MotionSetCount, leafCapacity, allocator);
    output->m_Next.m_Leaves = CreateLeafLists(constant.m_MotionSetCount, leafCapacity, allocator);
    // The count is published only once both sides have their lists, since evaluation clears and
    // reads both by this one number.
    if (output->m_Current.m_Leaves != nullptr && output->m_Next.m_Leaves != nullptr)
        output->m_MotionSetCount = constant.m_MotionSetCount;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    const uint32_t sets = output->m_MotionSetCount;
    DestroyLeafLists(output->m_Current.m_Leaves, sets, allocator);
    DestroyLeafLists(output->m_Next.m_Leaves, sets, allocator);
    allocator.Deallocate(output);
}

// Accepts the path ID or the name ID. The first state that matches either wins, so with a shared
// name the order of the states decides.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantArray.size(); ++i)
    {
        const StateConstant& state = StateAt(constant, i);
        if (state.m_PathID == id || state.m_NameID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// One number covers both lists: below kAnyStateTransitionBase it is an index into the state's own
// transitions, from there up to kGotoTransition an index into the any-state ones. Index 3 of the
// any-state list is thus kAnyStateTransitionBase + 3. An own index means something only together
// with the state it belongs to.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                uint32_t id)
{
    if (id < kAnyStateTransitionBase)
        return id < state.m_TransitionConstantArray.size() ? state.m_TransitionConstantArray[id].Get() : nullptr;
    if (id < kGotoTransition)
    {
        const uint32_t index = id - kAnyStateTransitionBase;
        return index < machine.m_AnyStateTransitionConstantArray.size()
                   ? machine.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    }
    // A goto has no transition constant. Callers take the null to mean that nothing may interrupt
    // it and that it has no triggers to use up.
    return nullptr;
}

namespace
{
// A goto request the machine waits for starts its transition at once; true when it did.
bool StartGotoTransition(const StateMachineConstant& constant, GotoStateInfo* request, bool wasInTransition,
                         StateMachineMemory& memory)
{
    // Requests with state ID 0 have normally been taken by the current state's evaluation by now,
    // which is one reason that has to run first.
    if (!memory.m_ActiveGotoState || request == nullptr)
        return false;
    const int32_t found = FindStateIndex(constant, request->m_StateID);
    // An unknown state leaves the request active, so it is looked up again on the next evaluation.
    if (found < 0)
        return false;
    memory.m_ActiveGotoState = false;
    memory.m_InTransition = true;
    memory.m_NextStateIndex = static_cast<uint32_t>(found);
    memory.m_TransitionId = kGotoTransition;
    memory.m_TransitionDuration = request->m_TransitionDuration;
    memory.m_TransitionOffset = request->m_NormalizedTime;
    // A goto may begin partway through its blend: with 0.25 here the blend starts from a quarter
    // instead of from 0.
    memory.m_TransitionTime = request->m_TransitionTime;
    // This is the start of the next state's step; EvaluateState adds this frame's step on top.
    memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
    memory.m_InInterruptedTransition = wasInTransition;
    return true;
}

// How many of the any-state and of the current state's transitions may start: all outside a
// transition; inside one only those before it, and none while an atomic one runs.
void TransitionsToTest(const StateMachineConstant& constant, const StateConstant& current,
                       const StateMachineMemory& memory, uint32_t& testAny, uint32_t& testOwn)
{
    const uint32_t anyCount = constant.m_AnyStateTransitionConstantArray.size();
    const uint32_t ownCount = current.m_TransitionConstantArray.size();
    testAny = anyCount;
    testOwn = ownCount;
    if (!memory.m_InTransition)
        return;
    // The transition ID still refers to the current state, because the state index does not change
    // until the transition finishes.
    const TransitionConstant* running = GetTransitionConstant(constant, current, memory.m_TransitionId);
    if (running == nullptr || running->m_Atomic)
        testAny = testOwn = 0;
    else if (memory.m_TransitionId < kAnyStateTransitionBase)
        testOwn = memory.m_TransitionId < ownCount ? memory.m_TransitionId : ownCount;
    else
    {
        // The any-state list ranks before the state's own one, so a running any-state transition
        // yields only to earlier ones in its list: while index 1 runs, index 0 alone is tested.
        // While own transition 2 runs, all any-state ones and own 0 and 1 are.
        const uint32_t index = memory.m_TransitionId - kAnyStateTransitionBase;
        testAny = index < anyCount ? index : anyCount;
        testOwn = 0;
    }
}

// The transition found, begun: the next state starts at the offset plus the overshoot, through the
// goto record; a state machine no layer plays from its first motion set has none.
void BeginTransition(const TransitionConstant& transition, uint32_t id, bool wasInTransition, float overshoot,
                     GotoStateInfo* request, StateMachineMemory& memory)
{
    memory.m_InTransition = true;
    memory.m_NextStateIndex = transition.m_DestinationState;
    memory.m_TransitionId = id;
    memory.m_TransitionDuration = transition.m_TransitionDuration;
    memory.m_TransitionOffset = transition.m_TransitionOffset;
    memory.m_TransitionTime = 0;
    memory.m_InInterruptedTransition = wasInTransition;
    if (request != nullptr)
    {
        memory.m_ActiveGotoState = true;
        // ID 0 addresses the request to EvaluateState, which runs for the next state later in the
        // same call.
        request->m_StateID = 0;
        request->m_NormalizedTime = memory.m_TransitionOffset;
        // The overshoot is a fraction of the current state's duration, and the next state may have
        // another one, so it is stored as a plain duration. 0.1 of a state lasting 2 is 0.2, which
        // a next state lasting 4 turns into 0.05.
        request->m_TimeOffset = overshoot * memory.m_CurrentStateDuration;
    }
    else
        memory.m_NextStatePreviousTime = memory.m_TransitionOffset;
}

// The first transition whose conditions hold, any-state ones first, begun; true when one was.
bool StartFirstTransition(const StateMachineConstant& constant, const StateConstant& current,
                          const StateMachineInput& input, const StateMachineWorkspace& workspace,
                          const ConditionTimes& times, bool wasInTransition, StateMachineMemory& memory,
                          float& overshoot)
{
    uint32_t testAny = 0, testOwn = 0;
    TransitionsToTest(constant, current, memory, testAny, testOwn);
    // The first pass covers the any-state transitions, the second the current state's own. Within
    // a list the lower index wins.
    for (uint32_t pass = 0; pass < 2; ++pass)
    {
        const BlobArray<OffsetPtr<TransitionConstant>>& transitions =
            pass == 0 ? constant.m_AnyStateTransitionConstantArray : current.m_TransitionConstantArray;
        const uint32_t tested = pass == 0 ? testAny : testOwn;
        for (uint32_t i = 0; i < tested; ++i)
        {
            const TransitionConstant& transition = *transitions[i];
            if (!ConditionsHold(transition, times, *input.m_Values, workspace.m_ValuesConstant, overshoot))
                continue;
            // Checked against the current state, not the running transition's target. A rejected
            // transition does not stop the search.
            if (!transition.m_CanTransitionToSelf && transition.m_DestinationState == memory.m_CurrentStateIndex)
                continue;
            BeginTransition(transition, i + (pass == 0 ? kAnyStateTransitionBase : 0), wasInTransition, overshoot,
                            input.m_GotoStateInfo, memory);
            return true;
        }
    }
    return false;
}

// A motion set the current or the next state alone plays weighs by its side of the blend.
void BlendAutoWeights(const StateMachineOutput& output, uint32_t sets, float* autoWeights)
{
    for (uint32_t i = 0; i < sets; ++i)
    {
        const bool onCurrent = output.m_Current.m_Leaves[i].m_Count > 0;
        const bool onNext = output.m_Next.m_Leaves[i].m_Count > 0;
        if (onCurrent && !onNext)
            autoWeights[i] = 1 - output.m_BlendFactor;
        else if (onNext && !onCurrent)
            autoWeights[i] = output.m_BlendFactor;
    }
}

// The next state becomes the current one, and the transition's triggers are used up.
void FinishTransition(const StateMachineConstant& constant, const StateConstant& current,
                      StateMachineWorkspace& workspace, StateMachineMemory& memory, StateMachineOutput& output)
{
    // The lookup must come before the transition ID is cleared below, and needs the state the
    // transition started from. Triggers are used up at the end of a transition, so an interrupted
    // one leaves its own unmarked.
    if (const TransitionConstant* finished = GetTransitionConstant(constant, current, memory.m_TransitionId))
        MarkConsumedTriggers(*finished, workspace.m_ValuesConstant, workspace);
    memory.m_InTransition = false;
    memory.m_TransitionTime = 0;
    memory.m_TransitionId = 0;
    memory.m_TransitionDuration = 0;
    memory.m_TransitionOffset = 0;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_InInterruptedTransition = false;
    // The next state's time and duration move over with it, so it plays on from where it was
    // instead of starting again.
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    // The output still holds the old pair of states for this evaluation, so the full weight has to
    // be on the next side. From the following call on, the new state appears as the current one.
    output.m_BlendFactor = 1;
}
}  // namespace

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ControllerClipSet* clips)
{
    // Cleared before any early return, so a machine that cannot be evaluated gives an empty output
    // and not the leaves of the previous call.
    output.m_BlendFactor = 0;
    for (uint32_t i = 0; i < output.m_MotionSetCount; ++i)
        output.m_Current.m_Leaves[i].m_Count = output.m_Next.m_Leaves[i].m_Count = 0;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.begin();
    // Memory, workspace and output are made from this constant: they have its motion sets.
    const uint32_t sets = output.m_MotionSetCount;
    const uint32_t stateCount = constant.m_StateConstantArray.size();
    // The indexing further down relies on these checks. When one fails, all automatic weights
    // become 0 and the memory's state and times are left untouched.
    if (stateCount == 0 || memory.m_CurrentStateIndex >= stateCount || memory.m_MotionSetAutoWeightArray.size() < sets ||
        workspace.m_MotionSetCount < sets)
    {
        for (uint32_t i = 0; i < memory.m_MotionSetAutoWeightArray.size(); ++i)
            autoWeights[i] = 0;
        return;
    }

    const StateConstant& current = StateAt(constant, memory.m_CurrentStateIndex);
    EvaluateState(current, input, memory, output.m_Current, true, workspace, clips);
    // Taken from the output, because memory already holds the new time and no longer the start of
    // the step.
    const ConditionTimes times{output.m_Current.m_PreviousNormalizedTime, output.m_Current.m_NormalizedTime};
    // Starting values for the case without a transition; BlendAutoWeights later changes only the
    // sets that one side alone plays.
    for (uint32_t i = 0; i < sets; ++i)
        autoWeights[i] = output.m_Current.m_Leaves[i].m_Count > 0 ? 1.0f : 0.0f;

    const bool wasInTransition = memory.m_InTransition;
    bool startedHere = false;
    float overshoot = 0;
    // A goto goes first and may replace a running transition, even an atomic one.
    const bool gotoStarted = StartGotoTransition(constant, input.m_GotoStateInfo, wasInTransition, memory);
    // While a goto transition runs, no other transition is tested. Finishing it clears the ID,
    // which lets the tests resume.
    if (!gotoStarted && memory.m_TransitionId != kGotoTransition)
        startedHere = StartFirstTransition(constant, current, input, workspace, times, wasInTransition, memory,
                                           overshoot);

    // A target outside the state list cancels the transition, and the current state simply plays
    // on.
    if (!memory.m_InTransition || memory.m_NextStateIndex >= stateCount)
    {
        memory.m_InTransition = false;
        return;
    }
    const float currentDuration = memory.m_CurrentStateDuration == 0 ? 1.0f : memory.m_CurrentStateDuration;
    // A transition found in this call began where the exit time was crossed, so only the overshoot
    // counts as elapsed. A goto started here still gets the full step.
    const float t = startedHere ? 0.0f : input.m_DeltaTime / currentDuration;
    // The transition duration is a fraction of the current state's duration: a delta of 0.1 in a
    // state lasting 2 is 0.05, and with a transition duration of 0.25 the blend advances by 0.2. A
    // duration of 0 completes the transition in this same call.
    const float progress = memory.m_TransitionDuration == 0 ? 1.0f : (t + overshoot) / memory.m_TransitionDuration;
    memory.m_TransitionTime += progress;
    // Only the blend factor is clamped; the stored time may pass 1, which is what ends the
    // transition below.
    output.m_BlendFactor = memory.m_TransitionTime < 0 ? 0.0f : (memory.m_TransitionTime > 1 ? 1.0f : memory.m_TransitionTime);
    EvaluateState(StateAt(constant, memory.m_NextStateIndex), input, memory, output.m_Next, false, workspace, clips);
    BlendAutoWeights(output, sets, autoWeights);
    // Comes last: it copies the time and duration that evaluating the next state has just written,
    // and the weights above need the blend factor before it is set to 1.
    if (memory.m_TransitionTime >= 1)
        FinishTransition(constant, current, workspace, memory, output);
}
}  // namespace stridon

/*
 * Builds and tears down the two blocks an animator's controller runs on: one that carries state
 * machine memories, layer weights and parameter values, and a workspace of buffers to evaluate
 * into. A failed outer allocation returns null, while a failed inner one leaves a null pointer or
 * a zero count in a block that is still returned. Those stored counts then bound the loops of the
 * Destroy functions, which need neither the controller nor the avatar again. Layer values, blend
 * slots and masks share the layout in dynamicValues, and the avatar's motion and human tests
 * decide which optional buffers exist. Each block must be destroyed with the allocator that
 * created it.
 */
#include "Runtime/Animator/Stridon/ControllerRuntime.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"

namespace stridon
{
namespace
{
// Needs i below the size of m_StateMachineArray and a set entry there, as neither is tested. The
// loops here take their bound from that array or from a block sized by it.
const StateMachineConstant& MachineAt(const ControllerConstant& controller, uint32_t i)
{
    return *controller.m_StateMachineArray[i];
}
}  // namespace

// The clip set parameter is unnamed because nothing in this block depends on the number of clips.
// Callers have to test the members they use, since a non-null result can still lack its parameter
// values or its layers.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ControllerClipSet&, const ValueArrayConstant& dynamicValues,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = NewBlock<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineArray.size();
    const uint32_t layers = controller.m_LayerArray.size();
    memory->m_StateMachineMemory.Allocate(allocator, machines, 8);
    memory->m_InteruptedTransitionsBlendingStateArray.Set(NewBlockArray<BlendingState>(allocator, layers, 8));
    memory->m_LayerWeights.Set(NewBlockArray<float>(allocator, layers, 4));
    // The layer count is published only when both per-layer arrays exist. With 3 layers and a
    // failed weight array it becomes 0, so neither the loop below nor the one in
    // DestroyControllerMemory indexes a null array.
    memory->m_LayerCount = layers > 0 && !memory->m_LayerWeights.IsNull() && !memory->m_InteruptedTransitionsBlendingStateArray.IsNull()
                               ? layers
                               : 0;
    if (const ValueArrayConstant* parameters = controller.m_Values.Get())
    {
        // The array is shaped by the parameter layout first, then overwritten with the
        // controller's defaults. A controller without parameters leaves m_Values as the new block
        // had it.
        ValueArray* values = CreateValueArray(*parameters, allocator);
        if (values != nullptr && controller.m_DefaultValues.Get() != nullptr)
            ValueArrayCopy(*controller.m_DefaultValues, *values);
        memory->m_Values.Set(values);
    }
    for (uint32_t i = 0; i < memory->m_LayerCount; ++i)
    {
        memory->m_LayerWeights.Get()[i] = controller.m_LayerArray[i]->m_DefaultWeight;
        BlendingState& blending = memory->BlendingStateAt(i);
        // Each layer owns its own blending buffers, in the same layout as the workspace's slots.
        // Motion and pose are added only for avatars that have them, so code reading them has to
        // apply the same avatar tests.
        blending.m_DynamicValuesBlending.Set(CreateValueArray(dynamicValues, allocator));
        blending.m_DynamicValuesBlendingMask.Set(CreateValueArrayMask(dynamicValues, allocator));
        if (avatar.HasMotion())
            blending.m_MotionBlending.Set(CreateMotionOutput(allocator));
        if (avatar.IsHuman())
            blending.m_HumanPoseBlending.Set(CreateHumanPose(allocator));
    }
    for (uint32_t i = 0; i < memory->m_StateMachineMemory.size(); ++i)
        memory->m_StateMachineMemory[i].Set(CreateStateMachineMemory(MachineAt(controller, i), allocator));
    return memory;
}

// Frees from the inside out: what the entries point to, then the arrays holding the entries, then
// the block. Any other order would read pointers from memory already released.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_StateMachineMemory.size(); ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    allocator.Deallocate(memory->m_StateMachineMemory.begin());
    for (uint32_t i = 0; i < memory->m_LayerCount; ++i)
    {
        BlendingState& blending = memory->BlendingStateAt(i);
        DestroyValueArray(blending.m_DynamicValuesBlending.Get(), allocator);
        DestroyValueArrayMask(blending.m_DynamicValuesBlendingMask.Get(), allocator);
        // Called without a test even when the avatar had no motion or human pose, so this relies
        // on FreeBlock accepting null.
        FreeBlock(blending.m_MotionBlending.Get(), allocator);
        FreeBlock(blending.m_HumanPoseBlending.Get(), allocator);
    }
    FreeBlock(memory->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    FreeBlock(memory->m_LayerWeights.Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory);
}

// The pointer arrays come first and the objects they point to second. A null m_Motions or
// m_HumanPoses in the finished buffers means that the avatar kind has none.
LayerBlendBuffers* CreateLayerBlendBuffers(uint32_t count, bool hasMotion, bool humanoid,
                                           const ValueArrayConstant& dynamicValues, memory::Allocator& allocator)
{
    LayerBlendBuffers* buffers = NewBlock<LayerBlendBuffers>(allocator);
    if (buffers == nullptr)
        return nullptr;
    buffers->m_Values = NewBlockArray<ValueArray*>(allocator, count, 8);
    buffers->m_Motions = hasMotion ? NewBlockArray<MotionOutput*>(allocator, count, 8) : nullptr;
    buffers->m_HumanPoses = humanoid ? NewBlockArray<HumanPose*>(allocator, count, 8) : nullptr;
    buffers->m_Weights = NewBlockArray<float>(allocator, count, 4);
    // Returns with m_Count still 0, so a later destroy skips the per-slot loop and frees just the
    // arrays that were allocated.
    if (buffers->m_Values == nullptr || buffers->m_Weights == nullptr || (hasMotion && buffers->m_Motions == nullptr) ||
        (humanoid && buffers->m_HumanPoses == nullptr))
        return buffers;
    buffers->m_Count = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        buffers->m_Values[i] = CreateValueArray(dynamicValues, allocator);
        if (hasMotion)
            buffers->m_Motions[i] = CreateMotionOutput(allocator);
        if (humanoid)
            buffers->m_HumanPoses[i] = CreateHumanPose(allocator);
    }
    return buffers;
}

void DestroyLayerBlendBuffers(LayerBlendBuffers* buffers, memory::Allocator& allocator)
{
    if (buffers == nullptr)
        return;
    for (uint32_t i = 0; i < buffers->m_Count; ++i)
    {
        DestroyValueArray(buffers->m_Values[i], allocator);
        // The null test stands in for the hasMotion flag given at creation, which is not stored;
        // the pose test below does the same for humanoid.
        if (buffers->m_Motions != nullptr)
            FreeBlock(buffers->m_Motions[i], allocator);
        if (buffers->m_HumanPoses != nullptr)
            FreeBlock(buffers->m_HumanPoses[i], allocator);
    }
    FreeBlock(buffers->m_Values, allocator);
    FreeBlock(buffers->m_Motions, allocator);
    FreeBlock(buffers->m_HumanPoses, allocator);
    FreeBlock(buffers->m_Weights, allocator);
    allocator.Deallocate(buffers);
}

// Sizes everything from the controller and the clip set's largest leaf count, which serves as the
// slot count and as the capacity of each state machine's output and workspace.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const ControllerClipSet& clips, const ValueArrayConstant& dynamicValues,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewBlock<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t capacity = clips.m_MaxLeafCount;
    const uint32_t machines = controller.m_StateMachineArray.size();
    workspace->m_StateMachineOutput = NewBlockArray<StateMachineOutput*>(allocator, machines, 8);
    workspace->m_StateMachineWorkspace = NewBlockArray<StateMachineWorkspace*>(allocator, machines, 8);
    // Both arrays must exist before the count is set, because creation and destruction walk them
    // together by one index.
    if (machines > 0 && workspace->m_StateMachineOutput != nullptr && workspace->m_StateMachineWorkspace != nullptr)
    {
        workspace->m_StateMachineCount = machines;
        for (uint32_t i = 0; i < machines; ++i)
        {
            workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(MachineAt(controller, i), capacity, allocator);
            workspace->m_StateMachineWorkspace[i] =
                CreateStateMachineWorkspace(MachineAt(controller, i), capacity, allocator);
        }
    }
    // One weight array serves all state machines, so it is sized for the largest: machines with 2,
    // 5 and 3 motion sets give 5 floats, not 10.
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        motionSets = MachineAt(controller, i).m_MotionSetCount > motionSets ? MachineAt(controller, i).m_MotionSetCount
                                                                           : motionSets;
    workspace->m_MotionSetWeights = NewBlockArray<float>(allocator, motionSets, 4);
    workspace->m_MotionSetCount = workspace->m_MotionSetWeights != nullptr ? motionSets : 0;
    const bool hasMotion = avatar.HasMotion(), humanoid = avatar.IsHuman();
    workspace->m_Slots = CreateLayerBlendBuffers(capacity, hasMotion, humanoid, dynamicValues, allocator);
    // A single layer result is enough beside the many slots, since it holds one layer's blend at a
    // time. It uses the same two avatar flags as the slots, so their optional parts match.
    workspace->m_LayerOutput.m_Values = CreateValueArray(dynamicValues, allocator);
    if (hasMotion)
        workspace->m_LayerOutput.m_Motion = CreateMotionOutput(allocator);
    if (humanoid)
        workspace->m_LayerOutput.m_HumanPose = CreateHumanPose(allocator);
    workspace->m_StartValues = CreateValueArray(dynamicValues, allocator);
    workspace->m_StopValues = CreateValueArray(dynamicValues, allocator);
    // Leaves room for every layer to fill all slots: 3 layers with a capacity of 8 give 24
    // records.
    const uint64_t infos = uint64_t(controller.m_LayerArray.size()) * capacity;
    workspace->m_ClipInfos = NewBlockArray<AnimatorClipInfo>(allocator, static_cast<uint32_t>(infos), 4);
    workspace->m_ClipInfoCapacity = workspace->m_ClipInfos != nullptr ? static_cast<uint32_t>(infos) : 0;
    workspace->m_WrittenMask = CreateValueArrayMask(dynamicValues, allocator);
    workspace->m_LayerMask = CreateValueArrayMask(dynamicValues, allocator);
    workspace->m_UnwrittenMask = CreateValueArrayMask(dynamicValues, allocator);
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    // Without parameters there are no bool values, so the count of reset flags is 0.
    const uint32_t bools = parameters != nullptr ? CountValueKinds(*parameters).bools : 0;
    workspace->m_TriggerResetFlags = NewBlockArray<bool>(allocator, bools, 1);
    workspace->m_TriggerResetCount = workspace->m_TriggerResetFlags != nullptr ? bools : 0;
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Runs zero times when either pointer array failed to allocate, as the count was then never
    // set.
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
    }
    FreeBlock(workspace->m_StateMachineOutput, allocator);
    FreeBlock(workspace->m_StateMachineWorkspace, allocator);
    FreeBlock(workspace->m_MotionSetWeights, allocator);
    DestroyLayerBlendBuffers(workspace->m_Slots, allocator);
    DestroyValueArray(workspace->m_LayerOutput.m_Values, allocator);
    FreeBlock(workspace->m_LayerOutput.m_Motion, allocator);
    FreeBlock(workspace->m_LayerOutput.m_HumanPose, allocator);
    DestroyValueArray(workspace->m_StartValues, allocator);
    DestroyValueArray(workspace->m_StopValues, allocator);
    FreeBlock(workspace->m_ClipInfos, allocator);
    DestroyValueArrayMask(workspace->m_WrittenMask, allocator);
    DestroyValueArrayMask(workspace->m_LayerMask, allocator);
    DestroyValueArrayMask(workspace->m_UnwrittenMask, allocator);
    FreeBlock(workspace->m_TriggerResetFlags, allocator);
    // Goes last, because every pointer freed above is read from this block.
    allocator.Deallocate(workspace);
}
}  // namespace stridon

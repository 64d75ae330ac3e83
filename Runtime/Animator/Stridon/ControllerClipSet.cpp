/*
 * Builds and frees the table through which a controller's clips are evaluated. Creation only sizes
 * the arrays and fills them with neutral entries (empty clips, parameters mapped to -1, null
 * masks), leaving the clip data, the value layout and the masks for the caller to fill in. All
 * memory comes from the allocator passed in, so destruction needs that same allocator.
 */
#include "Runtime/Animator/Stridon/ControllerClipSet.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlendTree.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
namespace
{
// Walks from the layers to their machines, so a machine that no layer plays does not count. A
// machine shared by several layers is visited again, which cannot change a maximum.
uint32_t MostLeavesOfAnyTree(const ControllerConstant& constant)
{
    uint32_t most = 0;
    for (const OffsetPtr<LayerConstant>& layer : constant.m_LayerArray)
    {
        const uint32_t machineIndex = layer->m_StateMachineIndex;
        if (machineIndex == kNoStateMachine || machineIndex >= constant.m_StateMachineArray.size())
            continue;
        const StateMachineConstant& machine = *constant.m_StateMachineArray[machineIndex];
        for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
            for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
            {
                const uint32_t leaves = GetBlendTreeMaxLeafCount(*tree);
                most = leaves > most ? leaves : most;
            }
    }
    return most;
}
}  // namespace

ControllerClipSet* CreateControllerClipSet(const ControllerConstant& constant, uint32_t clipCount,
                                           memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerClipSet), alignof(ControllerClipSet));
    if (memory == nullptr)
        return nullptr;
    auto* set = new (memory) ControllerClipSet();
    set->m_LayerCount = constant.m_LayerArray.size();
    if (clipCount > 0)
    {
        // The count is set only once the entries exist. If this allocation fails the set is still
        // returned, with m_ClipCount 0, and GetClipConstant answers null for each index.
        if (void* entries = allocator.Allocate(sizeof(ControllerClipEntry) * clipCount, alignof(ControllerClipEntry)))
        {
            set->m_Clips = static_cast<ControllerClipEntry*>(entries);
            for (uint32_t i = 0; i < clipCount; ++i)
                new (set->m_Clips + i) ControllerClipEntry();
            set->m_ClipCount = clipCount;
        }
    }
    const ValueArrayConstant* values = constant.m_Values.Get();
    const uint32_t parameters = values != nullptr ? values->m_ValueArray.size() : 0;
    if (parameters > 0)
    {
        if (void* map = allocator.Allocate(sizeof(int32_t) * parameters, 4))
        {
            set->m_ParameterMap = static_cast<int32_t*>(map);
            for (uint32_t i = 0; i < parameters; ++i)
                set->m_ParameterMap[i] = -1;
            set->m_ParameterCount = parameters;
        }
    }
    if (set->m_LayerCount > 0)
    {
        // m_LayerCount was set before its array exists, unlike the other counts, so the failure
        // branch has to take it back to 0.
        if (void* masks = allocator.Allocate(sizeof(ValueArrayMask*) * set->m_LayerCount, 8))
        {
            set->m_LayerMasks = static_cast<ValueArrayMask**>(masks);
            for (uint32_t i = 0; i < set->m_LayerCount; ++i)
                set->m_LayerMasks[i] = nullptr;
        }
        else
            set->m_LayerCount = 0;
    }
    const uint32_t most = MostLeavesOfAnyTree(constant);
    // The current and the next state of a transition can each bring a full tree: 5 leaves at most
    // give 10 slots.
    set->m_MaxLeafCount = most == 0 ? 2 : 2 * most;
    return set;
}

void DestroyControllerClipSet(ControllerClipSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    if (set->m_LayerMasks != nullptr)
        for (uint32_t i = 0; i < set->m_LayerCount; ++i)
            DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
    // With a shared block the entries' maps are not allocations of their own, so the condition
    // skips the whole loop.
    for (uint32_t i = 0; i < set->m_ClipCount && set->m_CurveMapBlock == nullptr; ++i)
    {
        ControllerClipEntry& entry = set->m_Clips[i];
        allocator.Deallocate(entry.m_PositionCurves);
        allocator.Deallocate(entry.m_QuaternionCurves);
        allocator.Deallocate(entry.m_ScaleCurves);
        allocator.Deallocate(entry.m_FloatCurves);
        allocator.Deallocate(entry.m_IntCurves);
    }
    allocator.Deallocate(set->m_CurveMapBlock);
    allocator.Deallocate(set->m_Clips);
    allocator.Deallocate(set->m_ParameterMap);
    allocator.Deallocate(set->m_LayerMasks);
    DestroyValueArrayConstant(set->m_DynamicValues, allocator);
    allocator.Deallocate(set);
}

const ClipMuscleConstant* GetClipConstant(const ControllerClipSet* set, uint32_t clipIndex)
{
    // A negative index cast to unsigned lands far past the end and gives null too.
    if (set == nullptr || clipIndex >= set->m_ClipCount)
        return nullptr;
    return set->m_Clips[clipIndex].m_MuscleConstant;
}
}  // namespace stridon

/*
 * Builds and frees the per-clip memories of one animator together with the single output buffer
 * its clips share. Both functions must be given the same allocator, since each block is released
 * through it.
 */
#include "Runtime/Animator/Stridon/AnimationSetMemory.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"

namespace stridon
{
// Returns null only when the main block cannot be allocated. If the pointer array fails, the count
// stays 0 and the result simply has no clips.
AnimationSetMemory* CreateAnimationSetMemory(const ControllerClipSet& set, bool useStoredCounts,
                                             memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(AnimationSetMemory), alignof(AnimationSetMemory));
    if (block == nullptr)
        return nullptr;
    auto* memory = new (block) AnimationSetMemory();
    uint32_t largest = 0;
    if (set.m_ClipCount > 0)
    {
        void* links = allocator.Allocate(sizeof(ClipMemory*) * set.m_ClipCount, 8);
        if (links != nullptr)
        {
            memory->m_ClipMemories = static_cast<ClipMemory**>(links);
            memory->m_ClipCount = set.m_ClipCount;
        }
    }
    for (uint32_t i = 0; i < memory->m_ClipCount; ++i)
    {
        const ControllerClipEntry& entry = set.m_Clips[i];
        // The array comes uninitialised, so the entry is set before the clip can be skipped;
        // destruction visits every entry.
        memory->m_ClipMemories[i] = nullptr;
        if (entry.m_MuscleConstant == nullptr || entry.m_MuscleConstant->m_Clip.IsNull())
            continue;
        const uint32_t curves = useStoredCounts ? entry.m_CurveCount : GetClipCurveCount(*entry.m_MuscleConstant);
        memory->m_ClipMemories[i] = CreateClipMemory(*entry.m_MuscleConstant->m_Clip, curves, allocator);
        // Clips with 12, 40 and 7 curves give an output for 40, enough for whichever is sampled.
        largest = curves > largest ? curves : largest;
    }
    memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The clip memories go before the array that holds their pointers, and the main block goes
    // last because the other pointers are read from it.
    for (uint32_t i = 0; i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemories[i], allocator);
    allocator.Deallocate(memory->m_ClipMemories);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}
}  // namespace stridon

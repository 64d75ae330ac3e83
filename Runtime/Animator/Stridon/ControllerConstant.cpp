/*
 * Finds the blend tree a state plays for a motion set, and places single records with their
 * default values in allocator memory.
 */
#include "Runtime/Animator/Stridon/ControllerConstant.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon
{
const BlendTreeConstant* StateConstant::GetBlendTree(uint32_t motionSet) const
{
    if (motionSet >= m_MotionSetCount)
        return nullptr;
    // The index array has m_MotionSetCount entries, hence the test above. Sets may share a tree,
    // and a negative index means none.
    const int32_t index = m_BlendTreeConstantIndexArray.Get()[motionSet];
    if (index < 0 || static_cast<uint32_t>(index) >= m_BlendTreeConstantArray.size())
        return nullptr;
    return m_BlendTreeConstantArray[static_cast<uint32_t>(index)].Get();
}

LayerConstant* CreateLayerConstant(memory::Allocator& allocator, size_t alignment)
{
    // The caller picks the alignment; null comes back when the allocation fails.
    void* memory = allocator.Allocate(sizeof(LayerConstant), alignment);
    return memory != nullptr ? new (memory) LayerConstant() : nullptr;
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeNodeConstant), alignment);
    return memory != nullptr ? new (memory) BlendTreeNodeConstant() : nullptr;
}
}  // namespace stridon

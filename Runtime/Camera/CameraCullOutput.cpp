/*
 * Manages the storage of one culling pass. The visible lists are sized from the node groups first;
 * the occlusion visibility is then built over the static list's storage, so it must be created
 * after them. Release undoes both and resets the results, and the destructor calls it too.
 */
#include "Runtime/Camera/CameraCullOutput.h"

#include "Runtime/Core/MemoryManager.h"

namespace cameracullouput_detail
{
int32_t* AllocateIndices(int32_t count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<int32_t*>(AllocateWithLabel(sizeof(int32_t) * static_cast<size_t>(count), 16, kMemTempAlloc));
}

// Takes the pointer by reference and nulls it, so freeing twice does nothing.
void FreeIndices(int32_t*& indices)
{
    if (indices != nullptr)
        FreeWithLabel(indices, kMemTempAlloc);
    indices = nullptr;
}
}  // namespace cameracullouput_detail

using namespace cameracullouput_detail;

CameraCullOutput::~CameraCullOutput()
{
    Release();
}

// Capacity equals the group's node count, so a list has room even when every node is visible. An
// empty group gets a null pointer.
void CameraCullOutput::AllocateVisibleLists(const NodeGroup groups[kCullingNodeGroupCount])
{
    for (int i = 0; i < kCullingNodeGroupCount; ++i)
    {
        VisibleNodeList& list = visibleLists[i];
        FreeIndices(list.indices);
        int32_t capacity = groups[i].count > 0 ? groups[i].count : 0;
        list.indices = AllocateIndices(capacity);
        list.count = 0;
        list.capacity = capacity;
    }
}

void CameraCullOutput::CreateOcclusionVisibility(OcclusionRuntime& runtime, int clusterCount)
{
    VisibleNodeList& statics = visibleLists[kStaticNodeGroup];
    m_OcclusionObjects.Init(statics.indices, statics.capacity, 0);
    int32_t clusters = clusterCount > 0 ? clusterCount : 0;
    FreeIndices(m_ClusterStorage);
    m_ClusterStorage = AllocateIndices(clusters);
    m_OcclusionClusters.Init(m_ClusterStorage, clusters, 0);
    occlusionVisibility = runtime.CreateVisibility(&m_OcclusionObjects, &m_OcclusionClusters);
    m_OcclusionRuntime = occlusionVisibility != nullptr ? &runtime : nullptr;
}

void CameraCullOutput::Release()
{
    // The visibility goes first, because its index lists refer to the arrays freed below.
    if (occlusionVisibility != nullptr && m_OcclusionRuntime != nullptr)
        m_OcclusionRuntime->DestroyVisibility(occlusionVisibility);
    occlusionVisibility = nullptr;
    m_OcclusionRuntime = nullptr;
    FreeIndices(m_ClusterStorage);
    // Reverse order of allocation, to suit the temporary stack.
    for (int i = kCullingNodeGroupCount - 1; i >= 0; --i)
    {
        FreeIndices(visibleLists[i].indices);
        visibleLists[i] = VisibleNodeList();
    }
    visibleEntries.clear();
    lodMasks.clear();
    terrainNodes.clear();
    terrainBounds.clear();
    sceneCullParameters = SceneCullingParameters();
    replacementShader = 0;
    replacementTag = 0;
    hasReplacementTag = false;
    isCulled = false;
}

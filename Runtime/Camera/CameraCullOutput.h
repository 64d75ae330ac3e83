#pragma once
// One camera's culling result for one pass: five lists of visible node indices
// (parallel to the node groups), one entry per visible renderer, the LOD masks,
// the terrain's nodes and the culling parameters. It lives until the pass has
// rendered; Release empties it for the next pass (the visible lists go back to
// the temporary stack, the arrays keep their storage).

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Core/LabelledStlAllocator.h"

struct VisibleNodeList
{
    int32_t* indices = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// Scratch arrays of one culling call, on the calling thread's temporary stack.
template <class T>
using TempArray = std::vector<T, LabelledStlAllocator<T, kMemTempAlloc>>;
// The output's own arrays: they keep their storage when an output is released and culls again,
// so that a steady frame allocates nothing (the entries of a busy frame outgrow the temporary stack).
template <class T>
using CullingArray = std::vector<T, LabelledStlAllocator<T, kMemDynamicArray>>;

class CameraCullOutput
{
public:
    CameraCullOutput() = default;
    ~CameraCullOutput();
    CameraCullOutput(const CameraCullOutput&) = delete;
    CameraCullOutput& operator=(const CameraCullOutput&) = delete;

    // Each list gets room for its group's nodes (16-byte aligned, temporary label), count 0.
    void AllocateVisibleLists(const NodeGroup groups[kCullingNodeGroupCount]);
    // The runtime's visibility of this pass: its object list writes into visible list 0.
    void CreateOcclusionVisibility(OcclusionRuntime& runtime, int clusterCount);
    // Frees the visibility and the visible lists and empties the arrays, so the output can cull again.
    void Release();

    VisibleNodeList visibleLists[kCullingNodeGroupCount];
    OcclusionVisibility* occlusionVisibility = nullptr;
    CullingArray<CulledRendererEntry> visibleEntries;
    SceneCullingParameters sceneCullParameters;
    CullingArray<uint8_t> lodMasks;
    CullingArray<SceneNode> terrainNodes;
    CullingArray<AABB> terrainBounds;
    // The shader that replaces the materials' shaders, by instance ID (0 = none), and its tag.
    int32_t replacementShader = 0;
    int32_t replacementTag = 0;
    bool hasReplacementTag = false;
    bool isCulled = false;

private:
    OcclusionRuntime* m_OcclusionRuntime = nullptr;
    OcclusionIndexList m_OcclusionObjects;
    OcclusionIndexList m_OcclusionClusters;
    int32_t* m_ClusterStorage = nullptr;
};

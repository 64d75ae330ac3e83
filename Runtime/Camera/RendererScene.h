#pragma once
// Every renderer culling has to consider, as a flat node array addressed by scene
// handle, with world bounds, a visibility byte and a copy of each renderer's
// transform information (taken whenever the bounds are) in parallel arrays. It keeps the
// handles whose bounds must be refreshed before the next culling, the removals
// deferred while culling callbacks run, the visibility history behind the
// became-visible and became-invisible messages, the intermediate renderers drawn
// by every camera, and the occlusion part: with occlusion data the first nodes
// stand for the data's objects in its order, so the runtime's object indices are
// node indices.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Geometry/AABB.h"

class BaseRenderer;
class CameraCullOutput;
class Renderer;
struct OcclusionTome;
struct OcclusionQuery;

// Visibility byte bits of a node.
enum
{
    kVisibleThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

class RendererScene
{
public:
    RendererScene() = default;
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // A new node with the renderer's world bounds and layer; -1 while locked.
    int AddRenderer(Renderer& renderer);
    int AddNode(BaseRenderer* renderer, int layer, const AABB& bounds);
    // Swap-with-last outside the static part; deferred while locked; an invalid handle is
    // reported. Returns the removed node's renderer, or null.
    BaseRenderer* RemoveRenderer(int handle);

    // Queues the node's bounds for refreshing (once until the refresh).
    void QueueDirtyHandle(int handle);
    // Refreshes the bounds of the queued nodes and empties the queue.
    void UpdateDirtyBounds();
    // Refreshes the node's bounds and transform information from its renderer and takes it off the queue.
    void RefreshNode(int handle);

    // While locked (count above 0) additions are refused and removals deferred.
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount > 0; }

    // Marks what the output saw and tells the renderers that became visible.
    void NotifyVisible(const CameraCullOutput& output);
    // Once per frame before rendering: renderers seen last frame but not since become invisible.
    void NotifyInvisible();
    // Around each on-screen camera: the occlusion part is rebuilt when invalid, and the
    // removals deferred during culling are carried out.
    void BeginCameraRender();
    void EndCameraRender();

    // Drops the occlusion part; the next on-screen camera rebuilds it from the scene settings.
    void InvalidateOcclusionData();
    void RebuildOcclusionData();
    void CleanupOcclusionData();

    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Destroys the intermediate renderers of the frame.
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    SceneNode& GetNode(int handle) { return m_Nodes[static_cast<size_t>(handle)]; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    AABB& GetBounds(int handle) { return m_Bounds[static_cast<size_t>(handle)]; }
    const AABB* GetBoundsArray() const { return m_Bounds.data(); }
    const CulledRendererEntry* GetEntries() const { return m_Entries.data(); }
    uint8_t GetVisibility(int handle) const { return m_Visibility[static_cast<size_t>(handle)]; }
    // The nodes standing for occlusion objects; 0 without occlusion data.
    int GetStaticNodeCount() const { return m_StaticNodeCount; }
    int GetDirtyHandleCount() const { return static_cast<int>(m_DirtyHandles.size()); }
    int GetPendingRemovalCount() const { return static_cast<int>(m_PendingRemovals.size()); }

    OcclusionTome* GetOcclusionData() const { return m_OcclusionData; }
    const void* GetOcclusionDataSecond() const { return m_OcclusionDataSecond; }
    OcclusionQuery* GetOcclusionQuery() const { return m_OcclusionQuery; }
    bool IsOcclusionRebuildPending() const { return m_OcclusionRebuildPending; }

private:
    template <class T>
    using SceneArray = std::vector<T, LabelledStlAllocator<T, kMemDynamicArray>>;

    // The first node from `from` on whose visibility byte is just kVisibleThisFrame; the node count if none.
    int NextNewlyVisible(int from) const;
    void SwapNodes(int a, int b);
    void TellNewHandle(int handle);
    void MatchOcclusionObjects(int objectCount);
    void MatchOcclusionGates();

    IntermediateRenderers m_IntermediateRenderers;
    SceneArray<int32_t> m_PendingRemovals;
    SceneArray<SceneNode> m_Nodes;
    SceneArray<AABB> m_Bounds;
    SceneArray<CulledRendererEntry> m_Entries;
    SceneArray<uint8_t> m_Visibility;
    SceneArray<int32_t> m_DirtyHandles;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    void* m_OcclusionQueryStorage = nullptr;
    uint8_t* m_GateStates = nullptr;
    OcclusionTome* m_OcclusionData = nullptr;
    const void* m_OcclusionDataSecond = nullptr;
    int32_t m_StaticNodeCount = 0;
    int32_t m_LockCount = 0;
    bool m_OcclusionRebuildPending = false;
};

// Null before start-up created it and after shutdown destroyed it.
RendererScene* GetRendererScene();
void CreateRendererScene();
void DestroyRendererScene();

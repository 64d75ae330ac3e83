/*
 * Tracks renderers through a frame. A handle is an index into four parallel arrays, and code that
 * changes their length or order must treat all four alike. Changed bounds are queued and refreshed
 * in one pass, culling results are folded into a visibility byte, and the visibility messages
 * follow from that byte's history. While the scene is locked removals are only noted down, and
 * EndCameraRender carries them out. Nodes below the static count are ordered by occlusion object,
 * so removal blanks them in place, while other nodes are filled from the end of the arrays.
 */
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

namespace rendererscene_detail
{
RendererScene* g_Scene = nullptr;

void PrefetchTransformInfo(const BaseRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    const char* bytes = reinterpret_cast<const char*>(renderer);
    // The three addresses lie 64 bytes apart and cover the start of the object. A prefetch is only
    // a hint and does not fault on a bad address.
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

Renderer* AsSceneRenderer(BaseRenderer* renderer)
{
    // Only renderer components are scene nodes.
    return static_cast<Renderer*>(renderer);
}

// The live renderer component an occlusion table entry names, or null.
Renderer* ResolveTableRenderer(const std::vector<int32_t>& table, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return nullptr;
    Object* object = Object::IDToPointer(table[static_cast<size_t>(index)]);
    // The ID may name an object of another class, which the static_cast below would not notice.
    if (object == nullptr || !object->IsDerivedFrom(kRendererClassID))
        return nullptr;
    return static_cast<Renderer*>(object);
}
}  // namespace rendererscene_detail

using namespace rendererscene_detail;

RendererScene::~RendererScene()
{
    ClearIntermediateRenderers();
    // The query, its storage and the gate states are raw pointers that no member destructor frees,
    // so they have to be released here.
    CleanupOcclusionData();
}

int RendererScene::AddRenderer(Renderer& renderer)
{
    if (IsLocked())
        return -1;
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    // The handle is returned but not stored in the renderer; only later moves reach the renderer,
    // through TellNewHandle.
    return AddNode(&renderer, renderer.GetLayer(), bounds);
}

int RendererScene::AddNode(BaseRenderer* renderer, int layer, const AABB& bounds)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    // A null renderer makes a placeholder node with an empty entry, as MatchOcclusionObjects needs
    // for objects without a renderer of their own.
    m_Entries.push_back(renderer != nullptr ? CulledRendererEntry(*renderer, kNoLODFade) : CulledRendererEntry());
    m_Visibility.push_back(0);
    return static_cast<int>(m_Nodes.size()) - 1;
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = GetNode(handle);
    BaseRenderer* removed = node.renderer;
    if (IsLocked())
    {
        // The node keeps its place and its renderer pointer until the removal is carried out. Code
        // that walks the nodes must test removalPending before it calls the renderer; clearing
        // queued makes UpdateDirtyBounds pass the node over.
        m_PendingRemovals.push_back(handle);
        node.removalPending = 1;
        node.queued = 0;
        return removed;
    }
    if (handle < m_StaticNodeCount)
    {
        // Static nodes keep their place so that the occlusion objects' indices stay node indices.
        node.renderer = nullptr;
        node.queued = 0;
        node.removalPending = 0;
        m_Visibility[static_cast<size_t>(handle)] = 0;
        m_Entries[static_cast<size_t>(handle)] = CulledRendererEntry();
        return removed;
    }
    const int last = GetNodeCount() - 1;
    if (handle != last)
    {
        // With 5 nodes and no static part, removing handle 2 copies node 4 into place 2, tells its
        // renderer the new handle and leaves 4 nodes. Removing the last node moves nothing.
        m_Nodes[static_cast<size_t>(handle)] = m_Nodes[static_cast<size_t>(last)];
        m_Bounds[static_cast<size_t>(handle)] = m_Bounds[static_cast<size_t>(last)];
        m_Entries[static_cast<size_t>(handle)] = m_Entries[static_cast<size_t>(last)];
        m_Visibility[static_cast<size_t>(handle)] = m_Visibility[static_cast<size_t>(last)];
        // By now node refers to the moved node. Its queue entry still names the old last place, so
        // the new handle is queued too; otherwise its refresh would be lost.
        if (node.queued)
            m_DirtyHandles.push_back(handle);
        TellNewHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Entries.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void RendererScene::QueueDirtyHandle(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
        return;
    SceneNode& node = GetNode(handle);
    // The flag keeps a handle from being queued again before its refresh, however often its
    // renderer moves.
    if (node.queued || node.removalPending)
        return;
    node.queued = 1;
    m_DirtyHandles.push_back(handle);
}

void RendererScene::UpdateDirtyBounds()
{
    constexpr size_t kPrefetchAhead = 4;
    for (size_t i = 0; i < m_DirtyHandles.size(); ++i)
    {
        // The renderers lie apart in memory: ask for the transform information of later ones early.
        if (i + kPrefetchAhead < m_DirtyHandles.size() && m_DirtyHandles[i + kPrefetchAhead] < GetNodeCount())
            PrefetchTransformInfo(GetNode(m_DirtyHandles[i + kPrefetchAhead]).renderer);
        const int32_t handle = m_DirtyHandles[i];
        // Removals shrink the arrays without cleaning the queue, so an entry can lie past the end.
        // It can also name a node that is no longer queued, which the next test skips.
        if (handle >= GetNodeCount())
            continue;
        if (GetNode(handle).queued)
            RefreshNode(handle);
    }
    m_DirtyHandles.clear();
}

void RendererScene::RefreshNode(int handle)
{
    SceneNode& node = GetNode(handle);
    // Cleared before the null test, so that a blanked static node leaves the queue as well.
    node.queued = 0;
    if (node.renderer == nullptr)
        return;
    node.renderer->GetWorldAABB(GetBounds(handle));
    // Taken together with the bounds, so that both describe the same state of the renderer.
    m_Entries[static_cast<size_t>(handle)] = CulledRendererEntry(*node.renderer, kNoLODFade);
}

void RendererScene::NotifyVisible(const CameraCullOutput& output)
{
    const int nodeCount = GetNodeCount();
    const VisibleNodeList& statics = output.visibleLists[kStaticNodeGroup];
    for (int i = 0; i < statics.count; ++i)
        if (statics.indices[i] >= 0 && statics.indices[i] < nodeCount)
            m_Visibility[static_cast<size_t>(statics.indices[i])] |= kVisibleThisFrame;
    const VisibleNodeList& dynamics = output.visibleLists[kDynamicNodeGroup];
    for (int i = 0; i < dynamics.count; ++i)
    {
        // Dynamic indices count from the end of the static part: with 10 static nodes, dynamic
        // index 3 is node 13.
        int handle = dynamics.indices[i] + m_StaticNodeCount;
        if (handle >= 0 && handle < nodeCount)
            m_Visibility[static_cast<size_t>(handle)] |= kVisibleThisFrame;
    }

    // Scripts told here may destroy renderers: their removals wait for the end of the pass. Nodes
    // seen before are most of a steady frame: the scan looks for the byte of a newly seen one.
    SetLocked(true);
    for (int i = NextNewlyVisible(0); i < GetNodeCount(); i = NextNewlyVisible(i + 1))
    {
        SceneNode& node = GetNode(i);
        if (node.renderer == nullptr || node.removalPending)
            continue;
        node.renderer->RendererBecameVisible();
        // The byte goes from 1 to 5, so the search for exactly 1 no longer finds it and a second
        // camera in the same frame sends no second message.
        m_Visibility[static_cast<size_t>(i)] |= kBecameVisibleSent;
    }
    // Unlocking only lowers the count; the removals noted meanwhile stay pending until
    // EndCameraRender.
    SetLocked(false);
}

int RendererScene::NextNewlyVisible(int from) const
{
    const int count = GetNodeCount();
    // Keeps the length passed to memchr from going negative and wrapping to a huge size. Returning
    // the count ends the caller's loop.
    if (from >= count)
        return count;
    const void* found = std::memchr(m_Visibility.data() + from, kVisibleThisFrame, static_cast<size_t>(count - from));
    return found != nullptr ? static_cast<int>(static_cast<const uint8_t*>(found) - m_Visibility.data()) : count;
}

void RendererScene::NotifyInvisible()
{
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        uint8_t& visibility = m_Visibility[static_cast<size_t>(i)];
        SceneNode& node = GetNode(i);
        // Only a byte of exactly 2 means seen last frame and not since. A node seen once goes from
        // 5 to 2 in the first call, gets its message in the second and drops to 0. A node seen
        // again in between holds 3, which becomes 2 without a message.
        if (visibility == kVisibleLastFrame && node.renderer != nullptr && !node.removalPending)
            node.renderer->RendererBecameInvisible();
        // The renderer's script may have changed the scene: re-read the slot.
        if (i < GetNodeCount())
            m_Visibility[static_cast<size_t>(i)] = static_cast<uint8_t>((m_Visibility[static_cast<size_t>(i)] & kVisibleThisFrame) << 1);
    }
}

void RendererScene::BeginCameraRender()
{
    if (!m_OcclusionRebuildPending)
        return;
    // Cleared first, so a rebuild that finds no occlusion data and returns early is not tried
    // again for each camera.
    m_OcclusionRebuildPending = false;
    RebuildOcclusionData();
}

void RendererScene::EndCameraRender()
{
    if (m_PendingRemovals.empty())
        return;
    SceneArray<int32_t> removals;
    // The list is emptied before the loop, so a removal that is deferred again goes into the
    // member and not into the list being walked.
    removals.swap(m_PendingRemovals);
    std::sort(removals.begin(), removals.end());
    // A handle deferred twice must be removed once, or the second removal would hit the node moved
    // into its place. With 10 nodes, pending 7, 3, 7 becomes 3, 7: node 9 fills place 7, then node
    // 8 fills place 3.
    removals.erase(std::unique(removals.begin(), removals.end()), removals.end());
    // From the largest handle down, so that a swap-with-last never moves a node still waiting.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
    {
        if (*it < GetNodeCount())
            GetNode(*it).removalPending = 0;
        RemoveRenderer(*it);
    }
}

void RendererScene::InvalidateOcclusionData()
{
    CleanupOcclusionData();
    // Until the next BeginCameraRender the scene has no static part, and all its nodes count as
    // dynamic.
    m_OcclusionRebuildPending = true;
}

void RendererScene::CleanupOcclusionData()
{
    m_OcclusionData = nullptr;
    m_OcclusionDataSecond = nullptr;
    if (m_OcclusionQuery != nullptr)
    {
        // The query was created inside its storage and was given the gate states, so it is
        // destroyed before either buffer is freed.
        if (OcclusionRuntime* runtime = GetOcclusionRuntime())
            runtime->DestroyQuery(m_OcclusionQuery);
        m_OcclusionQuery = nullptr;
    }
    if (m_OcclusionQueryStorage != nullptr)
        FreeWithLabel(m_OcclusionQueryStorage, kMemCulling);
    m_OcclusionQueryStorage = nullptr;
    if (m_GateStates != nullptr)
        FreeWithLabel(m_GateStates, kMemCulling);
    m_GateStates = nullptr;
    // Must be zero before the loop below: RemoveRenderer would otherwise only blank the static
    // nodes again, and the loop would never get past the first placeholder.
    m_StaticNodeCount = 0;
    for (SceneNode& node : m_Nodes)
        node.staticObjectIndex = -1;
    // The placeholders stood for occlusion objects without a live renderer.
    for (int i = 0; i < GetNodeCount();)
    {
        const SceneNode& node = GetNode(i);
        // The index stays after a removal because the last node may have moved into this place.
        // While locked, RemoveRenderer only marks the node, and the next round steps over it.
        if (node.renderer == nullptr && !node.removalPending)
            RemoveRenderer(i);
        else
            ++i;
    }
}

void RendererScene::RebuildOcclusionData()
{
    // Empties the queue first, because the node swaps below do not update the handles waiting in
    // it.
    UpdateDirtyBounds();
    CleanupOcclusionData();
    SceneSettings* settings = GetSceneSettings();
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    if (settings == nullptr || runtime == nullptr)
        return;
    m_OcclusionData = settings->GetOcclusionData();
    m_OcclusionDataSecond = settings->GetOcclusionDataSecond();
    if (m_OcclusionData == nullptr && m_OcclusionDataSecond == nullptr)
        return;
    if (m_OcclusionData == nullptr)
        return;

    const int objectCount = std::max(0, runtime->GetObjectCount(m_OcclusionData));
    MatchOcclusionObjects(objectCount);
    m_StaticNodeCount = objectCount;

    // Every occlusion object has a node now: move node i to stand for object i.
    for (int k = 0; k < GetNodeCount(); ++k)
    {
        int32_t object = GetNode(k).staticObjectIndex;
        while (object != -1 && object != k)
        {
            // Each swap brings one node to its final place, so the inner loop ends. If nodes 0, 1,
            // 2 stand for objects 2, 0, 1, swapping 0 with 2 gives 1, 0, 2 and swapping 0 with 1
            // gives 0, 1, 2.
            SwapNodes(k, object);
            object = GetNode(k).staticObjectIndex;
        }
    }

    m_OcclusionQueryStorage = AllocateWithLabel(kOcclusionQueryStorageSize, 16, kMemCulling);
    m_OcclusionQuery = runtime->CreateQuery(m_OcclusionQueryStorage, m_OcclusionData);
    // Runs last because it hands the gate states to the query just created.
    MatchOcclusionGates();
}

void RendererScene::MatchOcclusionObjects(int objectCount)
{
    // RebuildOcclusionData has already checked that the runtime and the settings exist.
    OcclusionRuntime& runtime = *GetOcclusionRuntime();
    const std::vector<int32_t>& table = GetSceneSettings()->GetRendererTable();
    for (int object = 0; object < objectCount; ++object)
    {
        // A table index out of range (outside data) still gets a placeholder, so that nodes
        // 0 .. objectCount - 1 always exist; so does a renderer named twice.
        Renderer* renderer = ResolveTableRenderer(table, runtime.GetObjectTableIndex(m_OcclusionData, object));
        int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // The first object to name a renderer claims its node; the index is no longer -1 for a
        // second one.
        if (handle >= 0 && handle < GetNodeCount() && GetNode(handle).staticObjectIndex == -1 &&
            !GetNode(handle).removalPending)
        {
            GetNode(handle).staticObjectIndex = object;
            continue;
        }
        int placeholder = AddNode(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        GetNode(placeholder).staticObjectIndex = object;
    }
}

void RendererScene::MatchOcclusionGates()
{
    OcclusionRuntime& runtime = *GetOcclusionRuntime();
    const SceneSettings& settings = *GetSceneSettings();
    const std::vector<int32_t>& portals = settings.GetPortalTable();
    const int gateCount = runtime.GetGateCount(m_OcclusionData);
    if (gateCount <= 0 || portals.empty())
        return;
    const size_t stateSize = runtime.GetGateStateBufferSize(m_OcclusionData);
    m_GateStates = static_cast<uint8_t*>(AllocateWithLabel(stateSize > 0 ? stateSize : 1, 16, kMemCulling));
    // Cleared because the loop below sets only the gates that have a live portal.
    std::memset(m_GateStates, 0, stateSize > 0 ? stateSize : 1);
    OcclusionGateStates states;
    states.Init(m_GateStates, stateSize);
    runtime.SetGateStates(m_OcclusionQuery, states);
    const int64_t objectTableLength = static_cast<int64_t>(settings.GetRendererTable().size());
    for (int gate = 0; gate < gateCount; ++gate)
    {
        // A gate index below the object table's length would read before the portal table.
        int64_t portal = static_cast<int64_t>(runtime.GetGateTableIndex(m_OcclusionData, gate)) - objectTableLength;
        if (portal < 0 || portal >= static_cast<int64_t>(portals.size()))
            continue;
        auto* occlusionPortal = dynamic_cast<OcclusionPortal*>(Object::IDToPointer(portals[static_cast<size_t>(portal)]));
        if (occlusionPortal == nullptr)
            continue;
        occlusionPortal->SetGateIndex(gate);
        states.SetGate(gate, IsOcclusionPortalOpen(*occlusionPortal));
    }
}

void RendererScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[static_cast<size_t>(a)], m_Nodes[static_cast<size_t>(b)]);
    std::swap(m_Bounds[static_cast<size_t>(a)], m_Bounds[static_cast<size_t>(b)]);
    std::swap(m_Entries[static_cast<size_t>(a)], m_Entries[static_cast<size_t>(b)]);
    std::swap(m_Visibility[static_cast<size_t>(a)], m_Visibility[static_cast<size_t>(b)]);
    TellNewHandle(a);
    TellNewHandle(b);
}

void RendererScene::TellNewHandle(int handle)
{
    if (BaseRenderer* renderer = GetNode(handle).renderer)
        AsSceneRenderer(renderer)->SetSceneHandle(handle);
}

RendererScene* GetRendererScene()
{
    return g_Scene;
}

void CreateRendererScene()
{
    if (g_Scene != nullptr)
        return;
    // Built by placement new in labelled memory, so DestroyRendererScene has to call the
    // destructor itself and free the block under the same label.
    void* block = AllocateWithLabel(sizeof(RendererScene), alignof(RendererScene), kMemRenderer);
    g_Scene = new (block) RendererScene();
}

void DestroyRendererScene()
{
    if (g_Scene == nullptr)
        return;
    g_Scene->~RendererScene();
    FreeWithLabel(g_Scene, kMemRenderer);
    g_Scene = nullptr;
}
